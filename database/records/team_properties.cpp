// The properties a team answers and stores itself; every other code goes to
// the team base.
#include "database/host/database_host.h"
#include "database/records/change_hook.h"
#include "database/records/comp_records.h"
#include "database/records/context_values.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/record_classes.h"
#include "database/records/small_records.h"
#include "database/records/team_person_queries.h"
#include "database/records/start_data_records.h"
#include "database/records/team_records.h"
#include "database/records/team_unit.h"
#include "generic/object/typed_traits.h"

namespace db {

using vhcore::RECORD;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

// 11 to 20 from a reputation.
int32_t reputation_band(int32_t reputation) {
    const auto band = static_cast<int32_t>(reputation * 0.0011 + 10);
    return std::clamp(band, 11, 20);
}

void band_record(int32_t value, int32_t sort_order, TYPED_VALUE& out) {
    RECORD record;
    record.add(code("valu"), TYPED_VALUE(value));
    record.add(code("srto"), TYPED_VALUE(sort_order));
    out = TYPED_VALUE(std::move(record));
}

void person_value(const PERSON* person, TYPED_VALUE& out) {
    PERSON_LINK link;
    link.record = const_cast<PERSON*>(person);
    link.index = person ? person->table_index : -1;
    set_person_value(link, out);
}

DATABASE_TABLE_BASE* table_of(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(static_cast<uint32_t>(type)) : nullptr;
}

COMP* comp_from_value(const TYPED_VALUE& value) {
    const RECORD_KEY key = typed_value_get_record_key(value, code("comp"));
    DATABASE_TABLE_BASE* comps = table_of(RECORD_TYPE_COMP);
    if (!comps || key.unique_id < 0) return nullptr;
    return dynamic_cast<COMP*>(comps->find_by_key(key));
}

PERSON* person_from_value(const TYPED_VALUE& value) {
    PERSON_LINK link;
    get_person_from_value(value, link);
    if (link.record) return dynamic_cast<PERSON*>(link.record);
    DATABASE_TABLE_BASE* persons = table_of(RECORD_TYPE_PERSON);
    if (!persons || link.index < 0 || static_cast<uint64_t>(link.index) >= persons->get_count()) return nullptr;
    return dynamic_cast<PERSON*>(persons->get_record(link.index));
}

PACKED_REFERENCE_FIELD<COMP> TEAM::* comp_link(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("Tdvi"): return &TEAM::division;
        case code("Tldi"): return &TEAM::last_division;
        case code("Tndi"): return &TEAM::next_division;
        case code("Todo"): return &TEAM::other_division;
        case code("Tnod"): return &TEAM::next_other_division;
        default: return nullptr;
    }
}

uint8_t TEAM::* position_field(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("Tlps"): return &TEAM::last_position;
        case code("Tlpn"): return &TEAM::last_position_next;
        case code("Tlpo"): return &TEAM::last_position_other;
        case code("Tolp"): return &TEAM::other_last_position;
        default: return nullptr;
    }
}

// Writes the in-game block cannot take yet wait in the team table.
void defer_in_game_change(const TEAM& team, FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    DATABASE_TABLE_BASE* teams = table_of(RECORD_TYPE_TEAM);
    if (!teams) return;
    RECORD change;
    change.add(code("dtty"), TYPED_VALUE(RECORD_TYPE_TEAM));
    change.add(code("duni"), TYPED_VALUE(team.unique_id));
    change.add(code("prty"), TYPED_VALUE(static_cast<unsigned>(property)));
    change.add(code("nwvl"), value);
    teams->add_deferred_change(change);
}

}  // namespace

