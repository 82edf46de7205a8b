#include "generic/dates/game/date_translatable.h"

#include "generic/dates/game/calendar_texts.h"
#include "generic/translation/date_formatters.h"
#include "generic/translation/translation_manager.h"

namespace cvdate {

using vhtranslation::TRANSLATABLE_REFERENCE;

vhtranslation::TRANSLATABLE_REFERENCE DATE_STRING_CLIENT::create(const VH_DATE& date) {
    return TRANSLATABLE_REFERENCE(new DATE_STRING_CLIENT(date));
}

const vhcore::SYMBOL& DATE_STRING_CLIENT::get_type() const { return vhtranslation::get_date_type(); }

DATE_PARTS get_date_parts(const TRANSLATABLE_REFERENCE& target) {
    DATE_PARTS parts;
    if (const auto* client = dynamic_cast<const DATE_STRING_CLIENT*>(target.get())) {
        const VH_DATE& date = client->date;
        parts.year = date.get_year();
        parts.time = date.get_time_hhmm();
        parts.day = static_cast<int16_t>(date.get_day_of_month());
        parts.month = date.get_month();
        parts.weekday = date.get_day_of_week();
    } else if (const auto* stamp = dynamic_cast<const vhtranslation::DATE_TRANSLATABLE*>(target.get())) {
        const int64_t ms = stamp->value;
        const int64_t days = ms / vhcore::MILLISECONDS_PER_DAY - ((ms % vhcore::MILLISECONDS_PER_DAY) < 0 ? 1 : 0);
        int32_t year = 0, month = 0, day = 0;
        vhcore::civil_from_day_number(days, year, month, day);
        const int64_t rest = ms - days * vhcore::MILLISECONDS_PER_DAY;
        parts.year = static_cast<uint16_t>(year);
        parts.month = static_cast<uint8_t>(month);
        parts.day = static_cast<int16_t>(day);
        parts.time = static_cast<int16_t>(rest / 3'600'000 * 100 + rest % 3'600'000 / 60'000);
        parts.weekday = static_cast<uint8_t>(((days + 1) % 7 + 7) % 7 + 1);
    }
    return parts;
}

bool write_year_only_date(const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    const DATE_PARTS parts = get_date_parts(target);
    if (parts.month != 0) return false;
    out.reset();
    if (parts.year != 1900) out.append_format("%d", static_cast<int>(parts.year));
    return true;
}

vhcore::STRING get_two_digit_year_text(int32_t number) {
    if (number == 0) return vhcore::STRING("00");
    return vhtranslation::render_translation_id(number < 10 ? 249892 : 230326,
                                                {{1, vhtranslation::make_integer_translatable(number)}});
}

const vhcore::STRING& date_separator_text() {
    static const vhcore::STRING separator("/");
    return separator;
}

int32_t get_date_grammar_form(const TRANSLATABLE_REFERENCE& target, DATE_GRAMMAR_RULE rule) {
    const DATE_PARTS parts = get_date_parts(target);
    if (parts.month == 0) return 0;
    switch (rule) {
        case DATE_GRAMMAR_RULE::NUMBER: {
            const vhtranslation::TRANSLATION_MANAGER* manager =
                vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
            if (!manager) return 0;
            const auto helper = manager->get_language_helper();
            return helper ? helper->get_plural_form(parts.day) : 0;
        }
        case DATE_GRAMMAR_RULE::WEEKDAY: return get_weekday_grammar_form(parts.weekday);
        case DATE_GRAMMAR_RULE::MONTH: {
            const VH_DATE_STRINGS* provider = VH_DATE_STRINGS::get_instance_pointer();
            return provider ? provider->get_month_grammar_form(parts.month) : 0;
        }
    }
    return 0;
}

}  // namespace cvdate
