#include "database/services/match_translatables.h"

#include <array>
#include <atomic>

#include "database/records/record_classes.h"
#include "database/records/record_names.h"

namespace vhmatch {

namespace {

using vhtranslation::TRANSLATABLE_REFERENCE;

std::mutex helper_mutex;
std::unique_ptr<TRANSLATABLE_HELPER> current_helper;

TRANSLATABLE_REFERENCE stand_in() { return TRANSLATABLE_REFERENCE(new db::DUMMY_TRANSLATABLE()); }

}  // namespace

const vhcore::SYMBOL& MATCH_TEAM_TRANSLATABLE::get_type() const {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern("team");
    return type;
}

TRANSLATABLE_HELPER::~TRANSLATABLE_HELPER() = default;

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_team_translatable(const db::TEAM_BASE* team) const {
    return TRANSLATABLE_REFERENCE(new MATCH_TEAM_TRANSLATABLE(team, nullptr, 1, 0));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_stage_name_translatable(const db::STAGE_NAME*) const {
    return stand_in();
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_comp_translatable(const db::COMP*) const { return stand_in(); }

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_injury_translatable(const db::INJURY*) const { return stand_in(); }

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_stadium_translatable(const MATCH_STADIUM*) const {
    return stand_in();
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_team_base_translatable(const db::TEAM_BASE* team) const {
    return TRANSLATABLE_REFERENCE(new MATCH_TEAM_TRANSLATABLE(team, nullptr, 1, 0));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_person_translatable(const db::PERSON* person) const {
    return db::record_to_translatable(person);
}

void TRANSLATABLE_HELPER::ensure_formatters_registered() {
    std::call_once(formatters_registered_, [this] { register_formatters(); });
}

TRANSLATABLE_HELPER& get_translatable_helper() {
    std::lock_guard<std::mutex> lock(helper_mutex);
    if (!current_helper) current_helper = std::make_unique<TRANSLATABLE_HELPER>();
    return *current_helper;
}

void install_translatable_helper(std::unique_ptr<TRANSLATABLE_HELPER> helper) {
    std::unique_ptr<TRANSLATABLE_HELPER> previous;
    {
        std::lock_guard<std::mutex> lock(helper_mutex);
        previous = std::move(current_helper);
        current_helper = std::move(helper);
    }
}

TRANSLATABLE_REFERENCE get_team_translatable(const db::TEAM_BASE* team) {
    if (!team) return stand_in();
    TRANSLATABLE_HELPER& helper = get_translatable_helper();
    helper.ensure_formatters_registered();
    return helper.make_team_translatable(team);
}

}  // namespace vhmatch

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

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_team_translatable(const TEAM_BASE* team) const {
    return TRANSLATABLE_REFERENCE(new TEAM_TRANSLATABLE(team, nullptr, 1, 0));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_stage_name_translatable(const STAGE_NAME* record) const {
    return TRANSLATABLE_REFERENCE(new STAGE_NAME_TRANSLATABLE(record));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_comp_translatable(const COMP* record) const {
    return TRANSLATABLE_REFERENCE(new COMP_TRANSLATABLE(record));
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_injury_translatable(const INJURY* record) const {
    return record_to_translatable(record);
}

TRANSLATABLE_REFERENCE MATCH_TRANSLATABLE_HELPER::make_stadium_translatable(
    const vhmatch::MATCH_STADIUM* stadium) const {
    const STADIUM* record = stadium ? stadium->stadium : nullptr;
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
