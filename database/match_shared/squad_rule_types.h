#pragma once
// What every user of squad-selection rules knows about rule types: which
// types count players (on the pitch, in the starting eleven, foreign,
// national, non-EEC), their age bounds, the count test of one rule, look-ups
// in a rule list, the reduction of a competition's rules and the stream form
// of a rule's conditions. Constant tables; no state.
#include <cstdint>

#include "database/rules/squad_selection_rule.h"
#include "generic/streams/stream.h"

namespace vhmatchshared {

using vhcomps::SQUAD_SELECTION_RULE;
using vhcomps::SQUAD_SELECTION_RULES;

// The highest rule type code the tables know.
inline constexpr int16_t LAST_SQUAD_RULE_TYPE = 465;

SQUAD_SELECTION_RULE& init_squad_selection_rule(SQUAD_SELECTION_RULE& rule);

bool is_player_squad_rule_type(int16_t type);
bool is_eleven_squad_rule_type(int16_t type);
bool is_starting_eleven_squad_rule_type(int16_t type);
bool is_foreign_squad_rule_type(int16_t type);
bool is_national_squad_rule_type(int16_t type);
bool is_non_eec_squad_rule_type(int16_t type);

// Both outputs start at 255 (no bound); true when the type has a bound.
bool get_squad_rule_type_ages(int16_t type, uint8_t& lower_age, uint8_t& upper_age);

// Comparisons: -1 at most, 0 exactly, 1 at least; -2, 3 and 2 the same only
// when strict; 4 and 5 never violated; anything else always fails.
bool squad_rule_count_passes(const SQUAD_SELECTION_RULE& rule, int32_t count, int8_t spare_places, bool strict);
bool is_maximum_squad_rule(const SQUAD_SELECTION_RULE& rule);
bool is_nation_homegrown_squad_rule(const SQUAD_SELECTION_RULE& rule);

// The first yearly wage cap's value; -1 when there is none.
int32_t get_wage_cap_rule_value(const SQUAD_SELECTION_RULES& rules);
// The first rule of the type, else null (index 255).
SQUAD_SELECTION_RULE* find_squad_rule_by_type(const SQUAD_SELECTION_RULES& rules, int16_t type,
                                             uint8_t* out_index = nullptr);

// Keeps only the foreign and non-EEC limits of the eleven and match squad
// and the over-age limits of the eleven, first turning squad-wide foreign
// and non-EEC limits into match-squad ones when the list has none.
void reduce_squad_selection_rules(SQUAD_SELECTION_RULES& rules);

// Version 2: the used pairs {code, value}, then a 0 code.
bool write_squad_rule_conditions(const SQUAD_SELECTION_RULE& rule, vhcore::OUTPUT_STREAM& stream);
bool read_squad_rule_conditions(SQUAD_SELECTION_RULE& rule, vhcore::INPUT_STREAM& stream);

}  // namespace vhmatchshared
