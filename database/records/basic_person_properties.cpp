// The property codes a basic person answers, the bundle 'BSPD' that carries
// its summary fields at once, and the change log of its edits.
#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/team_records.h"
#include "generic/dates/game/date_value.h"
#include "generic/object/property_record.h"

namespace db {

namespace {

using vhcore::TYPED_VALUE;

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

constexpr FOUR_CHAR_CODE TEAM_KEY = code("Ttea");
constexpr FOUR_CHAR_CODE NATION_KEY = code("Nnat");
constexpr int32_t SCALE = BASIC_PERSON::REPUTATION_SCALE;
constexpr int32_t HELD_REPUTATION_LIMIT = 10000;
// The agent's scouting levels kept in the world reputation.
constexpr std::array<int16_t, 3> AGENT_LEVEL_REPUTATIONS{4250, 6250, 7750};
constexpr int16_t AGENT_NO_LEVEL_REPUTATION = 2125;
// Bit 3 of the flags: the last club team given by code was not found.
constexpr uint8_t FLAG_TEAM_NOT_FOUND = 0x08;

// Set while a bundle applies its entries: they are logged as one change.
thread_local bool applying_bundle = false;

class BUNDLE_GUARD {
public:
    BUNDLE_GUARD() : previous_(applying_bundle) { applying_bundle = true; }
    ~BUNDLE_GUARD() { applying_bundle = previous_; }
    BUNDLE_GUARD(const BUNDLE_GUARD&) = delete;
    BUNDLE_GUARD& operator=(const BUNDLE_GUARD&) = delete;

private:
    bool previous_;
};

DATABASE_TABLE_BASE* table_of(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(static_cast<uint32_t>(type)) : nullptr;
}

DATABASE_RECORD* find_in(int32_t type, const TYPED_VALUE& value, FOUR_CHAR_CODE key) {
    DATABASE_TABLE_BASE* table = table_of(type);
    return table ? table->find_by_key(typed_value_get_record_key(value, key)) : nullptr;
}

const NATION* nation_of_team(const DATABASE_RECORD* record) {
    const auto* team = dynamic_cast<const TEAM_BASE*>(record);
    return team ? team->get_nation() : nullptr;
}

int16_t held_reputation(int64_t file_value) {
    return static_cast<int16_t>(std::clamp<int64_t>(file_value * SCALE, 0, HELD_REPUTATION_LIMIT));
}

// A record value whose team entry is rewritten to the found team's key.
TYPED_VALUE with_team_key(const TYPED_VALUE& value, const DATABASE_RECORD* team) {
    vhcore::RECORD record = value.get_record();
    TYPED_VALUE key;
    if (team) typed_value_set_record_key(get_record_key_of(team), TEAM_KEY, key);
    record.set_moved(TEAM_KEY, team ? TYPED_VALUE(key.get_record().get(TEAM_KEY)) : TYPED_VALUE());
    return TYPED_VALUE(std::move(record));
}

bool answer_key(const RECORD_FIELD& field, FOUR_CHAR_CODE key, TYPED_VALUE& out) {
    const DATABASE_RECORD* record = field.get();
    if (!record) return false;
    return typed_value_set_record_key(get_record_key_of(record), key, out);
}

bool is_passed_on(FOUR_CHAR_CODE property) {
    static constexpr std::array<FOUR_CHAR_CODE, 28> PASSED{
        code("PFcl"), code("PFcs"), code("PFdt"), code("PFed"), code("PFjo"), code("PFtf"), code("PFwa"),
        code("PLAC"), code("PLAS"), code("PLAT"), code("PLNG"), code("PLbr"), code("PLcl"), code("PLcm"),
        code("PLcr"), code("PLct"), code("PLed"), code("PLfb"), code("PLfl"), code("PLic"), code("PLmc"),
        code("PLmf"), code("PLob"), code("PLoc"), code("PLsd"), code("PLsn"), code("PLwc"), code("Pfbb")};
    return std::find(PASSED.begin(), PASSED.end(), property) != PASSED.end();
}

}  // namespace

const std::array<FOUR_CHAR_CODE, 15>& BASIC_PERSON::bundle_codes() {
    static constexpr std::array<FOUR_CHAR_CODE, 15> CODES{code("Pcti"), code("PCJO"), code("PSJO"), code("Pnai"),
                                                          code("Ascp"), code("Pnti"), code("PCAB"), code("PPAB"),
                                                          code("PCRP"), code("PHRP"), code("PWRP"), code("Pdob"),
                                                          code("Piap"), code("Ptyp"), code("BOCI")};
    return CODES;
}

bool BASIC_PERSON::get_copyable_property_codes(vhcore::TYPED_LIST& out) const {
    out.push_back_moved(TYPED_VALUE(static_cast<unsigned>(code("BSPD"))));
    return true;
}

bool BASIC_PERSON::get_property(FOUR_CHAR_CODE property, TYPED_VALUE& out) const {
    const auto answer = [&out](TYPED_VALUE value) {
        out = std::move(value);
        return true;
    };
    const auto unsigned_or_fail = [&answer](uint16_t value) { return value != 0 && answer(TYPED_VALUE(unsigned{value})); };
    switch (property) {
        case code("duni"): return answer(TYPED_VALUE(unique_id));
        case code("BOCI"): return answer(TYPED_VALUE(table_index));
        case code("Ptyp"): return answer(TYPED_VALUE(static_cast<int>(person_kind)));
        case code("Pcti"): return answer_key(club_team, TEAM_KEY, out);
        case code("Pnai"): return answer_key(nation_team, TEAM_KEY, out);
        case code("Pnti"): return answer_key(nation, NATION_KEY, out);
        case code("PCJO"): return unsigned_or_fail(club_job);
        case code("PSJO"): return unsigned_or_fail(second_job);
        case code("PNJO"): return unsigned_or_fail(nation_job);
        case code("Pdva"): return answer(TYPED_VALUE(value));
        case code("Pcww"): return answer(wage > 0 ? TYPED_VALUE(wage) : TYPED_VALUE());
        case code("PCAB"):
        case code("Ncra"): return answer(TYPED_VALUE(static_cast<int>(static_cast<int16_t>(current_ability))));
        case code("PPAB"):
        case code("Npta"): return answer(TYPED_VALUE(static_cast<int>(potential_ability)));
        case code("PCRP"): return answer(TYPED_VALUE(current_reputation / SCALE));
        case code("PHRP"): return answer(TYPED_VALUE(home_reputation / SCALE));
        case code("PWRP"): return answer(TYPED_VALUE(world_reputation / SCALE));
        case code("Ncrr"): return answer(TYPED_VALUE(static_cast<int>(current_reputation)));
        case code("Nhmr"): return answer(TYPED_VALUE(static_cast<int>(home_reputation)));
        case code("Nwrr"): return answer(TYPED_VALUE(static_cast<int>(world_reputation)));
        case code("Ascp"): {
            if (person_kind != PERSON_TYPE_AGENT) return false;
            const auto found = std::find(AGENT_LEVEL_REPUTATIONS.begin(), AGENT_LEVEL_REPUTATIONS.end(), world_reputation);
            return answer(TYPED_VALUE(found == AGENT_LEVEL_REPUTATIONS.end()
                                          ? 0
                                          : static_cast<int>(found - AGENT_LEVEL_REPUTATIONS.begin()) + 1));
        }
        case code("Pdob"):
            return answer(cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(cvdate::VH_DATE::from_parts(1, year_of_birth)));
        case code("PLag"): return answer(TYPED_VALUE(static_cast<int>(age)));
        case code("Piap"): return answer(TYPED_VALUE(unsigned{caps}));
        case code("repu"): return answer(TYPED_VALUE(static_cast<int>(priority)));
        case code("BSPD"): {
            vhcore::TYPED_LIST codes;
            for (const FOUR_CHAR_CODE bundled : bundle_codes()) codes.push_back_moved(TYPED_VALUE(static_cast<unsigned>(bundled)));
            vhcore::RECORD bundle;
            get_properties(bundle, codes);
            return answer(TYPED_VALUE(std::move(bundle)));
        }
        case code("pbsn"):
        case code("pnat"):
        case code("prdv"): return answer(TYPED_VALUE(true));
        case code("pcii"):
            return answer(TYPED_VALUE(is_player() && caps > 0 &&
                                      static_cast<int32_t>(year_of_birth) > get_current_kit_year() - 35));
        case code("pcrc"):
        case code("pcrn"):
        case code("pnrc"):
        case code("pnrn"): {
            const NATION* team_nation = nation_of_team(club_team.get());
            const int32_t above = property == code("pcrc") || property == code("pcrn") ? 6000 : 4500;
            return answer(TYPED_VALUE(team_nation && team_nation->continent && current_reputation > above));
        }
        case code("picc"):
            // The per-team counts are the teams' owner's; none are kept yet.
            return answer(TYPED_VALUE(false));
        case code("ptcn"): {
            const auto* team = dynamic_cast<const TEAM*>(club_team.get());
            const NATION* team_nation = nation_of_team(team);
            return answer(TYPED_VALUE(team && team_nation && team_nation->get_first_team() && team->reputation > 0));
        }
        case code("ptdn"): {
            const auto* team = dynamic_cast<const TEAM*>(club_team.get());
            const COMP* division = team && team->get_container() ? team->get_division() : nullptr;
            return answer(TYPED_VALUE(division && division->level == 0 && nation_of_team(team)));
        }
        default: return false;
    }
}

bool BASIC_PERSON::set_property(FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    if (is_passed_on(property)) return DATABASE_RECORD::set_property(property, value);
    TYPED_VALUE logged = value;
    bool log = true;
    switch (property) {
        case code("Ptyp"): person_kind = static_cast<uint8_t>(value.get_int()); break;
        case code("PCAB"):
        case code("Ncra"): set_current_ability(static_cast<int32_t>(value.get_int())); break;
        case code("PPAB"):
        case code("Npta"): potential_ability = static_cast<int16_t>(value.get_int()); break;
        case code("PCRP"):
        case code("Ncrr"): current_reputation = held_reputation(value.get_int()); break;
        case code("PHRP"):
        case code("Nhmr"): home_reputation = held_reputation(value.get_int()); break;
        case code("PWRP"):
        case code("Nwrr"): world_reputation = held_reputation(value.get_int()); break;
        case code("Ascp"): {
            const int64_t level = value.get_int();
            world_reputation = level >= 1 && level <= 3 ? AGENT_LEVEL_REPUTATIONS[static_cast<size_t>(level - 1)]
                                                        : AGENT_NO_LEVEL_REPUTATION;
            break;
        }
        case code("BPmj"): log = false; [[fallthrough]];
        case code("PCJO"): club_job = static_cast<uint16_t>(value.get_unsigned()); break;
        case code("PSJO"): second_job = static_cast<uint16_t>(value.get_unsigned()); break;
        case code("PNJO"): nation_job = static_cast<uint16_t>(value.get_unsigned()); break;
        case code("Piap"): caps = static_cast<uint8_t>(value.get_unsigned()); break;
        case code("Pdob"): year_of_birth = cvdate::VH_DATE::from_typed_value(value).get_year(); break;
        case code("BOCI"):
            original_index = static_cast<int32_t>(value.get_int());
            log = false;
            break;
        case code("Pnti"): nation.set(find_in(RECORD_TYPE_NATION, value, NATION_KEY)); break;
        case code("Pnai"): {
            const auto* named = dynamic_cast<const NATION*>(find_in(RECORD_TYPE_NATION, value, NATION_KEY));
            TEAM_BASE* first = named ? named->get_first_team() : nullptr;
            nation_team.set(first);
            if (!nation.get() && first) nation.set(first->get_nation());
            break;
        }
        case code("BPjo"): log = false; [[fallthrough]];
        case code("Pcti"): {
            DATABASE_RECORD* team = find_in(RECORD_TYPE_TEAM, value, TEAM_KEY);
            logged = with_team_key(value, team);
            if (team) {
                club_team.set(team);
                flags &= static_cast<uint8_t>(~FLAG_TEAM_NOT_FOUND);
                if (!nation.get()) nation.set(const_cast<NATION*>(nation_of_team(team)));
            } else if (club_team.get()) {
                flags |= FLAG_TEAM_NOT_FOUND;
            }
            break;
        }
        case code("Ptaj"):
        case code("Pnaj"): {
            const vhcore::RECORD& given = value.get_record();
            DATABASE_RECORD* team = given.has(TEAM_KEY) ? find_in(RECORD_TYPE_TEAM, given.get(TEAM_KEY), TEAM_KEY) : nullptr;
            const auto entry = [&given](const char (&text)[5]) {
                return given.has(code(text)) ? static_cast<uint16_t>(given.get(code(text)).get_unsigned()) : uint16_t{0};
            };
            if (property == code("Ptaj")) {
                club_team.set(team);
                if (team) {
                    club_job = entry("Pjle");
                    second_job = entry("Psjo");
                }
            } else {
                nation_team.set(team);
                if (team) nation_job = entry("Pjle");
            }
            logged = with_team_key(value, team);
            break;
        }
        case code("BSPD"): {
            {
                const BUNDLE_GUARD guard;
                set_properties(value.get_record());
            }
            log = false;
            break;
        }
        case code("DELE"): edit_flags = EDIT_DELETED; break;
        case code("COPY"): DATABASE_RECORD::set_property(property, value); break;
        default:
            // Nothing of the record changes; the caller learns it.
            return false;
    }
    if (log && !applying_bundle) host().log_record_change(property, logged);
    return true;
}

}  // namespace db
