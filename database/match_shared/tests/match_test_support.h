#pragma once
// A translation manager whose texts name their own id ("<229435>"), so a
// test sees which text was chosen, and a fresh plain match database helper.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_texts.h"
#include "database/match_shared/match_translatables.h"
#include "generic/core/unicode.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace match_test {

inline std::string id_text(uint32_t id) { return "<" + std::to_string(id) + ">"; }

class MATCH_TEXT_FIXTURE : public ::testing::Test {
protected:
    void SetUp() override {
        static const int32_t text_services = vhcore::init_text_services();
        ASSERT_LE(text_services, 0);
        manager = vhtranslation::TRANSLATION_MANAGER::create({});
        vhtranslation::register_number_formatters();
        vhmatchshared::install_match_hooks({}, nullptr);
        helper = static_cast<vhmatchshared::MATCH_DATABASE_HELPER*>(vhmatchshared::get_match_database_helper());
    }
    void TearDown() override {
        delete vhmatchshared::exchange_match_database_helper(nullptr);
        vhmatchshared::install_match_hooks({}, nullptr);
        delete vhmatchshared::exchange_match_database_helper(nullptr);
        vhtranslation::TRANSLATION_MANAGER::destroy();
    }

    // Texts of these ids print "<id>"; `texts` give others their own text.
    void load(std::initializer_list<uint32_t> ids,
              std::initializer_list<std::pair<uint32_t, const char*>> texts = {}, const char* language = "english") {
        manager->clear_texts();
        for (const uint32_t id : ids)
            manager->add_text_entry(static_cast<int32_t>(id), vhcore::STRING(id_text(id).c_str()), 1);
        for (const auto& [id, text] : texts) manager->add_text_entry(static_cast<int32_t>(id), vhcore::STRING(text), 1);
        manager->finish_table();
        manager->set_language(vhcore::SYMBOL::intern(language));
    }

    static std::string render(const char* text, const vhtranslation::TRANSLATABLE_REFERENCE& argument) {
        vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(text));
        t.set_argument(1, argument);
        return std::string(t.get_string(false).view());
    }

    vhtranslation::TRANSLATION_MANAGER* manager = nullptr;
    vhmatchshared::MATCH_DATABASE_HELPER* helper = nullptr;
};

inline std::string str(const vhcore::STRING& s) { return std::string(s.view()); }

}  // namespace match_test
