#pragma once
// What the team unit keeps besides the team records: the per-team tables
// the competition code fills (seeds, a second value, groups), the values of
// a team's cup-history entries, and the sort of persons by name.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/object/typed_value.h"

namespace db {

class PERSON;
class STARTING_TEAM_CUP_HISTORY;

// Per-team values indexed by the team's table index. Reading past the end
// answers 0; writing past it grows the table to the index plus 1000.
template <class T>
class PER_TEAM_TABLE {
public:
    T get(int32_t team_index) const {
        return team_index >= 0 && static_cast<size_t>(team_index) < values_.size() ? values_[team_index] : T{};
    }
    void set(int32_t team_index, T value) {
        if (team_index < 0) return;
        if (static_cast<size_t>(team_index) >= values_.size()) values_.resize(static_cast<size_t>(team_index) + 1000);
        values_[team_index] = value;
    }
    size_t size() const { return values_.size(); }
    void clear() { values_ = {}; }

private:
    std::vector<T> values_;
};

PER_TEAM_TABLE<int32_t>& team_seed_table();
PER_TEAM_TABLE<int32_t>& team_second_value_table();
PER_TEAM_TABLE<uint8_t>& team_group_table();

// The entry's values ('tchc', 'styr', 'edyr', 'mstn', 'sstn', 'dbrt',
// 'cquf', 'posi', 'tcop', its properties of those codes) as a record.
vhcore::TYPED_VALUE get_cup_history_values(const STARTING_TEAM_CUP_HISTORY& entry);
// The index of the entry whose values equal `value`; the entry at the
// context's 'dbli' index is tried first. -1 when none.
int32_t find_cup_history_entry(const std::vector<STARTING_TEAM_CUP_HISTORY*>& entries,
                               const vhcore::TYPED_VALUE& value);

// By the persons' names printed with `name_format`, ignoring case; an
// unstable sort, null entries last.
void sort_persons_by_name(std::vector<PERSON*>& persons, const vhcore::STRING& name_format);

}  // namespace db
