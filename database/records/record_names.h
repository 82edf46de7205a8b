#pragma once
// Name search over records and the name orderings: the search text becomes
// tokens that every word of a record's name is matched against.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/token_parser.h"
#include "generic/object/typed_value.h"
#include "generic/translation/translatable.h"

namespace db {

class DATABASE_RECORD;
struct RECORD_REFERENCE;

namespace news_string_utilities {

// Words end at white space, U+002D, U+00B7 and U+200B.
class NAME_PARSER : public vhcore::WORD_PARSER {
public:
    bool is_separator(char32_t code_point) override;
};

}  // namespace news_string_utilities

// Bit of the search options: loose matching (prefixes and near misses).
inline constexpr uint32_t NAME_MATCH_LOOSE = 1;

struct NAME_PATTERN {
    std::vector<vhcore::STRING> tokens;
};

// The tokens of a search text (split by NAME_PARSER).
NAME_PATTERN make_name_pattern(const vhcore::STRING& search_text);

// True when every token is matched by a different word of the name. Strict:
// the word contains the token, ignoring case. Loose: a word at least as long
// as the token begins with it or differs from it in at most two characters;
// a shorter word matches as in strict mode.
bool match_name_against_tokens(const vhcore::STRING& name, const std::vector<vhcore::STRING>& tokens, bool loose);

// The record's name against a search text; its diacritics are removed
// first unless `prepared`.
bool match_record_name(const DATABASE_RECORD* record, const vhcore::STRING& search_text, bool prepared,
                       uint32_t options);

// A translatable that prints nothing: stands in for a missing record.
class DUMMY_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    const vhcore::SYMBOL& get_type() const override;
};

vhtranslation::TRANSLATABLE_REFERENCE record_to_translatable(const DATABASE_RECORD* record);
// The default text of a record's translatable; empty for none.
vhcore::STRING record_name_text(const DATABASE_RECORD* record);

// a before b by their default texts (the installed collator, else code
// points); false when either is null.
bool compare_records_by_name(const DATABASE_RECORD* a, const DATABASE_RECORD* b);
bool record_name_less(const DATABASE_RECORD& a, const DATABASE_RECORD& b);
// The same for the records two references name (an empty text for none), and
// for the references two values hold (false when either value is missing).
bool compare_references_by_name(const RECORD_REFERENCE& a, const RECORD_REFERENCE& b);
bool compare_reference_values_by_name(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b);

}  // namespace db
