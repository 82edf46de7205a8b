#include "generic/translation/language_startup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generic/core/unicode.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/language_text_file.h"
#include "generic/translation/translation_table.h"
#include "generic/logging/tests/log_capture.h"

namespace vhtranslation {
namespace {

using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::testing::ScopedEnvironment;
using vhcore::testing::TEMP_TREE;

std::map<SYMBOL, vhcore::TYPED_VALUE>& settings() {
    static std::map<SYMBOL, vhcore::TYPED_VALUE> values;
    return values;
}

bool read_test_setting(const SYMBOL& key, vhcore::TYPED_VALUE& out) {
    const auto found = settings().find(key);
    if (found == settings().end()) return false;
    out = found->second;
    return true;
}

std::string language_file(const std::string& hello) {
    return "LANGNAME: " + hello + "\nKEY-5: greeting\nSTR-1: " + hello + "\nKEY-6: farewell\nSTR-1: Bye\n";
}

std::vector<std::string> texts_of(const std::vector<STRING>& list) {
    std::vector<std::string> out;
    for (const STRING& s : list) out.emplace_back(s.view());
    return out;
}

class LanguageStartup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        ASSERT_LE(vhcore::init_text_services(), 0);
        tree.make_folder("languages");
        tree.make_folder("languages/changes");
        resources = std::make_unique<FOLDER_LANGUAGE_RESOURCES>(tree.item("languages/"));
        install_language_resources(resources.get());
        install_translation_setting_reader(&read_test_setting);
        // Other suites may have left a stand-in reader of cached texts.
        install_cache_variant_reader(&read_entry_texts);
        settings().clear();
    }
    void TearDown() override {
        TRANSLATION_MANAGER::destroy();
        install_language_resources(nullptr);
        install_translation_setting_reader(nullptr);
        settings().clear();
        vhcore::shutdown_text_services();
    }

    TRANSLATION_MANAGER* create(const char* requested = nullptr, bool no_language_files = false) {
        const TRANSLATION_MANAGER::APPLICATION_ARGUMENTS arguments(requested ? SYMBOL::intern(requested) : SYMBOL(),
                                                                  nullptr, no_language_files);
        manager = TRANSLATION_MANAGER::create(arguments);
        return manager;
    }
    void offer(const std::string& language, const std::string& hello) {
        tree.write("languages/" + language + ".ltf", language_file(hello));
    }
    std::string text(uint32_t id) { return std::string(manager->get_translation(id).get_string().view()); }
    std::string current() { return std::string(manager->get_language().get_name().view()); }

    TEMP_TREE tree;
    ScopedEnvironment keyboard{"LC_ALL", "C"};
    std::unique_ptr<FOLDER_LANGUAGE_RESOURCES> resources;
    TRANSLATION_MANAGER* manager = nullptr;
};

TEST_F(LanguageStartup, OfferedLanguagesAndTheDefault) {
    struct CASE {
        std::vector<std::string> files;
        const char* requested;
        const char* keyboard;
        std::vector<std::string> offered;
        const char* default_language;
        const char* requested_after;
    };
    const CASE cases[] = {
        {{"english", "french", "Example", "TEMPLATE", "changes/english"}, "german", "C",
         {"english", "french"}, "english", "german"},
        {{"french", "polish"}, nullptr, "C", {"french", "polish"}, "french", "english"},
        {{"english", "portuguese (bra)"}, nullptr, "pt_BR.UTF-8", {"english", "portuguese (bra)"},
         "portuguese (bra)", "portuguese (bra)"},
        {{}, nullptr, "C", {}, "", "english"},
    };
    for (const CASE& c : cases) {
        TEMP_TREE local;
        local.make_folder("languages");
        local.make_folder("languages/changes");
        for (const std::string& file : c.files) local.write("languages/" + file + ".ltf", language_file("x"));
        FOLDER_LANGUAGE_RESOURCES folder(local.item("languages/"));
        install_language_resources(&folder);
        ScopedEnvironment keyboard_language("LC_ALL", c.keyboard);
        create(c.requested);

        std::vector<STRING> offered;
        const STRING default_language = find_available_languages(offered);
        EXPECT_EQ(texts_of(offered), c.offered) << c.default_language;
        EXPECT_EQ(default_language.view(), c.default_language);
        EXPECT_EQ(manager->get_imp().requested_language.get_name().view(), c.requested_after);

        install_language_resources(resources.get());
        TRANSLATION_MANAGER::destroy();
    }
}

