#include "database/match_shared/match_physics.h"

#include "generic/memory/memory_pool.h"

namespace vhmatchshared {

namespace {

vhcore::MEMORY_POOL& distance_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("MATCH_DISTANCE_ARRAY", 30, sizeof(MATCH_DISTANCE_ARRAY), false, true, 30,
                                vhcore::alignment_to_allocation_flags(alignof(MATCH_DISTANCE_ARRAY)));
    return *pool;
}

}  // namespace

const MATCH_PHYSICS_NAMES& match_physics_names() {
    static const MATCH_PHYSICS_NAMES names{
        vhcore::STRING("physics/ball"),
        vhapplication::RESOURCE_ID::from_c_string("physics/physical_constraints"),
        vhcore::STRING("expected_goals/models"),
        vhcore::SYMBOL::intern("version_number"),
        vhcore::SYMBOL::intern("coefficients"),
        vhcore::SYMBOL::intern("shot_type"),
        vhcore::SYMBOL::intern("intercept"),
    };
    return names;
}

void* MATCH_DISTANCE_ARRAY::operator new(size_t size) {
    return size == sizeof(MATCH_DISTANCE_ARRAY) ? distance_pool().allocate() : ::operator new(size);
}

void MATCH_DISTANCE_ARRAY::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size == sizeof(MATCH_DISTANCE_ARRAY))
        distance_pool().free(block);
    else
        ::operator delete(block);
}

MATCH_DISTANCE_DATA& match_distance_data() {
    static MATCH_DISTANCE_DATA* data = new MATCH_DISTANCE_DATA();
    return *data;
}

void release_match_distance_data() {
    MATCH_DISTANCE_DATA& data = match_distance_data();
    if (!data.initialised) return;
    delete data.first_buffer;
    data.first_buffer = nullptr;
    for (MATCH_DISTANCE_ARRAY* array : data.arrays) delete array;
    data.arrays.clear();
    data.arrays.shrink_to_fit();
    delete data.second_buffer;
    data.second_buffer = nullptr;
    data.initialised = false;
    delete data.owner;
    data.owner = nullptr;
}

}  // namespace vhmatchshared
