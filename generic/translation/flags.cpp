#include "generic/translation/flags.h"

#include "generic/core/token_parser.h"
#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

bool names_equal(const char* name, const STRING& text, bool ignore_case) {
    if (!name) return false;
    return ignore_case ? compare_utf8_ignore_case(name, text.c_str(), -1, -1, text.length()) == 0
                       : compare_utf8(name, text.c_str(), -1, -1, text.length()) == 0;
}

// Index of the first flag named `text`, or -1.
int16_t find_flag(const BASE_FLAGS& flags, const STRING& text, bool ignore_case) {
    const int16_t count = flags.get_count();
    for (int16_t i = 0; i < count; ++i)
        if (names_equal(flags.get_flag_name(i), text, ignore_case)) return i;
    return -1;
}

}  // namespace

void BASE_FLAGS::to_string(STRING& out) const {
    const int16_t count = get_count();
    const uint64_t value = get_value_bits();
    if (count == 0) {
        out = STRING::from_uint64(value);
        return;
    }
    uint64_t remaining = value;
    bool first = true;
    for (int16_t i = 0; i < count; ++i) {
        const uint64_t mask = get_flag_bits(i);
        if ((mask != 0 || value == 0) && (remaining & mask) == mask) {
            if (!first) out.append(",", 1);
            out.append(get_flag_name(i), -1);
            first = false;
            remaining &= ~mask;
        }
    }
}

TYPED_VALUE BASE_FLAGS::get_typed_value() const {
    STRING text;
    to_string(text);
    return TYPED_VALUE(static_cast<STRING&&>(text));
}

void BASE_FLAGS::parse_typed_value(const TYPED_VALUE& value, bool ignore_case) {
    if (value.is_string()) {
        const STRING text = value.get_string();
        if (get_count() == 0) {
            // "0x" starts hexadecimal digits, anything else is decimal.
            set_value_bits(text.to_uint64());
            return;
        }
        clear();
        if (text.find_character(U',', 0) < 0) {
            const int16_t index = find_flag(*this, text, ignore_case);
            if (index >= 0) {
                add_flag(index);
                return;
            }
        }
        COMMA_SEPARATED_WORD_PARSER parser;
        TOKENISER tokeniser(text);
        while (tokeniser.next_token(parser)) {
            const int16_t index = find_flag(*this, parser.current_token, ignore_case);
            if (index >= 0) add_flag(index);
        }
        return;
    }
    if (value.is_list()) {
        const TYPED_LIST& list = value.get_list();
        for (uint32_t i = 0; i < list.size(); ++i) {
            const RECORD& record = list.at(i).get_record();
            const int16_t index = find_flag(*this, record.get(make_four_char_code("name")).get_string(), ignore_case);
            if (index >= 0) set_flag(index, record.get(make_four_char_code("valu")).get_bool());
        }
        return;
    }
    set_value_bits(static_cast<uint64_t>(value.get_int()));
}

bool BASE_FLAGS::save(OUTPUT_STREAM& stream) const {
    write_uint64(stream, get_value_bits());
    return stream.is_good();
}

bool BASE_FLAGS::load(INPUT_STREAM& stream) {
    uint64_t bits = 0;
    if (read_uint64(stream, bits) != STREAM_STATUS_GOOD) return false;
    set_value_bits(bits);
    return true;
}

}  // namespace vhcore
