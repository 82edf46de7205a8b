#pragma once
// The orders in which the database's loader and change-archive handling sort
// their record lists before they search them, merge neighbours or walk them.
// Each order is a comparison of keys; the sorts take the list's elements as
// they are and a function that reads an element's key, so the element types
// stay with their owners. Sorts are unstable: equal elements keep no order.
#include <algorithm>
#include <array>
#include <cstdint>

#include "generic/application/version_number.h"
#include "generic/core/string.h"
#include "generic/object/typed_value.h"

namespace db {

class FIXTURE_NAME;

// ---- candidates of the required-records selection

// The highest keep score first (10000 marks a person always kept).
inline bool keep_score_before(int16_t a, int16_t b) { return a > b; }

// score_of(element) -> the element's keep score (int16_t).
template <class ITERATOR, class SCORE_OF>
void sort_by_keep_score(ITERATOR first, ITERATOR last, SCORE_OF score_of) {
    std::sort(first, last, [&](const auto& a, const auto& b) { return keep_score_before(score_of(a), score_of(b)); });
}

// ---- common-name links

// By the text of the name entry a link starts from, in collation order (the
// installed collator, else code points); null names a link without a name
// entry, which goes after every link with one.
bool common_name_text_before(const vhcore::STRING* a, const vhcore::STRING* b);

// name_of(element) -> const vhcore::STRING*: the text of the link's name
// entry, null when the link has none.
template <class ITERATOR, class NAME_OF>
void sort_common_name_links(ITERATOR first, ITERATOR last, NAME_OF name_of) {
    std::sort(first, last, [&](const auto& a, const auto& b) { return common_name_text_before(name_of(a), name_of(b)); });
}

// ---- change-archive descriptions

// Major, minor and patch compared unsigned, build signed, then the stage
// unsigned: the first that differs decides.
bool version_before(const vhapplication::VERSION_NUMBER& a, const vhapplication::VERSION_NUMBER& b);
// The 'vers' texts of two descriptions (record values), parsed at every
// comparison; a description without 'vers' has the version of empty text.
bool change_archive_version_before(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b);
// Smallest version first; null elements are not allowed.
void sort_change_archives_by_version(vhcore::TYPED_VALUE** first, vhcore::TYPED_VALUE** last);

// ---- the fixture-name index

// The unique ids of the five records a fixture name refers to: its
// competition, three further references in their order, then the fifth;
// -1 for a missing reference.
using FIXTURE_NAME_KEY = std::array<int32_t, 5>;

// Smaller ids first, the first difference deciding; a null key (a missing
// fixture name) goes after every other.
bool fixture_name_key_before(const FIXTURE_NAME_KEY* a, const FIXTURE_NAME_KEY* b);

// key_of(non-null element) -> FIXTURE_NAME_KEY; null elements go last.
template <class ITERATOR, class KEY_OF>
void sort_fixture_name_index(ITERATOR first, ITERATOR last, KEY_OF key_of) {
    std::sort(first, last, [&](const auto& a, const auto& b) {
        if (!a || !b) return a && !b;
        const FIXTURE_NAME_KEY key_a = key_of(a);
        const FIXTURE_NAME_KEY key_b = key_of(b);
        return fixture_name_key_before(&key_a, &key_b);
    });
}

// The key of a fixture name record: its competition, its three stage names
// and its linked competition.
FIXTURE_NAME_KEY get_fixture_name_key(const FIXTURE_NAME& name);
// The same order on the records; a null record after every record.
bool compare_fixture_name_keys(const FIXTURE_NAME* a, const FIXTURE_NAME* b);
void sort_fixture_name_index(FIXTURE_NAME** first, FIXTURE_NAME** last);

}  // namespace db
