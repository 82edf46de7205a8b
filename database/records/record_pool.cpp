#include "database/records/record_pool.h"

#include "generic/memory/allocation.h"

namespace db {

uint64_t record_pool_alignment_flags() {
    static const uint64_t flags = vhcore::alignment_to_allocation_flags(8);
    return flags;
}

}  // namespace db
