#include "generic/translation/language_text_file.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "generic/core/token_parser.h"
#include "generic/core/unicode.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_table.h"

namespace vhcore {

void KEY_VALUE_READER::read(KEY_VALUE_READER& reader, int32_t& status, STRING_READER& stream) {
    status = 0;
    reader.begin_reading(status, stream);
    while (status == 0) {
        STRING line;
        stream.read_line(status, line);
        if (status != 0) break;
        const int32_t lead = line.count_leading_white_space();
        const std::string_view text = line.view().substr(static_cast<size_t>(lead));
        if (text.empty() || text[0] == '#') continue;
        const size_t colon = text.find(reader.separator);
        if (colon == std::string_view::npos) continue;
        const STRING key(text.substr(0, colon));
        const STRING value = STRING(text.substr(colon + 1)).trim();
        reader.read_pair(status, key, value);
    }
    if (status == STREAM_STATUS_SHORT_READ) status = 0;
    int32_t end_status = 0;
    reader.end_reading(end_status, stream);
    if (status == 0) status = end_status;
}

}  // namespace vhcore

namespace vhtranslation {

namespace {

bool is_blank_field(const vhcore::STRING& field) { return field.is_empty() || field.view() == "<blank>"; }

// Made at start-up, before the resource types that use them.
const vhcore::SYMBOL g_ltf_extension = vhcore::SYMBOL::intern(".ltf");
const vhcore::SYMBOL g_ltc_extension = vhcore::SYMBOL::intern(".ltc");

}  // namespace

const vhcore::SYMBOL& ltf_extension_symbol() { return g_ltf_extension; }
const vhcore::SYMBOL& ltc_extension_symbol() { return g_ltc_extension; }

void set_gender_text(GENDER_INFO_TABLE& table, const vhcore::SYMBOL& word, int32_t form, const vhcore::STRING& text) {
    table[word][form] = text;
}

const vhcore::STRING& get_gender_text(const GENDER_INFO_TABLE& table, const vhcore::SYMBOL& word, int32_t form) {
    const auto w = table.find(word);
    if (w == table.end()) return vhcore::STRING::empty_string();
    const auto f = w->second.find(form);
    return f == w->second.end() ? vhcore::STRING::empty_string() : f->second;
}

vhcore::STRING unescape_ltf_value(const vhcore::STRING& value) {
    vhcore::STRING text = remove_bracketed_comments(value);
    if (text.view().find('\\') == std::string_view::npos) return text;
    text = text.replace_all_literals("\\n", "\n", 0);
    text = text.replace_all_literals("\\\"", "\"", 0);
    text = text.replace_all_literals("\\'", "'", 0);
    return text;
}

LTF_READER::LTF_READER(TRANSLATION_MANAGER* manager, LTF_BUILDER* builder, uint32_t file_index)
    : KEY_VALUE_READER(':'), manager(manager), builder(builder), file_index(file_index) {}

void LTF_READER::begin_reading(int32_t& status, vhcore::STRING_READER&) { status = 0; }

void LTF_READER::end_reading(int32_t& status, vhcore::STRING_READER&) {
    if (!builder && manager) manager->finish_table();
    status = 0;
}

void LTF_READER::read_pair(int32_t& status, const vhcore::STRING& key, const vhcore::STRING& value) {
    status = 0;
    const std::string_view k = key.view();
    if (k.substr(0, 4) == "KEY-") {
        const std::string_view number = k.substr(4);
        if (number.find('-') != std::string_view::npos) return;  // a malformed id: the line is ignored
        current_id = read_translation_number(number);
        key_text = unescape_ltf_value(value);
        current_entry = nullptr;
        text_stored = false;
        return;
    }
    if (k.substr(0, 4) == "STR-") {
        if (current_id == NO_BLOCK || key_text.is_empty()) return;
        vhcore::STRING text = unescape_ltf_value(value);
        if (!builder && current_entry) {
            if (!text.is_empty()) current_entry->add_variant(text);
            return;
        }
        if (text.is_empty() && !text_stored) text = key_text;
        const std::string number(k.substr(4));
        int32_t variant = static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10));
        if (number.size() >= 2 && number[0] == '0' && number[1] == 'x')
            variant = static_cast<int32_t>(read_translation_number(number));
        if (variant == 0) variant = 1;
        if (!builder) {
            if (manager) current_entry = manager->add_text_entry(static_cast<int32_t>(current_id), text, variant);
        } else if (!text.is_empty()) {
            builder->add_cache_text(current_id, file_index, text, variant);
            text_stored = true;
        }
        return;
    }
    if (k == "LANGNAME") {
        if (builder) builder->set_language_name(value);
        return;
    }
    if (k == "GENDERS" || k == "BASESTRINGS") return;
    if (k == "GENDERINFO") {
        vhcore::COMMA_SEPARATED_QUOTED_WORD_PARSER parser;
        vhcore::TOKENISER tokeniser(value);
        const std::vector<vhcore::STRING> fields = tokeniser.tokens(parser);
        if (fields.size() < 5) {
            status = static_cast<int32_t>(LTF_STATUS_BAD_GENDER_INFO);
            return;
        }
        const int32_t form = static_cast<int32_t>(read_translation_number(fields[0].view()));
        const vhcore::SYMBOL word = vhcore::SYMBOL::intern(fields[2].c_str());
        for (int i = 0; i < 2; ++i) {
            const vhcore::STRING& text = fields[3 + i];
            if (is_blank_field(text)) continue;
            const bool is_prefix = i == 0;
            if (builder) {
                builder->add_cache_word_pair(form, word, text, is_prefix);
            } else if (manager) {
                TRANSLATION_MANAGER_IMP& imp = manager->get_imp();
                set_gender_text(is_prefix ? imp.prefix_words : imp.suffix_words, word, form, text);
            }
        }
        return;
    }
    status = static_cast<int32_t>(LTF_STATUS_UNKNOWN_KEY);
}

int32_t TRANSLATION_MANAGER::read_language_text(const vhcore::INPUT_STREAM_REFERENCE& stream) {
    vhcore::STRING_READER_REFERENCE reader;
    if (!vhcore::STRING_READER::create(reader, stream, vhcore::TEXT_ENCODING_DETECT))
        return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    LTF_READER ltf(this, nullptr, 0);
    int32_t status = 0;
    vhcore::KEY_VALUE_READER::read(ltf, status, *reader);
    return status;
}

}  // namespace vhtranslation
