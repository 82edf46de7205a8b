#include "database/rules/squad_selection_rule.h"

#include <new>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcomps {

namespace {

vhcore::MEMORY_POOL& rule_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("SQUAD_SELECTION_RULE", 1024, sizeof(SQUAD_SELECTION_RULE), false, false, 1024,
                                vhcore::alignment_to_allocation_flags(alignof(SQUAD_SELECTION_RULE)));
    return *pool;
}

}  // namespace

void* SQUAD_SELECTION_RULE::operator new(size_t size) {
    return size == sizeof(SQUAD_SELECTION_RULE) ? rule_pool().allocate() : ::operator new(size);
}

void SQUAD_SELECTION_RULE::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size == sizeof(SQUAD_SELECTION_RULE))
        rule_pool().free(block);
    else
        ::operator delete(block);
}

SQUAD_SELECTION_RULE* create_squad_selection_rule() { return new SQUAD_SELECTION_RULE(); }

void free_squad_selection_rule(SQUAD_SELECTION_RULE* rule) { delete rule; }

void clear_squad_selection_rules(SQUAD_SELECTION_RULES& rules) {
    for (SQUAD_SELECTION_RULE* rule : rules) free_squad_selection_rule(rule);
    rules.clear();
}

}  // namespace vhcomps