TEST_F(LanguageStartup, HiddenLanguagesAreNotOffered) {
    offer("english", "Hello");
    offer("secret", "Psst");
    create();
    manager->get_imp().hidden_languages.insert("secret");
    std::vector<STRING> offered;
    find_available_languages(offered);
    EXPECT_EQ(texts_of(offered), std::vector<std::string>{"english"});
}

TEST_F(LanguageStartup, StartUpLoadsTheDefaultAndLogsItsTime) {
    offer("english", "Hello");
    offer("french", "Bonjour");
    create("german");

    vhcore::testing::LOG_CAPTURE capture({.channel = &vhcore::default_log_channel});
    ASSERT_TRUE(capture.started());
    const bool loaded = load_initial_translation_data();
    capture.stop();
    const auto logged = capture.texts();

    EXPECT_TRUE(loaded);
    EXPECT_EQ(current(), "english");
    EXPECT_EQ(text(5), "Hello");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Loading translation data..."), std::string::npos) << logged[0];
    const std::string& took = logged[1];
    const size_t at = took.find("...Loading translation data took ");
    ASSERT_NE(at, std::string::npos) << took;
    EXPECT_EQ(took.substr(took.size() - 2), "ms");
    const std::string number = took.substr(at + 33, took.size() - 2 - at - 33);
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << took;

    // Loaded already: nothing happens.
    offer("english", "Changed");
    EXPECT_TRUE(load_initial_translation_data());
    EXPECT_EQ(text(5), "Hello");
}

TEST_F(LanguageStartup, TheCurrentLanguageSettingChoosesAmongTheOffered) {
    const std::pair<const char*, const char*> cases[] = {
        {"french", "french"},    // offered
        {"klingon", "english"},  // not offered: the default
        {"", "english"},         // empty: the default
        {nullptr, "english"},    // missing: the default
    };
    offer("english", "Hello");
    offer("french", "Bonjour");
    for (const auto& [setting, expected] : cases) {
        settings().clear();
        if (setting) settings()[current_language_setting()] = vhcore::TYPED_VALUE(setting);
        create();
        EXPECT_TRUE(load_initial_translation_data());
        EXPECT_EQ(current(), expected) << (setting ? setting : "(missing)");
        TRANSLATION_MANAGER::destroy();
    }
}

TEST_F(LanguageStartup, NothingOfferedLoadsNothing) {
    tree.write("languages/changes/english.ltf", language_file("Hello"));
    create();
    EXPECT_FALSE(load_initial_translation_data());
    EXPECT_TRUE(manager->get_language().is_null());
}

TEST_F(LanguageStartup, LoadingBuildsTheCacheAndAppliesTheChanges) {
    offer("german", "Hallo");
    tree.write("languages/changes/german.ltf", "KEY-6: farewell\nSTR-1: Tschuess\n");
    create();
    EXPECT_EQ(load_language(STRING("languages/german")), 0);
    EXPECT_EQ(current(), "german");
    EXPECT_TRUE(tree.exists("languages/german.ltc"));
    EXPECT_TRUE(tree.exists("languages/changes/german.ltc"));
    EXPECT_EQ(text(5), "Hallo");
    EXPECT_EQ(text(6), "Tschuess");
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "de");

    const size_t count = manager->get_translation_count();
    EXPECT_EQ(load_language(STRING("german")), 0);  // already loaded: nothing changes
    EXPECT_EQ(manager->get_translation_count(), count);

    // A valid cache is loaded without reading the text file: a text file of
    // the same size but other texts goes unnoticed.
    offer("german", "Hallx");
    TRANSLATION_MANAGER::destroy();
    create();
    EXPECT_EQ(load_language(STRING("german")), 0);
    EXPECT_EQ(text(5), "Hallo");

    // Without text files the cache alone is enough.
    TRANSLATION_MANAGER::destroy();
    create(nullptr, true);
    EXPECT_EQ(load_language(STRING("german")), 0);
    EXPECT_EQ(text(5), "Hallo");
    EXPECT_EQ(text(6), "Tschuess");
}

TEST_F(LanguageStartup, AStaleCacheIsRebuilt) {
    offer("english", "Hello");
    create();
    ASSERT_EQ(load_language(STRING("english")), 0);
    ASSERT_EQ(load_language(STRING("french")), 1);
    offer("english", "Hello again");  // another size than the cache was made from
    ASSERT_EQ(load_language(STRING("english")), 0);
    EXPECT_EQ(text(5), "Hello again");
}

