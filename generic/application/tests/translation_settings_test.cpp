#include <gtest/gtest.h>

#include "generic/application/settings_manager.h"
#include "generic/application/tests/settings_test_support.h"
#include "generic/translation/language_startup.h"
#include "generic/translation/translation_manager.h"

namespace {

using vhtranslation::TRANSLATION_MANAGER;

class TranslationSettings : public ::testing::Test {
protected:
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }

    TRANSLATION_MANAGER* create() {
        return TRANSLATION_MANAGER::create(
            TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(vhcore::SYMBOL(), nullptr, true));
    }

    vhapplication::testing::SETTINGS_FIXTURE fixture;
};

// The application installs the settings manager as the translation's
// settings before its entry point runs.
TEST_F(TranslationSettings, SettingsReachTheTranslationStartUp) {
    // No settings manager yet: every setting reads as missing.
    TRANSLATION_MANAGER* manager = create();
    EXPECT_EQ(manager->get_imp().maximum_texts, -1);
    EXPECT_EQ(manager->get_preferred_variant(), 1u);
    TRANSLATION_MANAGER::destroy();

    vhapplication::SETTINGS_MANAGER& settings = fixture.start();
    ASSERT_TRUE(settings.set_value_immediately(vhtranslation::max_translated_strings_setting(),
                                               vhcore::TYPED_VALUE(250), false));
    ASSERT_TRUE(
        settings.set_value_immediately(vhtranslation::console_mode_setting(), vhcore::TYPED_VALUE(true), false));
    ASSERT_TRUE(settings.set_value_immediately(vhtranslation::generate_translation_usage_setting(),
                                               vhcore::TYPED_VALUE(true), false));
    manager = create();
    EXPECT_EQ(manager->get_imp().maximum_texts, 250);
    EXPECT_EQ(manager->get_preferred_variant(), 4u);
    EXPECT_EQ(manager->get_debug_flags() & vhtranslation::TRANSLATION_DEBUG_COUNT_USAGE,
              vhtranslation::TRANSLATION_DEBUG_COUNT_USAGE);
    manager->set_debug_flags(0);  // no usage file from a test
}

}  // namespace
