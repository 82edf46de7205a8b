#pragma once
// The month and weekday names of the loaded database, installed as the
// game dates' name provider at database set-up. The database keeps no names
// of its own yet, so it writes nothing and the language file's names are
// used; the weekday forms are those the weekday-name records stored.
#include "generic/dates/game/calendar_texts.h"

namespace db {

class DB_DATE_STRINGS final : public cvdate::VH_DATE_STRINGS {
public:
    void get_month_name_text(uint8_t, vhcore::STRING_BUILDER&, const vhtranslation::VARIABLE&) const override {}
    int32_t get_month_grammar_form(uint8_t) const override { return 0; }
    void get_day_name_text(uint8_t, vhcore::STRING_BUILDER&, const vhtranslation::VARIABLE&) const override {}
    int32_t get_day_grammar_form(uint8_t weekday) const override { return cvdate::get_weekday_grammar_form(weekday); }
};

}  // namespace db
