#include "database/records/record_names.h"

#include <algorithm>
#include <string>

#include "database/records/database.h"
#include "database/records/database_record.h"
#include "generic/core/unicode.h"
#include "generic/translation/translation.h"

namespace db {

using vhcore::STRING;

namespace {

// Fuzzy matching compares at most this many characters of a word with a
// token; names are short.
constexpr size_t FUZZY_LIMIT = 64;
constexpr int32_t MAXIMUM_DIFFERENCES = 2;

std::u32string code_points_of(const STRING& text) {
    std::u32string points;
    const char* bytes = text.c_str();
    const int32_t length = text.length();
    int32_t offset = 0;
    while (offset < length) {
        points.push_back(vhcore::utf8_decode_code_point(bytes, offset));
        vhcore::utf8_next_character(bytes, offset, length);
    }
    return points;
}

std::u32string lower_code_points(const STRING& text) { return code_points_of(vhcore::to_lower_unicode(text)); }

bool contains(const std::u32string& word, const std::u32string& token) {
    return word.find(token) != std::u32string::npos;
}

// At most two edits turn the token into the start of the word.
bool nearly_begins_with(const std::u32string& word, const std::u32string& token) {
    const size_t n = std::min(token.size(), FUZZY_LIMIT);
    const size_t m = std::min(word.size(), FUZZY_LIMIT);
    std::vector<int32_t> previous(m + 1);
    std::vector<int32_t> current(m + 1);
    for (size_t j = 0; j <= m; ++j) previous[j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= n; ++i) {
        current[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int32_t change = previous[j - 1] + (token[i - 1] == word[j - 1] ? 0 : 1);
            current[j] = std::min({change, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    // Any prefix of the word may be the match: its rest is not counted.
    return *std::min_element(previous.begin(), previous.end()) <= MAXIMUM_DIFFERENCES;
}

bool word_matches(const std::u32string& word, const std::u32string& token, bool loose) {
    if (!loose || word.size() < token.size()) return contains(word, token);
    return word.compare(0, token.size(), token) == 0 || nearly_begins_with(word, token);
}

// Finds a word for `token`, moving tokens placed earlier to other words
// where needed (augmenting paths).
bool place_token(size_t token, const std::vector<std::vector<bool>>& matches, std::vector<int32_t>& owner,
                 std::vector<bool>& visited) {
    for (size_t word = 0; word < owner.size(); ++word) {
        if (!matches[token][word] || visited[word]) continue;
        visited[word] = true;
        if (owner[word] < 0 || place_token(static_cast<size_t>(owner[word]), matches, owner, visited)) {
            owner[word] = static_cast<int32_t>(token);
            return true;
        }
    }
    return false;
}

// Every token gets a word of its own.
bool assign_tokens(const std::vector<std::u32string>& tokens, const std::vector<std::u32string>& words, bool loose) {
    std::vector<std::vector<bool>> matches(tokens.size(), std::vector<bool>(words.size()));
    for (size_t t = 0; t < tokens.size(); ++t)
        for (size_t w = 0; w < words.size(); ++w) matches[t][w] = word_matches(words[w], tokens[t], loose);
    std::vector<int32_t> owner(words.size(), -1);
    for (size_t t = 0; t < tokens.size(); ++t) {
        std::vector<bool> visited(words.size(), false);
        if (!place_token(t, matches, owner, visited)) return false;
    }
    return true;
}

std::vector<STRING> split_names(const STRING& text) {
    news_string_utilities::NAME_PARSER parser;
    vhcore::TOKENISER tokeniser(text);
    std::vector<STRING> words;
    while (tokeniser.next_token(parser)) {
        if (!parser.current_token.is_empty()) words.push_back(parser.current_token);
    }
    return words;
}

}  // namespace

namespace news_string_utilities {

bool NAME_PARSER::is_separator(char32_t code_point) {
    return code_point == U'-' || code_point == U'\u00B7' || WORD_PARSER::is_separator(code_point);
}

}  // namespace news_string_utilities

NAME_PATTERN make_name_pattern(const STRING& search_text) { return NAME_PATTERN{split_names(search_text)}; }

bool match_name_against_tokens(const STRING& name, const std::vector<STRING>& tokens, bool loose) {
    if (tokens.empty()) return true;
    STRING text = vhcore::remove_diacritics(name);
    if (loose) text = vhcore::to_lower_unicode(text);
    std::vector<std::u32string> words;
    for (const STRING& word : split_names(text)) words.push_back(lower_code_points(word));
    std::vector<std::u32string> wanted;
    for (const STRING& token : tokens) wanted.push_back(lower_code_points(token));
    if (wanted.size() > words.size()) return false;
    return assign_tokens(wanted, words, loose);
}

bool match_record_name(const DATABASE_RECORD* record, const STRING& search_text, bool prepared, uint32_t options) {
    if (!record) return false;
    const STRING text = prepared ? search_text : vhcore::remove_diacritics(search_text);
    return record->matches_search_text(make_name_pattern(text), options);
}

// Every type slot answers "unknown", so the stand-in binds only to
// placeholders of that type and a typed placeholder stays unbound.
const vhcore::SYMBOL& DUMMY_TRANSLATABLE::get_type() const { return vhtranslation::unknown_symbol(); }

vhtranslation::TRANSLATABLE_REFERENCE record_to_translatable(const DATABASE_RECORD* record) {
    if (!record) return vhtranslation::TRANSLATABLE_REFERENCE(new DUMMY_TRANSLATABLE());
    return record->get_translatable();
}

STRING record_name_text(const DATABASE_RECORD* record) {
    STRING text;
    if (record) vhtranslation::format_translatable(record->get_translatable(), text, STRING());
    return text;
}

bool record_name_less(const DATABASE_RECORD& a, const DATABASE_RECORD& b) {
    const STRING text_a = record_name_text(&a);
    const STRING text_b = record_name_text(&b);
    return vhcore::compare_utf8(text_a.c_str(), text_b.c_str(), -1, text_a.length(), text_b.length()) < 0;
}

bool compare_records_by_name(const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
    return a && b && record_name_less(*a, *b);
}

bool compare_references_by_name(const RECORD_REFERENCE& a, const RECORD_REFERENCE& b) {
    const STRING text_a = record_name_text(record_from_reference(a));
    const STRING text_b = record_name_text(record_from_reference(b));
    return vhcore::compare_utf8(text_a.c_str(), text_b.c_str(), -1, text_a.length(), text_b.length()) < 0;
}

bool compare_reference_values_by_name(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) {
    if (a.is_null() || b.is_null()) return false;
    RECORD_REFERENCE reference_a;
    RECORD_REFERENCE reference_b;
    typed_value_get_record_reference(a, reference_a);
    typed_value_get_record_reference(b, reference_b);
    return compare_references_by_name(reference_a, reference_b);
}

}  // namespace db
