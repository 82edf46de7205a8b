#pragma once
// A squad-selection rule of a competition or rule group: up to three
// conditions {code, value}, the rule's number, its type and how a count is
// compared with the number. Rules come from the "SQUAD_SELECTION_RULE" pool;
// a rule list owns its rules and never holds a null entry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vhcomps {

struct SQUAD_RULE_CONDITION {
    uint32_t code = 0;  // 0: an empty pair
    int32_t value = 0;
};

struct SQUAD_SELECTION_RULE {
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    std::array<SQUAD_RULE_CONDITION, 3> conditions{};
    int32_t value = 1000;
    int16_t type = -1;
    int8_t comparison = 0;
};

using SQUAD_SELECTION_RULES = std::vector<SQUAD_SELECTION_RULE*>;

// A new rule in its initial state.
SQUAD_SELECTION_RULE* create_squad_selection_rule();
// Gives the rule back to its pool; null is ignored.
void free_squad_selection_rule(SQUAD_SELECTION_RULE* rule);
// Frees every rule and empties the list.
void clear_squad_selection_rules(SQUAD_SELECTION_RULES& rules);

}  // namespace vhcomps
