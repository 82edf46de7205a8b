#pragma once
// A translation manager with the number and date printers and a small
// language of placeholder texts that name their own id, so a test sees which
// text a printer chose and what it bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "generic/translation/date_formatters.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace formatter_test {

class FORMATTER_FIXTURE : public ::testing::Test {
protected:
    void SetUp() override {
        manager = vhtranslation::TRANSLATION_MANAGER::create({});
        vhtranslation::register_number_formatters();
        vhtranslation::register_default_date_formatters();
    }
    void TearDown() override { vhtranslation::TRANSLATION_MANAGER::destroy(); }

    void load(std::initializer_list<std::pair<uint32_t, const char*>> texts, const char* language = "english") {
        manager->clear_texts();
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
};

}  // namespace formatter_test
