// The compact person of the table files: its stream form, the reputations
// derived when its references are resolved, its age and potential band.
#include <algorithm>
#include <cmath>

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/small_records.h"
#include "database/records/team_records.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr uint16_t UNKNOWN_YEAR = 1900;
constexpr uint16_t DATABASE_YEAR_CAP = 2022;
constexpr int32_t DEFAULT_NATION_ID = 765;

bool valid(int32_t value) { return value >= 1 && value <= 200; }
int32_t limit(int32_t value) { return std::clamp(value, 1, 200); }
// A product cut toward zero.
int32_t trunc_times(int32_t value, double factor) { return static_cast<int32_t>(std::trunc(value * factor)); }

// The club of a club's team; none for a national team or no team.
const CLUB* club_of(const DATABASE_RECORD* team_record) {
    const auto* team = dynamic_cast<const TEAM_BASE*>(team_record);
    if (!team || team->is_national()) return nullptr;
    return dynamic_cast<const CLUB*>(team->get_container());
}

// The reputation of a container's first team, when it has one.
bool first_team_reputation(const TEAM_CONTAINER* container, int32_t& reputation) {
    const auto* team = dynamic_cast<const TEAM*>(container ? container->get_first_team() : nullptr);
    if (!team) return false;
    reputation = team->reputation;
    return true;
}

bool read_id(vhcore::INPUT_STREAM& stream, uint16_t version, RECORD_FIELD& field) {
    return read_reference_by_version(stream, version, field);
}

}  // namespace

void BASIC_PERSON::set_defaults() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* nations = database ? database->get_table(RECORD_TYPE_NATION) : nullptr;
    nation.set(nations ? nations->find_by_id(DEFAULT_NATION_ID) : nullptr);
}

bool BASIC_PERSON::read_own_part(vhcore::INPUT_STREAM& stream, uint16_t version) {
    if (vhcore::read_uint8(stream, person_kind) != vhcore::STREAM_STATUS_GOOD) return false;
    if (stores_no_nation(person_kind)) {
        nation = RECORD_FIELD::stored_position(-1);
    } else if (!read_id(stream, version, nation)) {
        return false;
    }
    reputations_scaled = false;
    if (is_short_kind(person_kind)) {
        flags = 0;
        club_team = RECORD_FIELD::stored_position(-1);
        nation_team = RECORD_FIELD::stored_position(-1);
        second_nation = RECORD_FIELD::stored_position(-1);
        world_reputation = current_reputation = home_reputation = 0;
        current_ability = file_current_ability = 0;
        potential_ability = 0;
        year_of_birth = 0;
        club_job = second_job = nation_job = 0;
        caps = 0;
        if (person_kind == PERSON_TYPE_OFFICIAL) {
            vhcore::read_int16(stream, current_reputation);
            vhcore::read_uint16(stream, year_of_birth);
            home_reputation = world_reputation = current_reputation;
        }
        return stream.is_good();
    }
    read_id(stream, version, club_team);
    read_id(stream, version, nation_team);
    read_id(stream, version, second_nation);
    vhcore::read_int32(stream, value);
    vhcore::read_int32(stream, wage);
    vhcore::read_int16(stream, world_reputation);
    vhcore::read_int16(stream, current_reputation);
    vhcore::read_int16(stream, home_reputation);
    int16_t ability = 0;
    vhcore::read_int16(stream, ability);
    set_current_ability(ability);
    vhcore::read_int16(stream, potential_ability);
    vhcore::read_uint16(stream, year_of_birth);
    if (version < WIDE_JOB_DATA_VERSION) {
        uint8_t narrow[3] = {0, 0, 0};
        stream.read(narrow, 3);
        club_job = narrow[0];
        second_job = narrow[1];
        nation_job = narrow[2];
    } else {
        vhcore::read_uint16(stream, club_job);
        vhcore::read_uint16(stream, second_job);
        vhcore::read_uint16(stream, nation_job);
    }
    vhcore::read_uint8(stream, caps);
    vhcore::read_uint8(stream, flags);
    vhcore::read_int8(stream, age);
    return stream.is_good();
}

