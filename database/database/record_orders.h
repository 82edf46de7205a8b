#pragma once
// The orders of two of the database's sorted lists. The services module's
// sorted record lists own these orders; the database builds them here until
// that module provides them under the same names.
#include <array>
#include <cstdint>

namespace db {

class FIXTURE_NAME;
struct COMMON_NAME_LINK;

// A fixture name's key: the unique ids of its competition, three stage
// names and linked competition, -1 for a missing one.
using FIXTURE_NAME_KEY = std::array<int32_t, 5>;
FIXTURE_NAME_KEY get_fixture_name_key(const FIXTURE_NAME& name);

// By the key's ids in order, as signed numbers; a null record after every
// record.
bool compare_fixture_name_keys(const FIXTURE_NAME* a, const FIXTURE_NAME* b);
void sort_fixture_name_index(FIXTURE_NAME** first, FIXTURE_NAME** last);

// By the text of the link's name entry in collation order; a link without
// a name entry after every link with one.
bool compare_common_name_links(const COMMON_NAME_LINK* a, const COMMON_NAME_LINK* b);
void sort_common_name_links(COMMON_NAME_LINK** first, COMMON_NAME_LINK** last);

}  // namespace db