TEST_F(LanguageStartup, WithoutAWritableCacheTheTextFileIsReadDirectly) {
    offer("english", "Hello");
    tree.make_folder("languages/english.ltc");  // no cache file can be made there
    create();
    EXPECT_EQ(load_language(STRING("english")), 0);
    EXPECT_EQ(current(), "english");
    EXPECT_EQ(text(5), "Hello");
}

TEST_F(LanguageStartup, TheDirectReadAppliesTheChangesFile) {
    offer("english", "Hello");
    tree.write("languages/changes/english.ltf", "KEY-6: farewell\nSTR-1: Cheerio\n");
    tree.make_folder("languages/english.ltc");  // no cache file can be made there
    create();
    EXPECT_EQ(load_language(STRING("english")), 0);
    EXPECT_EQ(text(5), "Hello");
    EXPECT_EQ(text(6), "Cheerio");
}

// A language whose changes file has no usable changes cache is rebuilt
// rather than loaded without its changes.
TEST_F(LanguageStartup, AMissingOrStaleChangesCacheIsRebuilt) {
    offer("german", "Hallo");
    create();
    ASSERT_EQ(load_language(STRING("german")), 0);
    ASSERT_EQ(text(6), "Bye");
    ASSERT_FALSE(tree.exists("languages/changes/german.ltc"));

    // A changes file appears after the language's cache was made.
    tree.write("languages/changes/german.ltf", "KEY-6: farewell\nSTR-1: Tschuess\n");
    TRANSLATION_MANAGER::destroy();
    create();
    ASSERT_EQ(load_language(STRING("german")), 0);
    EXPECT_EQ(text(6), "Tschuess");
    EXPECT_TRUE(tree.exists("languages/changes/german.ltc"));

    // The changes file is edited: its cache is stale.
    tree.write("languages/changes/german.ltf", "KEY-6: farewell\nSTR-1: Auf Wiedersehen\n");
    TRANSLATION_MANAGER::destroy();
    create();
    ASSERT_EQ(load_language(STRING("german")), 0);
    EXPECT_EQ(text(5), "Hallo");
    EXPECT_EQ(text(6), "Auf Wiedersehen");
}

// A language that failed is not current: asking again is not taken for
// success, and the start-up goes on to the next candidate.
TEST_F(LanguageStartup, ALanguageThatFailsToLoadDoesNotBecomeCurrent) {
    offer("english", "Hello");
    tree.write("languages/broken.ltf", "KEY-5: greeting\nSTR-1: Half\nNONSENSE: x\n");
    tree.make_folder("languages/broken.ltc");
    tree.write("languages/italian.ltc", "not a cache");  // offered, but nothing loads
    create();
    ASSERT_EQ(load_language(STRING("english")), 0);
    ASSERT_EQ(load_language(STRING("italian")), 1);
    EXPECT_TRUE(manager->get_language().is_null());
    EXPECT_EQ(manager->get_translation_count(), 0u);
    EXPECT_FALSE(manager->get_language_helper());
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "en_GB");  // locale unchanged
    EXPECT_EQ(load_language(STRING("italian")), 1);

    EXPECT_EQ(load_language(STRING("broken")), static_cast<int32_t>(LTF_STATUS_UNKNOWN_KEY));
    EXPECT_TRUE(manager->get_language().is_null());
    EXPECT_EQ(manager->get_translation_count(), 0u);

    settings()[current_language_setting()] = vhcore::TYPED_VALUE("italian");
    EXPECT_TRUE(load_initial_translation_data());
    EXPECT_EQ(current(), "english");
    EXPECT_EQ(text(5), "Hello");
}

TEST_F(LanguageStartup, LanguageHelperAndLocaleFollowTheLanguage) {
    offer("italian", "Ciao");
    offer("english", "Hello");
    create();
    ASSERT_EQ(load_language(STRING("italian")), 0);
    ASSERT_TRUE(manager->get_language_helper());
    EXPECT_EQ(manager->get_language_helper()->get_plural_form(1), 8);
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "it");
    ASSERT_EQ(load_language(STRING("english")), 0);
    EXPECT_FALSE(manager->get_language_helper());
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "en_GB");
}