bool TEAM::get_property(FOUR_CHAR_CODE property, TYPED_VALUE& out) const {
    const TEAM_CONTAINER* owner = get_container();
    const bool club_team = container_kind == 0;
    const CLUB* club = club_team ? get_club() : nullptr;
    switch (property) {
        case code("BigW"):
        case code("HtFp"):
        case code("HtFr"):
        case code("TcHc"):
        case code("TcMh"):
        case code("Tcec"):
        case code("TcmH"):
        case code("tcRT"):
            return owner && owner->get_property(property, out);
        case code("Cmag"):
        case code("Cnag"):
            return TEAM_BASE::get_property(property, out);
        case code("ChpM"):
        case code("CmpM"):
        case code("Nafy"):
        case code("Nfay"):
        case code("Nfdy"):
            return false;
        case code("NrgR"):
            if (!club_team) break;
            if (club && club->nation) return club->nation->get_property(property, out);
            return true;
        case code("Sltt"): {
            TYPED_LIST types;
            if (owner) {
                const auto position = std::find(owner->teams.begin(), owner->teams.end(), this);
                if (position != owner->teams.end())
                    for (auto next = position + 1; next != owner->teams.end(); ++next)
                        if (*next) types.push_back_moved(TYPED_VALUE(static_cast<int>((*next)->team_type)));
            }
            out = TYPED_VALUE(std::move(types));
            return true;
        }
        case code("TDgM"):
        case code("GASd"):
        case code("GACd"):
        case code("GTdt"):
        case code("TFad"):
        case code("TFfd"):
            // The match analyses are not kept yet: no value.
            out = TYPED_VALUE();
            return true;
        case code("Tchl"): {
            TYPED_LIST entries;
            if (DATABASE_TABLE_BASE* history = table_of(RECORD_TYPE_STARTING_TEAM_CUP_HISTORY)) {
                for (uint64_t index = 0; index < history->get_count(); ++index) {
                    const auto* entry =
                        dynamic_cast<const STARTING_TEAM_CUP_HISTORY*>(history->get_record(static_cast<int32_t>(index)));
                    if (entry && entry->team.get() == this) entries.push_back_moved(get_cup_history_values(*entry));
                }
            }
            out = TYPED_VALUE(std::move(entries));
            return true;
        }
        case code("TMLS"):
            out = TYPED_VALUE(is_in_comp_40(false));
            return true;
        case code("TMnR"):
            // The caretaker queries of the container come with the staff
            // records; until then only the stored manager answers.
            record_to_typed_value(manager.get(), out);
            return true;
        case code("TfMR"): {
            const auto* first = owner ? dynamic_cast<const TEAM*>(owner->get_first_team()) : this;
            record_to_typed_value(first ? first->manager.get() : nullptr, out);
            return true;
        }
        case code("Ttsl"):
            record_to_typed_value(get_manager(), out);
            return true;
        case code("Tcap"):
            person_value(captain.get(), out);
            return true;
        case code("Tvcp"):
            person_value(vice_captain.get(), out);
            return true;
        case code("Tmni"):
            person_value(manager.get(), out);
            return true;
        case code("Tdvi"):
        case code("Tldi"):
        case code("Tndi"):
        case code("Todo"):
        case code("Tnod"):
            set_comp_value((this->*comp_link(property)).get(), out);
            return true;
        case code("Tmtd"): {
            if (!club_team) return true;
            const auto* first = club ? dynamic_cast<const TEAM*>(club->get_first_team()) : nullptr;
            set_comp_value(first ? first->division.get() : nullptr, out);
            return true;
        }
        case code("Tlps"):
        case code("Tlpn"):
        case code("Tlpo"):
        case code("Tolp"):
            out = TYPED_VALUE(static_cast<int>(static_cast<int8_t>(this->*position_field(property))));
            return true;
        case code("Trep"):
            out = TYPED_VALUE(static_cast<int>(reputation));
            return true;
        case code("Tpvr"):
            out = TYPED_VALUE(static_cast<int>(in_game_data ? in_game_data->reference_reputation : reputation));
            return true;
        case code("Trpc"): {
            const int32_t reference = in_game_data ? in_game_data->reference_reputation : reputation;
            RECORD record;
            record.add(code("valu"), TYPED_VALUE(get_nation() ? reputation - reference : 0));
            record.add(code("text"), TYPED_VALUE(vhcore::STRING()));
            out = TYPED_VALUE(std::move(record));
            return true;
        }
        case code("Trst"):
            band_record(reputation_band(reputation), (10000 - reputation) / 10, out);
            return true;
        case code("Tprs"): {
            const int32_t reference = in_game_data ? in_game_data->reference_reputation : reputation;
            if (!get_nation())
                band_record(-1, 10000, out);
            else
                band_record(reputation_band(reference), (10000 - reference) / 10, out);
            return true;
        }
        case code("Tsti"):
            set_stadium_value(stadium.get(), out);
            return true;
        case code("Tcrf"):
            record_to_typed_value(owner, out);
            return true;
        case code("Thnf"):
            // Only the human-manager service answers; without one there is
            // no answer for a human manager.
            if (get_context_hhum_person()) return false;
            out = TYPED_VALUE();
            return true;
        case code("Tbto"):
            return false;
        case code("Twhm"):
        case code("Tmhm"): {
            const uint8_t day = !in_game_data ? 0 : property == code("Twhm") ? in_game_data->twhm : in_game_data->tmhm;
            if (day == 0)
                out = TYPED_VALUE();
            else
                out = TYPED_VALUE(static_cast<int>(day));
            return true;
        }
        case code("disa"):
            out = TYPED_VALUE((status_flags & STATUS_DISABLED) != 0);
            return true;
        case code("ddpr"): {
            TYPED_LIST codes;
            const auto add = [&codes](const char (&text)[5]) {
                codes.push_back_moved(TYPED_VALUE(static_cast<unsigned>(code(text))));
            };
            if (club_team) {
                add("TdvS");
                add("Tpos");
                add("Tlgs");
                add("Tlgc");
                add("Tfrm");
                if (team_type == TEAM_TYPE_FIRST) add("Tava");
            } else if (team_type == 9 || team_type == 43) {
                add("TdvS");
                add("Tsgs");
                add("Tsgc");
            } else {
                return owner && owner->get_property(property, out);
            }
            out = TYPED_VALUE(std::move(codes));
            return true;
        }
        case code("ttYc"): {
            if (!club) {
                out = TYPED_VALUE(255);
                return true;
            }
            const CLUB* parent = club->get_parent_club();
            out = TYPED_VALUE(static_cast<int>(get_type_seen_from_club(parent ? parent : club)));
            return true;
        }
        default:
            break;
    }
    return TEAM_BASE::get_property(property, out);
}

