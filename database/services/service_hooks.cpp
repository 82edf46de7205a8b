#include "database/services/service_hooks.h"

#include <atomic>

#include "database/records/database.h"

namespace db {

namespace {

std::atomic<GAME_DATE_SOURCE> game_date_source{nullptr};
std::atomic<uint16_t> loading_database_version{CURRENT_DATA_VERSION};
std::atomic<uint16_t> rules_data_version{0};

}  // namespace

cvdate::VH_DATE current_game_date() {
    const GAME_DATE_SOURCE source = game_date_source.load(std::memory_order_acquire);
    return source ? source() : cvdate::VH_DATE::today();
}

void install_game_date_source(GAME_DATE_SOURCE source) { game_date_source.store(source, std::memory_order_release); }

uint16_t get_loading_database_version() { return loading_database_version.load(std::memory_order_relaxed); }
void set_loading_database_version(uint16_t version) {
    loading_database_version.store(version, std::memory_order_relaxed);
}

uint16_t get_loaded_rules_data_version() { return rules_data_version.load(std::memory_order_relaxed); }
void set_loaded_rules_data_version(uint16_t version) { rules_data_version.store(version, std::memory_order_relaxed); }

}  // namespace db