bool BASIC_PERSON::write_own_part(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, PERSON_TYPE_BASIC);
    vhcore::write_uint8(stream, person_kind);
    if (!stores_no_nation(person_kind)) write_reference_index(stream, nation);
    // Reputations go out on the file's scale, so that a record loaded,
    // saved and loaded again keeps them.
    const auto file_scale = [this](int16_t reputation) {
        return static_cast<int16_t>(reputations_scaled ? reputation / REPUTATION_SCALE : reputation);
    };
    if (is_short_kind(person_kind)) {
        if (person_kind == PERSON_TYPE_OFFICIAL) {
            vhcore::write_int16(stream, file_scale(current_reputation));
            vhcore::write_uint16(stream, year_of_birth);
        }
        return stream.is_good();
    }
    write_reference_index(stream, club_team);
    write_reference_index(stream, nation_team);
    write_reference_index(stream, second_nation);
    vhcore::write_int32(stream, value);
    vhcore::write_int32(stream, wage);
    vhcore::write_int16(stream, file_scale(world_reputation));
    vhcore::write_int16(stream, file_scale(current_reputation));
    vhcore::write_int16(stream, file_scale(home_reputation));
    // The ability as the file gave it, before a resolve lowered it.
    vhcore::write_int16(stream, static_cast<int16_t>(file_current_ability));
    vhcore::write_int16(stream, potential_ability);
    vhcore::write_uint16(stream, year_of_birth);
    vhcore::write_uint16(stream, club_job);
    vhcore::write_uint16(stream, second_job);
    vhcore::write_uint16(stream, nation_job);
    vhcore::write_uint8(stream, caps);
    vhcore::write_uint8(stream, flags);
    return vhcore::write_int8(stream, age) == 0;
}

bool BASIC_PERSON::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    const uint16_t version = arguments.database ? arguments.database->loaded_data_version : CURRENT_DATA_VERSION;
    if (!read_own_part(stream, version)) return false;
    return !arguments.flag || read_person_part(stream, arguments);
}

bool BASIC_PERSON::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    return write_own_part(stream) && write_person_part(stream);
}

void BASIC_PERSON::set_current_ability(int32_t ability) {
    current_ability = static_cast<uint16_t>(ability);
    file_current_ability = current_ability;
}

bool BASIC_PERSON::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    if (club_team.holds_position() && !database.resolve_team_pointer(club_team, status)) return true;
    if (nation_team.holds_position()) database.resolve_team_pointer(nation_team, status);
    if (nation.holds_position()) database.resolve_nation_pointer(nation, status);
    if (second_nation.holds_position()) database.resolve_nation_pointer(second_nation, status);
    // A second pass over resolved records derives nothing again.
    if (reputations_scaled) return true;
    derive_reputations();
    return true;
}