bool TEAM::apply_team_property_change(const TYPED_VALUE& person_value, uint16_t job_code, const RECORD_KEY& team_key) {
    const PERSON* person = person_from_value(person_value);
    if (!person) return false;
    RECORD change;
    if (!person_queries().build_job_change(!is_national(), get_record_key_of(person), team_key, job_code, change))
        return false;
    return apply_change_from_record(change);
}

bool TEAM::set_property(FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    const bool club_team = container_kind == 0;
    switch (property) {
        case code("Tcap"):
        case code("Tvcp"): {
            PERSON* person = person_from_value(value);
            if (!person) return false;
            if (engine_host().is_in_game_mode()) person = person_queries().get_current_player_object(*person);
            (property == code("Tcap") ? captain : vice_captain) = person;
            return true;
        }
        case code("Tmni"): {
            const RECORD_KEY team_key{unique_id, random_id != 0 ? random_id : unique_id};
            if (person_from_value(value)) return apply_team_property_change(value, 16, team_key);
            PERSON* current = manager.get();
            if (!current) return false;
            TYPED_VALUE current_value;
            person_value(current, current_value);
            if (engine_host().is_in_game_mode())
                return apply_team_property_change(current_value, person_queries().get_present_job(*current, is_national()),
                                                  NO_RECORD_KEY);
            return apply_team_property_change(current_value, 2, team_key);
        }
        case code("Tdvi"): {
            COMP* comp = comp_from_value(value);
            division = comp;
            const CLUB* club = club_team ? get_club() : nullptr;
            const DATABASE_RECORD* nation = comp ? comp->nation : nullptr;
            if (nation && club && club->unique_id == unique_id) {
                RECORD change;
                change.add(code("dtty"), TYPED_VALUE(3));
                change.add(code("duni"), TYPED_VALUE(club->unique_id));
                change.add(code("prty"), TYPED_VALUE(static_cast<unsigned>(code("Cnti"))));
                change.add(code("nwvl"), TYPED_VALUE(nation->unique_id));
                change.add(code("ISCF"), TYPED_VALUE(true));
                apply_change_from_record(change);
            }
            return true;
        }
        case code("Tldi"):
        case code("Tndi"):
        case code("Todo"):
        case code("Tnod"):
            this->*comp_link(property) = comp_from_value(value);
            return true;
        case code("Tlps"):
        case code("Tlpn"):
        case code("Tlpo"):
        case code("Tolp"):
            this->*position_field(property) = static_cast<uint8_t>(value.get_int());
            return true;
        case code("Trep"):
            reputation = static_cast<int16_t>(value.get_int());
            return true;
        case code("Tpvr"):
        case code("Twhm"):
        case code("Tmhm"):
            if (!in_game_data) {
                defer_in_game_change(*this, property, value);
                return true;
            }
            if (property == code("Tpvr"))
                in_game_data->reference_reputation = static_cast<int16_t>(value.get_int());
            else
                (property == code("Twhm") ? in_game_data->twhm : in_game_data->tmhm) =
                    static_cast<uint8_t>(value.get_int());
            return true;
        case code("Tsti"): {
            STADIUM* found = nullptr;
            get_stadium_from_value(found, value);
            stadium = found;
            if (found && (found->flag_word & 0x04)) found->flag_word = static_cast<uint16_t>(found->flag_word & ~0x0C);
            return true;
        }
        default:
            break;
    }
    return TEAM_BASE::set_property(property, value);
}

}  // namespace db
