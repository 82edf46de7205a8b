#include "database/services/match_translatables.h"

#include <array>
#include <atomic>

#include "database/records/record_classes.h"
#include "database/records/record_names.h"

namespace db {

namespace {

using vhtranslation::TRANSLATABLE_REFERENCE;

std::array<std::atomic<FORMATTER_FAMILY_REGISTRATION>, static_cast<size_t>(FORMATTER_FAMILY::COUNT)> families{};

}  // namespace

const vhcore::SYMBOL& STAGE_NAME_TRANSLATABLE::get_type() const {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("stage_name");
    return type;
}

const vhcore::SYMBOL& COMP_TRANSLATABLE::get_type() const {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("comp");
    return type;
}

const vhcore::SYMBOL& STADIUM_TRANSLATABLE::get_type() const {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("stadium");
    return type;
}

const vhcore::SYMBOL& FIXTURE_NAME_TRANSLATABLE::get_type() const {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("fixture_name");
    return type;
}

void install_formatter_family(FORMATTER_FAMILY family, FORMATTER_FAMILY_REGISTRATION registration) {
    const auto index = static_cast<size_t>(family);
    if (index < families.size()) families[index].store(registration, std::memory_order_release);
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_team_translatable(vhmatchshared::TEAM_HANDLE team) {
    return TRANSLATABLE_REFERENCE(new TEAM_TRANSLATABLE(record_of(team)));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_stage_name_translatable(
    vhmatchshared::STAGE_NAME_HANDLE stage_name) {
    return TRANSLATABLE_REFERENCE(new STAGE_NAME_TRANSLATABLE(record_of(stage_name)));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_comp_translatable(vhmatchshared::COMP_HANDLE comp) {
    return TRANSLATABLE_REFERENCE(new COMP_TRANSLATABLE(record_of(comp)));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_injury_translatable(vhmatchshared::INJURY_HANDLE injury) {
    return record_to_translatable(record_of(injury));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_stadium_translatable(const vhmatch::MATCH_STADIUM* stadium) {
    const STADIUM* record = stadium ? record_of(stadium->stadium) : nullptr;
    const uint8_t flag = record && (record->flag_word & STADIUM::TEXT_FLAG) ? 1 : 0;
    return TRANSLATABLE_REFERENCE(new STADIUM_TRANSLATABLE(record, flag));
}

void MATCH_TRANSLATABLE_HELPER::register_formatters() {
    for (const auto& family : families) {
        if (const FORMATTER_FAMILY_REGISTRATION registration = family.load(std::memory_order_acquire))
            registration();
    }
}

}  // namespace db