void BASIC_PERSON::derive_reputations() {
    const DATABASE_RECORD* team = club_team.get();
    const bool with_team = team != nullptr;
    const DATABASE_RECORD* own_nation = nation.get();
    const CLUB* club = club_of(team);
    int32_t cr = current_reputation;
    int32_t hr = home_reputation;
    int32_t wr = world_reputation;
    int32_t ca = static_cast<int16_t>(current_ability);
    const int32_t pa = potential_ability;

    if (!valid(cr)) {
        const auto* team_base = dynamic_cast<const TEAM_BASE*>(team);
        if (valid(hr) && team_base && team_base->get_nation() == own_nation) {
            cr = hr;
        } else if (valid(wr)) {
            cr = wr < 180 ? wr : 170;
        } else if (pa <= -8 && ca >= 101) {
            cr = 80;
        } else {
            cr = valid(ca) ? (ca > 75 ? ca - 25 : 12) : 30;
        }
        if (!with_team) cr = trunc_times(cr, 0.4);
        cr = limit(cr);
    }
    if (!valid(hr)) {
        int32_t h = cr >= 10 && cr <= 190 ? cr : (cr >= 191 ? 185 : 3);
        if (!with_team) h = trunc_times(h, 0.4);
        hr = limit(h);
    }
    if (!valid(wr)) {
        int32_t bonus = 0;
        if (caps != 0 && ca > 80) {
            int32_t factor = 1;
            if (const auto* nation_record = dynamic_cast<const NATION*>(own_nation)) {
                int32_t reputation = 1500;
                first_team_reputation(nation_record, reputation);
                factor = reputation >= -499 && reputation <= 499 ? 1 : reputation / 500;
            }
            const int32_t g = caps >= 76 ? 30 : caps >= 51 ? 25 : caps >= 16 ? 20 : caps == 1 ? 5 : caps + 5;
            int32_t v = trunc_times(factor * g, 0.75);
            if (v > 20) v = static_cast<int32_t>(std::trunc((v - 20) * 0.1 + 20));
            bonus = std::clamp(v, 2, 50);
        }
        int32_t w = hr >= 136 ? trunc_times(hr, 0.4) : hr >= 111 ? trunc_times(hr, 0.35) : hr >= 86 ? trunc_times(hr, 0.25) : 2;
        if (!with_team && bonus < 20) w = trunc_times(w, 0.4);
        int32_t t = 1;
        if (cr > 49 || hr > 49) {
            t = w;
            if (club) {
                int32_t reputation = 0;
                if (first_team_reputation(club, reputation)) {
                    if (reputation < 7750 && w >= 16 && caps <= 1) {
                        t = 1;
                        if (reputation >= 3750)
                            t = static_cast<int32_t>(std::trunc((w - 15) * (reputation < 5750 ? 0.25 : 0.5) + 15));
                    }
                } else {
                    t = caps >= 2 || w < 16 ? w : 1;
                }
            }
        }
        int32_t s = t + bonus;
        if (ca > 140 && s < trunc_times(ca, 0.55)) s += trunc_times(ca - s, 0.25);
        wr = limit(std::min({s, cr, hr}));
    }
    if (!(club && club->nation != own_nation)) hr = cr;
    if (!with_team && person_kind != PERSON_TYPE_OFFICIAL) {
        ca = limit(ca - 5);
        current_ability = static_cast<uint16_t>(ca);
        if (ca < 150) {
            cr = std::min(cr, ca);
            hr = std::min(hr, ca);
            if (wr > std::max(cr, hr)) wr = std::max(cr, hr);
        }
    }
    current_reputation = static_cast<int16_t>(cr * REPUTATION_SCALE);
    home_reputation = static_cast<int16_t>(hr * REPUTATION_SCALE);
    world_reputation = static_cast<int16_t>(wr * REPUTATION_SCALE);
    reputations_scaled = true;
}

uint8_t BASIC_PERSON::get_age(const cvdate::VH_DATE& date) const {
    if (year_of_birth == UNKNOWN_YEAR) return 0;
    uint16_t year = date.get_year();
    if (date.is_unset()) {
        const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
        year = database ? database->get_current_date().get_year() : UNKNOWN_YEAR;
    }
    return static_cast<uint8_t>(year - year_of_birth);
}

int8_t BASIC_PERSON::get_potential_band() const {
    if (!is_player()) return 0;
    if (potential_ability < 0) return static_cast<int8_t>(potential_ability);
    if (potential_ability <= 100) return 0;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    const uint16_t year =
        std::min<uint16_t>(database ? database->get_current_date().get_year() : UNKNOWN_YEAR, DATABASE_YEAR_CAP);
    const int32_t c = std::max((static_cast<int32_t>(year) - static_cast<int32_t>(year_of_birth)) * 5 - 100, 0);
    const int32_t d = std::max<int32_t>(potential_ability - c, static_cast<int16_t>(current_ability));
    int8_t code = d >= 181 ? -10 : d >= 161 ? -9 : d >= 141 ? -8 : d >= 121 ? -7 : d >= 101 ? -6 : d >= 81 ? -5 : 1;
    const auto* nation_record = dynamic_cast<const NATION*>(nation.get());
    const auto* continent = nation_record ? dynamic_cast<const CONTINENT*>(nation_record->continent) : nullptr;
    if (continent && continent->flags != 0 && continent->unique_id != 3 && continent->unique_id != 4) --code;
    return code;
}

}  // namespace db
