#pragma once
// The match side's process-wide objects and their release at teardown: the
// match database helper, the list of match objects and data tables, the
// shared match object and the manual singleton managers. Nothing in the
// editor creates the managers; their release runs in full all the same.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/memory/stl_allocator.h"

namespace vhmatch {

class MATCH_MOMENTUM_MANAGER : public vhcore::MANUAL_SINGLETON<MATCH_MOMENTUM_MANAGER> {
public:
    virtual ~MATCH_MOMENTUM_MANAGER() = default;
    std::vector<uint32_t> momentum;  // plain elements
};

class MATCH_PLAYER_RATINGS_MANAGER : public vhcore::MANUAL_SINGLETON<MATCH_PLAYER_RATINGS_MANAGER> {
public:
    struct ENTRY {
        std::vector<uint32_t, vhcore::MULTI_THREADED_STL_ALLOCATOR<uint32_t>> values;
        std::map<uint32_t, float, std::less<uint32_t>,
                 vhcore::MULTI_THREADED_STL_ALLOCATOR<std::pair<const uint32_t, float>>>
            ratings;
        uint64_t data = 0;
    };
    virtual ~MATCH_PLAYER_RATINGS_MANAGER() = default;
    std::vector<ENTRY, vhcore::MULTI_THREADED_STL_ALLOCATOR<ENTRY>> entries;
};

// One set of physical constraints, shared by the players that use it.
class PHYSICAL_CONSTRAINT_SET : public vhcore::REFERENCE_COUNTED<PHYSICAL_CONSTRAINT_SET> {
public:
    ~PHYSICAL_CONSTRAINT_SET() override = default;
    std::map<uint32_t, float> values;
};

// The constraint sets of the match engine. The engine fills the list under
// the lock; the editor only releases it.
class PHYSICAL_CONSTRAINTS_MANAGER : public vhcore::MANUAL_SINGLETON<PHYSICAL_CONSTRAINTS_MANAGER> {
public:
    PHYSICAL_CONSTRAINTS_MANAGER() = default;
    // Waits for a thread inside the lock, then drops one reference of every
    // set.
    virtual ~PHYSICAL_CONSTRAINTS_MANAGER();
    PHYSICAL_CONSTRAINTS_MANAGER(const PHYSICAL_CONSTRAINTS_MANAGER&) = delete;
    PHYSICAL_CONSTRAINTS_MANAGER& operator=(const PHYSICAL_CONSTRAINTS_MANAGER&) = delete;

    std::mutex lock;
    std::vector<PHYSICAL_CONSTRAINT_SET*> sets;  // one reference each
};

// A singleton of the match engine released with the others (the engine
// installs it into its slot).
class MATCH_ENGINE_SINGLETON {
public:
    virtual ~MATCH_ENGINE_SINGLETON() = default;
};

// The engine singletons released before the physical constraints (FIRST),
// after the momentum manager (SECOND, THIRD) and last (LAST).
enum MATCH_ENGINE_SLOT { ENGINE_SLOT_FIRST, ENGINE_SLOT_SECOND, ENGINE_SLOT_THIRD, ENGINE_SLOT_LAST, ENGINE_SLOTS };
// Takes ownership; answers the singleton it replaces.
MATCH_ENGINE_SINGLETON* exchange_match_engine_singleton(MATCH_ENGINE_SLOT slot, MATCH_ENGINE_SINGLETON* singleton);

// An object of the match side's list of match objects.
class MATCH_OBJECT {
public:
    virtual ~MATCH_OBJECT() = default;
};
// The list takes ownership.
void add_match_object(MATCH_OBJECT* object);
size_t match_object_count();

// The shared match object (its class is the staff side's).
class SHARED_MATCH_OBJECT {
public:
    virtual ~SHARED_MATCH_OBJECT() = default;
};
// Takes ownership; answers the object it replaces.
SHARED_MATCH_OBJECT* exchange_shared_match_object(SHARED_MATCH_OBJECT* object);

// The match data tables' release, installed by their owner; may be null.
void install_match_data_tables_release(void (*release)());

// Deletes the match database helper, the match objects (the list keeps its
// storage), releases the data tables, deletes the shared match object and
// the manual singletons in their fixed order. A second call deletes nothing.
// Called once by the application's teardown, with nothing else using the
// match side.
void release_match_singletons();

}  // namespace vhmatch