TEST_F(LanguageStartup, NamesCannotLeaveTheLanguagesFolder) {
    tree.write("outside.ltf", language_file("Escaped"));
    create();
    EXPECT_EQ(load_language(STRING("..\\outside")), 1);
    EXPECT_EQ(load_language(STRING("../outside")), 1);
    EXPECT_FALSE(resources->find_text_file(STRING("languages/changes/../../outside")));
    EXPECT_FALSE(resources->find_text_file(STRING("languages/..")));
}

void register_nothing() {}

TEST_F(LanguageStartup, CreationRegistersFormattersAndTakesTheSettings) {
    settings()[generate_translation_usage_setting()] = vhcore::TYPED_VALUE(true);
    settings()[max_translated_strings_setting()] = vhcore::TYPED_VALUE(500);
    settings()[console_mode_setting()] = vhcore::TYPED_VALUE(true);
    create("french", true);
    const TRANSLATION_MANAGER_IMP& imp = manager->get_imp();
    EXPECT_EQ(imp.requested_language.get_name().view(), "french");
    EXPECT_EQ(imp.no_language_files, 1);
    EXPECT_EQ(manager->get_debug_flags() & TRANSLATION_DEBUG_COUNT_USAGE, TRANSLATION_DEBUG_COUNT_USAGE);
    EXPECT_EQ(imp.maximum_texts, 500);
    EXPECT_EQ(manager->get_preferred_variant(), 4u);
    EXPECT_TRUE(manager->has_formatter(make_formatter_key(STRING("string"), STRING("default"))));
    EXPECT_TRUE(manager->has_formatter(make_formatter_key(STRING("number"), STRING("approx"))));
    EXPECT_TRUE(manager->has_formatter(make_formatter_key(STRING("date"), STRING("long"))));
    EXPECT_TRUE(manager->get_language().is_null());
    TRANSLATION_MANAGER::destroy();

    // The application's registration replaces the generic date formatters.
    settings().clear();
    manager =
        TRANSLATION_MANAGER::create(TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(SYMBOL(), &register_nothing, false));
    EXPECT_FALSE(manager->has_formatter(make_formatter_key(STRING("date"), STRING("long"))));
    EXPECT_EQ(manager->get_debug_flags() & TRANSLATION_DEBUG_COUNT_USAGE, 0u);
    EXPECT_EQ(manager->get_imp().maximum_texts, -1);
    EXPECT_EQ(manager->get_preferred_variant(), 1u);
}

class LanguageStartupFolders : public LanguageStartup {
protected:
    void SetUp() override {
        LanguageStartup::SetUp();
        made_files = !vhcore::FILE_MANAGER::exists();
        files = made_files ? vhcore::FILE_MANAGER::create_instance() : vhcore::FILE_MANAGER::get_instance_pointer();
        tree.make_folder("user");
        tree.make_folder("shared");
        tree.make_folder("shared/languages");
        files->set_special_item(SYMBOL::intern("user_folder"), tree.item("user/"));
        files->set_special_item(SYMBOL::intern("shared_data_folder"), tree.item("shared/"));
    }
    void TearDown() override {
        LanguageStartup::TearDown();
        files->set_special_item(SYMBOL::intern("user_folder"), vhcore::FILE_ITEM_REFERENCE());
        files->set_special_item(SYMBOL::intern("shared_data_folder"), vhcore::FILE_ITEM_REFERENCE());
        if (made_files) vhcore::FILE_MANAGER::destroy_instance();
    }

    vhcore::FILE_MANAGER* files = nullptr;
    bool made_files = false;
};

TEST_F(LanguageStartupFolders, CreationWritesTheUserLanguageFolderOptionsOnce) {
    create();
    const std::string config = tree.read("user/languages/config.xml");
    EXPECT_NE(config.find("store_resource_list"), std::string::npos) << config;
    EXPECT_NE(config.find("cache"), std::string::npos) << config;
    TRANSLATION_MANAGER::destroy();

    tree.write("user/languages/config.xml", "<record/>");
    create();
    EXPECT_EQ(tree.read("user/languages/config.xml"), "<record/>");
}

TEST_F(LanguageStartupFolders, DestructionWritesUsageOnlyWhenCounting) {
    offer("english", "Hello");
    for (const bool counting : {false, true}) {
        settings()[generate_translation_usage_setting()] = vhcore::TYPED_VALUE(counting);
        create();
        ASSERT_EQ(load_language(STRING("english")), 0);
        text(5);
        text(5);
        TRANSLATION_MANAGER::destroy();
        EXPECT_EQ(tree.exists("shared/languages/preload.ltp"), counting);
    }
}

}  // namespace
}  // namespace vhtranslation
