#pragma once
// A translation manager made with the game's date formatters, the number
// formatters and a small language whose texts name their own id, so a test
// sees which text a formatter chose and what it bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "generic/dates/game/cash.h"
#include "generic/dates/game/game_date.h"
#include "generic/dates/game/game_date_formatters.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace game_text_test {

class TEXT_FIXTURE : public ::testing::Test {
protected:
    void SetUp() override {
        vhtranslation::TRANSLATION_MANAGER::CREATION_ARGUMENTS arguments;
        arguments.register_formatters = &cvdate::register_date_formatters;
        manager = vhtranslation::TRANSLATION_MANAGER::create(arguments);
        vhtranslation::register_number_formatters();
        load({});
        cvdate::date_display_order.store(0);
        vhcomps::restore_selected_currency(vhcomps::SELECTED_CURRENCY);
        vhcomps::set_decimal_symbol_choice(1);
        vhcomps::set_digit_grouping_choice(0);
    }
    void TearDown() override {
        cvdate::date_display_order.store(0);
        vhcomps::restore_selected_currency(vhcomps::SELECTED_CURRENCY);
        vhtranslation::TRANSLATION_MANAGER::destroy();
    }

    // The fixture's language plus `texts` (which win).
    void load(std::initializer_list<std::pair<uint32_t, const char*>> texts, const char* language = "english") {
        manager->clear_texts();
        for (const auto& [id, text] : texts) manager->add_text_entry(static_cast<int32_t>(id), vhcore::STRING(text), 1);
        for (const auto& [id, text] : base_texts()) manager->add_text_entry(static_cast<int32_t>(id), vhcore::STRING(text), 1);
        manager->finish_table();
        manager->set_language(vhcore::SYMBOL::intern(language));
    }

    static std::string render(const char* text, const vhtranslation::TRANSLATABLE_REFERENCE& argument) {
        vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(text));
        t.set_argument(1, argument);
        return std::string(t.get_string(false).view());
    }

    static std::initializer_list<std::pair<uint32_t, const char*>> base_texts() {
        static const std::initializer_list<std::pair<uint32_t, const char*>> texts = {
            // month names, long and short
            {249618, "January"}, {249620, "March"}, {249622, "May"}, {249623, "June"}, {249625, "August"},
            {249629, "December"}, {249900, "Jan"}, {249902, "Mar"}, {249904, "May"}, {249905, "Jun"},
            {249911, "Dec"},
            // weekday names
            {229566, "Sunday"}, {229573, "Monday"}, {229574, "Tuesday"}, {229578, "Saturday"},
            {249899, "Sun"}, {249893, "Mon"}, {249894, "Tue"}, {249898, "Sat"},
            // two-digit years, times
            {249892, "0[%number#1]"}, {230326, "[%number#1]"},
            {390636, "[%number#1-zero_two]:[%number#2-zero_two]"},
            {249860, "am"}, {249861, "pm"},
            // worded date templates
            {349254, "L0 [%day_of_week#1], [%number#1] [%month#2] [%number#2]"},
            {349252, "L1 [%day_of_week#1], [%month#2] [%number#1], [%number#2]"},
            {349272, "MY [%month#1] [%number#1]"},
            {292894, "SMY [%number#1] [%string#1] [%number#2]"},
            {390635, "SMSY [%number#1] [%string#3] [%number#2-zero_two]"},
            {342404, "K-plain"}, {390639, "K-two"},
            // currency texts
            {330731, "pound"}, {317340, "euro ([%string#1])"}, {249684, "kr"}, {249685, "krone"},
            // scale words of the abbreviated number form
            {249680, "thousand"}, {249681, "m"}, {249682, "bn"}, {249683, "tn"},
        };
        return texts;
    }

    vhtranslation::TRANSLATION_MANAGER* manager = nullptr;
};

}  // namespace game_text_test
