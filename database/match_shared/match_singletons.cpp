#include "database/match_shared/match_singletons.h"

#include <mutex>

#include "database/match_shared/match_data_names.h"
#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_physics.h"

namespace vhmatch {

namespace {

std::mutex g_lock;
std::vector<MATCH_OBJECT*> g_match_objects;  // guarded by g_lock
std::atomic<SHARED_MATCH_OBJECT*> g_shared_object{nullptr};
std::atomic<void (*)()> g_tables_release{nullptr};
std::atomic<MATCH_ENGINE_SINGLETON*> g_engine_slots[ENGINE_SLOTS];

void release_slot(MATCH_ENGINE_SLOT slot) { delete g_engine_slots[slot].exchange(nullptr); }

template <class T>
void release_manual_singleton() {
    // destroy_instance sets the deletion flag while the instance goes.
    T::destroy_instance();
}

}  // namespace

MATCH_ENGINE_SINGLETON* exchange_match_engine_singleton(MATCH_ENGINE_SLOT slot, MATCH_ENGINE_SINGLETON* singleton) {
    return g_engine_slots[slot].exchange(singleton);
}

void add_match_object(MATCH_OBJECT* object) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_match_objects.push_back(object);
}

size_t match_object_count() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_match_objects.size();
}

SHARED_MATCH_OBJECT* exchange_shared_match_object(SHARED_MATCH_OBJECT* object) {
    return g_shared_object.exchange(object);
}

void install_match_data_tables_release(void (*release)()) { g_tables_release.store(release); }

PHYSICAL_CONSTRAINTS_MANAGER::~PHYSICAL_CONSTRAINTS_MANAGER() {
    { std::lock_guard<std::mutex> wait(lock); }
    for (PHYSICAL_CONSTRAINT_SET* set : sets) {
        if (set) set->release_reference();
    }
    sets.clear();
}

void release_match_singletons() {
    delete vhmatchshared::exchange_match_database_helper(nullptr);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        for (MATCH_OBJECT* object : g_match_objects) delete object;
        g_match_objects.clear();
    }
    if (void (*release)() = g_tables_release.load()) release();
    vhmatchshared::release_match_distance_data();
    vhmatchshared::clear_event_type_list();
    delete g_shared_object.exchange(nullptr);
    release_slot(ENGINE_SLOT_FIRST);
    release_manual_singleton<PHYSICAL_CONSTRAINTS_MANAGER>();
    release_manual_singleton<MATCH_PLAYER_RATINGS_MANAGER>();
    release_manual_singleton<MATCH_MOMENTUM_MANAGER>();
    release_slot(ENGINE_SLOT_SECOND);
    release_slot(ENGINE_SLOT_THIRD);
    release_slot(ENGINE_SLOT_LAST);
}

}  // namespace vhmatch
