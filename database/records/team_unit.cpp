#include "database/records/team_unit.h"

#include <algorithm>

#include "database/records/context_values.h"
#include "database/records/person_records.h"
#include "database/records/record_names.h"
#include "database/records/start_data_records.h"
#include "generic/core/unicode.h"
#include "generic/object/property_record.h"
#include "generic/translation/translation.h"

namespace db {

PER_TEAM_TABLE<int32_t>& team_seed_table() {
    static PER_TEAM_TABLE<int32_t> table;
    return table;
}

PER_TEAM_TABLE<int32_t>& team_second_value_table() {
    static PER_TEAM_TABLE<int32_t> table;
    return table;
}

PER_TEAM_TABLE<uint8_t>& team_group_table() {
    static PER_TEAM_TABLE<uint8_t> table;
    return table;
}

vhcore::TYPED_VALUE get_cup_history_values(const STARTING_TEAM_CUP_HISTORY& entry) {
    vhcore::RECORD values;
    using vhcore::make_four_char_code;
    static constexpr FOUR_CHAR_CODE CODES[] = {
        make_four_char_code("tchc"), make_four_char_code("styr"), make_four_char_code("edyr"),
        make_four_char_code("mstn"), make_four_char_code("sstn"), make_four_char_code("dbrt"),
        make_four_char_code("cquf"), make_four_char_code("posi"), make_four_char_code("tcop")};
    for (const FOUR_CHAR_CODE property : CODES) {
        vhcore::TYPED_VALUE value;
        entry.get_property(property, value);
        values.set(property, value);
    }
    return vhcore::TYPED_VALUE(std::move(values));
}

int32_t find_cup_history_entry(const std::vector<STARTING_TEAM_CUP_HISTORY*>& entries,
                               const vhcore::TYPED_VALUE& value) {
    const auto matches = [&](size_t index) {
        return entries[index] && get_cup_history_values(*entries[index]) == value;
    };
    const vhcore::TYPED_VALUE& hint = context_values().get(vhcore::make_four_char_code("dbli"));
    if (const std::optional<int64_t> index = hint.try_get_int();
        index && *index >= 0 && static_cast<uint64_t>(*index) < entries.size() && matches(static_cast<size_t>(*index)))
        return static_cast<int32_t>(*index);
    for (size_t index = 0; index < entries.size(); ++index)
        if (matches(index)) return static_cast<int32_t>(index);
    return -1;
}

void sort_persons_by_name(std::vector<PERSON*>& persons, const vhcore::STRING& name_format) {
    std::vector<std::pair<vhcore::STRING, PERSON*>> named;
    named.reserve(persons.size());
    for (PERSON* person : persons) {
        vhcore::STRING name;
        if (person) vhtranslation::format_translatable(record_to_translatable(person), name, name_format);
        named.emplace_back(std::move(name), person);
    }
    // Null entries go last: a sort needs a consistent order.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        if (!a.second || !b.second) return a.second && !b.second;
        return vhcore::compare_utf8_ignore_case(a.first.c_str(), b.first.c_str()) < 0;
    });
    for (size_t n = 0; n < persons.size(); ++n) persons[n] = named[n].second;
}

}  // namespace db
