// The common part of every team: types and ages, keys, kit owner, names,
// properties and the base stream.
#include <algorithm>
#include <string>

#include "database/host/database_host.h"
#include "database/match_shared/match_translatables.h"
#include "database/records/comp_records.h"
#include "database/records/context_values.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/record_resolution.h"
#include "database/records/team_records.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/translation_manager.h"

namespace db {

using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

// The team that takes the nation of the same id as its container wherever
// a property names a national team's container.
constexpr int32_t SPECIAL_NATIONAL_TEAM_ID = 145174;
// Clubs of this nation are declined in their short form.
constexpr int32_t SHORT_FORM_NATION_ID = 788;

constexpr uint8_t ANY_KIT = 255;

DATABASE_TABLE_BASE* current_table(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(static_cast<uint32_t>(type)) : nullptr;
}

// The container, or for the special team the nation of its id.
TEAM_CONTAINER* naming_container(const TEAM_BASE& team) {
    if (team.unique_id == SPECIAL_NATIONAL_TEAM_ID) {
        if (DATABASE_TABLE_BASE* nations = current_table(RECORD_TYPE_NATION))
            if (auto* nation = dynamic_cast<TEAM_CONTAINER*>(nations->find_by_id(SPECIAL_NATIONAL_TEAM_ID)))
                return nation;
    }
    return team.get_container();
}

bool in_1_to_50(int value) { return value >= 1 && value <= 50; }

void set_no_value(TYPED_VALUE& out) { out = TYPED_VALUE(); }

// A kit property of a team whose kits nobody owns.
bool no_kit_value(TYPED_VALUE& out) {
    set_no_value(out);
    return true;
}

void colour_value(uint32_t colour, TYPED_VALUE& out) { out = vhcore::RGBA_TYPED_TRAITS::make_value(colour); }

vhtranslation::TRANSLATABLE_REFERENCE team_translatable(const TEAM_BASE& team) {
    // The match side's handle of a team is the team record itself.
    auto* handle = static_cast<vhmatchshared::TEAM_HANDLE>(static_cast<void*>(const_cast<TEAM_BASE*>(&team)));
    return vhmatch::get_team_translatable(handle);
}

STRING printed_name(const TEAM_BASE& team, const char* formatter) {
    STRING text;
    vhtranslation::format_translatable(team_translatable(team), text, STRING(formatter));
    return text;
}

bool language_is_portuguese() {
    const auto* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return false;
    static const vhcore::SYMBOL portuguese = vhcore::SYMBOL::intern("portuguese");
    return manager->get_language() == portuguese;
}

// The nation of a club for naming: its nation link.
const NATION* club_nation(const CLUB& club) { return club.nation; }

bool ask_container(const TEAM_CONTAINER* container, FOUR_CHAR_CODE property, TYPED_VALUE& out) {
    return container && container->get_property(property, out);
}

// The title colours of a kit owner (its in-game pair when both are set and
// differ, else kit colours of kit index 0, part 3).
uint32_t title_background_colour(const TEAM_CONTAINER& owner) {
    const TEAM_CONTAINER_IN_GAME_DATA* data = owner.in_game_data;
    if (data && data->background_colour != NO_COLOUR && data->background_colour != data->text_colour)
        return data->background_colour;
    return owner.get_kit_colour(0, 3, true, nullptr);
}

uint32_t title_text_colour(const TEAM_CONTAINER& owner) {
    const TEAM_CONTAINER_IN_GAME_DATA* data = owner.in_game_data;
    if (data && data->text_colour != NO_COLOUR && data->text_colour != data->background_colour)
        return data->text_colour;
    return owner.get_kit_foreground_colour(0, 3, false, true, nullptr);
}

}  // namespace

// ---- team types

uint8_t get_team_type_age_limit(uint8_t team_type) {
    switch (team_type) {
        case 9:
        case 43:
            return 23;
        case 10:
        case 21:
            return 21;
        case 11:
        case 36:
            return 19;
        case 12:
        case 37:
            return 18;
        case 18:
            return 20;
        case 29:
            return 17;
        case 33:
            return 22;
        default:
            return 100;
    }
}

bool is_age_limited_team_type(uint8_t team_type) { return get_team_type_age_limit(team_type) < 100; }

bool is_b_team_type(uint8_t team_type) {
    return team_type == 3 || (team_type >= 13 && team_type <= 17) || team_type == 30;
}

const std::array<vhcore::SYMBOL, 11>& official_colour_symbols() {
    static const std::array<vhcore::SYMBOL, 11> symbols = [] {
        std::array<vhcore::SYMBOL, 11> made;
        for (size_t n = 0; n < made.size(); ++n)
            made[n] = vhcore::SYMBOL::intern(("official colour " + std::to_string(n + 1)).c_str());
        return made;
    }();
    return symbols;
}

void register_team_symbols() {
    official_colour_symbols();
    for (const char* key : {"debug_display_content_enabled", "debug_display_unlicensed_content_enabled",
                            "debug_display_sensitive_content_enabled"})
        vhcore::SYMBOL::intern(key);
}

uint16_t get_current_kit_year() { return std::min<uint16_t>(get_game_start_year(), 2022); }

// ---- TEAM_BASE

bool TEAM_BASE::is_b_team(bool) const { return is_b_team_type(team_type); }

bool TEAM_BASE::is_special_team_type() const {
    return (team_type >= 4 && team_type <= 7) || (team_type >= 23 && team_type <= 26);
}

CLUB* TEAM_BASE::get_club() const { return container_kind == 0 ? dynamic_cast<CLUB*>(get_container()) : nullptr; }

NATION* TEAM_BASE::get_nation() const {
    if (container_kind == 1) return dynamic_cast<NATION*>(get_container());
    const CLUB* club = get_club();
    return club ? club->nation : nullptr;
}

RECORD_KEY TEAM_BASE::get_key(int32_t) const {
    const int32_t first = (team_flags & FLAG_KEY_BY_ORIGINAL) && random_id != 0 ? random_id : unique_id;
    return {first, random_id != 0 ? random_id : unique_id};
}

int32_t TEAM_BASE::get_name_form(bool short_form) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return 0;
    if (team_type == TEAM_TYPE_RESERVE && language_is_portuguese()) return 3;
    if (short_form) return short_name.is_empty() ? owner->get_short_name_form() : short_name_form;
    if (!long_name.is_empty()) return long_name_form;
    const auto* club = dynamic_cast<const CLUB*>(owner);
    if (!club || (club->flags & CLUB::FLAG_NAMED_BY_NICKNAME) != 0) return owner->get_long_name_form();
    const NATION* nation = club_nation(*club);
    if (nation && nation->unique_id == SHORT_FORM_NATION_ID) return owner->get_short_name_form();
    return owner->get_long_name_form();
}

DATABASE_RECORD* TEAM_BASE::get_property_record(FOUR_CHAR_CODE property) const {
    switch (property) {
        case code("TClg"):
        case code("TCln"):
        case code("TCna"):
        case code("TCsg"):
        case code("TCsn"):
            return naming_container(*this);
        case code("FiLi"):
        case code("SeSu"):
        case code("Tcon"):
        case code("Tcot"):
        case code("ccno"):
        case code("edyr"):
        case code("seov"):
        case code("styr"):
            return get_container();
        case code("hgpc"):
        case code("icnp"):
        case code("ktgb"):
        case code("logo"):
        case code("mbpc"):
        case code("mnpc"):
        case code("prpc"):
        case code("sbpc"):
        case code("scpc"):
        case code("smpc"):
            return get_kit_owner(ANY_KIT);
        default:
            return nullptr;
    }
}

TEAM_CONTAINER* TEAM_BASE::get_kit_owner(uint8_t kit_index) const {
    CLUB* club = get_club();
    if (club && (club->flags & CLUB::FLAG_OWN_KITS)) return club;
    if (is_b_team(true) && unique_id != -1) {
        DATABASE_TABLE_BASE* clubs = current_table(RECORD_TYPE_CLUB);
        auto* same_id = clubs ? dynamic_cast<CLUB*>(clubs->find_by_id(unique_id)) : nullptr;
        if (same_id && same_id->in_game_data) {
            const uint8_t count = same_id->count_kit_indices(false, false);
            if ((kit_index == 1 && count >= 2) || (kit_index != 1 && count >= 1)) return same_id;
        }
    }
    TEAM_CONTAINER* owner = naming_container(*this);
    if (auto* owning_club = dynamic_cast<CLUB*>(owner)) return owning_club->get_kit_source_club(kit_index);
    return owner;
}

uint8_t TEAM_BASE::get_kit_count() const {
    const TEAM_CONTAINER* owner = get_container();
    return owner && owner->in_game_data ? owner->count_kit_indices(true, false) : 2;
}

uint32_t TEAM_BASE::get_kit_background_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const {
    const TEAM_CONTAINER* owner = get_kit_owner(kit_index);
    return owner ? owner->get_kit_colour(kit_index, kit_part, outfield, nullptr) : BLACK_COLOUR;
}

uint32_t TEAM_BASE::get_kit_foreground_colour(uint8_t kit_index, uint8_t kit_part, bool clash_check,
                                              bool outfield) const {
    const TEAM_CONTAINER* owner = get_kit_owner(ANY_KIT);
    return owner ? owner->get_kit_foreground_colour(kit_index, kit_part, clash_check, outfield, nullptr)
                 : WHITE_COLOUR;
}

uint32_t TEAM_BASE::get_kit_outline_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const {
    const TEAM_CONTAINER* owner = get_kit_owner(ANY_KIT);
    KIT_COLOURS found;
    if (owner && owner->find_kit_for_year(get_current_kit_year(), kit_index, outfield, found, kit_part, nullptr, false,
                                          false, nullptr))
        return found.outline;
    return BLACK_COLOUR;
}

uint32_t TEAM_BASE::get_kit_number_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const {
    const TEAM_CONTAINER* owner = get_kit_owner(ANY_KIT);
    return owner ? owner->get_kit_number_colour(kit_index, kit_part, outfield, nullptr, true) : BLACK_COLOUR;
}

int32_t TEAM_BASE::get_kit_byte(uint8_t kit_index) const {
    const TEAM_CONTAINER* owner = get_kit_owner(ANY_KIT);
    if (!owner || !owner->in_game_data) return 1;
    KIT_COLOURS found;
    if (!owner->find_kit_for_year(get_current_kit_year(), kit_index, true, found, 1, nullptr, false, true, nullptr))
        return 1;
    const auto value = static_cast<int8_t>(found.style);
    return value > 0 ? value : 1;
}

bool TEAM_BASE::get_property(FOUR_CHAR_CODE property, TYPED_VALUE& out) const {
    const TEAM_CONTAINER* owner = get_container();
    const bool club_team = container_kind == 0;
    switch (property) {
        case code("Ttyp"):
            out = TYPED_VALUE(static_cast<int>(team_type));
            return true;
        case code("Ttea"):
            out = TYPED_VALUE(table_index);
            return true;
        case code("Tlna"):
            out = TYPED_VALUE(long_name.is_empty() ? printed_name(*this, "long") : long_name);
            return true;
        case code("Tsna"):
            out = TYPED_VALUE(short_name.is_empty() ? printed_name(*this, "short") : short_name);
            return true;
        case code("Tlng"):
            out = TYPED_VALUE(static_cast<int>(long_name_form));
            return true;
        case code("Tsng"):
            out = TYPED_VALUE(static_cast<int>(short_name_form));
            return true;
        case code("Cmag"): {
            const int maximum = get_maximum_age();
            if (in_1_to_50(maximum)) out = TYPED_VALUE(maximum);
            else set_no_value(out);
            return true;
        }
        case code("Cnag"):
            if (in_1_to_50(minimum_age)) out = TYPED_VALUE(static_cast<int>(minimum_age));
            else set_no_value(out);
            return true;
        case code("IsHu"):
            out = TYPED_VALUE((team_flags & FLAG_HUMAN) != 0);
            return true;
        case code("Tint"):
            out = TYPED_VALUE(generated != 0);
            return true;
        case code("ISTP"):
            if (generated && host().is_editor()) {
                out = TYPED_VALUE(true);
                return true;
            }
            break;
        case code("Tisc"):
            out = TYPED_VALUE(container_kind == 0);
            return true;
        case code("Tisn"):
            out = TYPED_VALUE(container_kind == 1);
            return true;
        case code("Tift"):
            out = TYPED_VALUE(team_type == 0);
            return true;
        case code("Tirt"):
            out = TYPED_VALUE(team_type == 1);
            return true;
        case code("Tiat"):
            out = TYPED_VALUE(team_type == 2);
            return true;
        case code("Tist"):
            out = TYPED_VALUE(team_type == 0 || team_type == 2);
            return true;
        case code("Ti0t"):
            out = TYPED_VALUE(team_type == 18);
            return true;
        case code("Ti1t"):
            out = TYPED_VALUE(team_type == 10 || team_type == 21);
            return true;
        case code("Ti2t"):
            out = TYPED_VALUE(team_type == 33);
            return true;
        case code("Ti3t"):
            out = TYPED_VALUE(team_type == 9 || team_type == 43);
            return true;
        case code("Tibt"):
            out = TYPED_VALUE(is_b_team(true));
            return true;
        case code("Tnat"):
            record_to_typed_value(get_nation(), out);
            return true;
        case code("Tbna"):
        case code("Tdna"): {
            const NATION* nation = nullptr;
            if (property == code("Tdna") && unique_id == SPECIAL_NATIONAL_TEAM_ID)
                nation = dynamic_cast<const NATION*>(naming_container(*this));
            if (!nation) nation = container_kind == 1 ? dynamic_cast<const NATION*>(owner) : get_nation();
            if (nation) out = TYPED_VALUE(nation->table_index);
            else set_no_value(out);
            return true;
        }
        case code("YMAN"):
            if (const NATION* nation = get_nation()) nation->get_property(property, out);
            return true;
        case code("tcNT"): {
            const NATION* nation = get_nation();
            if (!nation || !nation->continent) return false;
            out = TYPED_VALUE(nation->continent->unique_id);
            return true;
        }
        case code("Naag"):
        case code("Ncni"):
        case code("Nffr"):
        case code("Nlan"):
        case code("Nnat"):
        case code("NnsR"): {
            const NATION* nation = get_nation();
            if (!nation || !nation->get_property(property, out)) set_no_value(out);
            return true;
        }
        case code("Ccba"):
        case code("Cnat"):
        case code("Cpst"):
        case code("Crpc"):
        case code("Crsc"):
        case code("Csca"):
        case code("Csta"):
            return club_team && ask_container(owner, property, out);
        case code("CLFf"):
        case code("CLnf"):
        case code("CLpm"):
        case code("CN5f"):
        case code("CibC"):
        case code("cAFm"):
        case code("cLAF"):
        case code("cmtm"):
        case code("Ccti"):
        case code("TCnn"):
        case code("Tcot"):
        case code("Tcon"):
        case code("Cclu"): {
            const bool clubs_only = property != code("Ccti") && property != code("TCnn") &&
                                    property != code("Tcot") && property != code("Tcon");
            if ((clubs_only && !club_team) || !ask_container(owner, property, out)) set_no_value(out);
            return true;
        }
        case code("TChb"):
            if (!ask_container(owner, property, out)) out = TYPED_VALUE(false);
            return true;
        case code("link"):
            return ask_container(owner, property, out);
        case code("CMAN"):
        case code("camc"):
        case code("cccA"):
        case code("ccca"):
        case code("ccmS"):
        case code("ccms"):
        case code("cmtc"):
        case code("cpca"):
        case code("cpms"):
        case code("cumc"):
            if (owner) return owner->get_property(property, out);
            return true;
        case code("ktgb"):
            if (const TEAM_CONTAINER* kit_owner = get_kit_owner(ANY_KIT)) return kit_owner->get_property(property, out);
            break;
        case code("Tbc1"):
        case code("Tbc2"):
        case code("Tbc3"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_background_colour(static_cast<uint8_t>(property - code("Tbc1")), 1, true), out);
            return true;
        case code("Tgbc"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_background_colour(0, 2, false), out);
            return true;
        case code("bkcl"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_background_colour(0, 3, true), out);
            return true;
        case code("Tfc1"):
        case code("Tfc2"):
        case code("Tfc3"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_foreground_colour(static_cast<uint8_t>(property - code("Tfc1")), 1, true, true), out);
            return true;
        case code("Tgfc"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_foreground_colour(0, 2, true, false), out);
            return true;
        case code("fcol"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_foreground_colour(0, 3, false, true), out);
            return true;
        case code("Toc1"):
        case code("Toc2"):
        case code("Toc3"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_outline_colour(static_cast<uint8_t>(property - code("Toc1")), 1, true), out);
            return true;
        case code("ocol"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_outline_colour(0, 3, true), out);
            return true;
        case code("Tnc1"):
        case code("Tnc2"):
        case code("Tnc3"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_number_colour(static_cast<uint8_t>(property - code("Tnc1")), 1, true), out);
            return true;
        case code("nmcl"):
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            colour_value(get_kit_number_colour(0, 3, true), out);
            return true;
        case code("TksH"):
        case code("TksA"):
        case code("Tks3"): {
            if (!owner || !get_kit_owner(ANY_KIT)) return no_kit_value(out);
            const uint8_t kit_index = property == code("TksH") ? 0 : property == code("TksA") ? 1 : 2;
            const int32_t value = get_kit_byte(kit_index);
            out = TYPED_VALUE(value);
            return value != -1;
        }
        case code("Accl"):
        case code("pAcl"):
        case code("pTcl"):
        case code("tbcl"):
        case code("ttcl"):
        case code("ttbw"): {
            const TEAM_CONTAINER* kit_owner = owner ? get_kit_owner(ANY_KIT) : nullptr;
            if (!kit_owner) return false;
            const uint32_t background = title_background_colour(*kit_owner);
            if (property == code("tbcl")) {
                colour_value(background, out);
            } else if (property == code("ttcl")) {
                colour_value(title_text_colour(*kit_owner), out);
            } else if (property == code("ttbw")) {
                const int sum = red_of(background) + green_of(background) + blue_of(background);
                colour_value(sum < 384 ? WHITE_COLOUR : BLACK_COLOUR, out);
            } else {
                TYPED_LIST colours;
                colours.push_back_moved(vhcore::RGBA_TYPED_TRAITS::make_value(background));
                colours.push_back_moved(vhcore::RGBA_TYPED_TRAITS::make_value(title_text_colour(*kit_owner)));
                out = TYPED_VALUE(std::move(colours));
            }
            return true;
        }
        case code("Tnam"): {
            TYPED_LIST codes;
            for (const FOUR_CHAR_CODE item :
                 {code("Tsna"), code("Tsng"), code("Tlna"), code("Tlng"), code("Tcon"), code("Tisn"), code("Tisc")})
                codes.push_back_moved(TYPED_VALUE(static_cast<unsigned>(item)));
            vhcore::RECORD values;
            get_properties(values, codes);
            out = TYPED_VALUE(std::move(values));
            return true;
        }
        case code("subt"): {
            TYPED_LIST codes;
            const auto add = [&codes](FOUR_CHAR_CODE item) {
                codes.push_back_moved(TYPED_VALUE(static_cast<unsigned>(item)));
            };
            for (const FOUR_CHAR_CODE item : {code("Tdiv"), code("Tpos"), code("Tdvn"), code("Tdfn"), code("Nnat"),
                                              code("Tisn"), code("TCst"), code("Tnef")})
                add(item);
            RECORD_REFERENCE selected;
            typed_value_get_record_reference(context_values().get(code("SidT")), selected);
            if (selected.get_type() == RECORD_TYPE_TEAM && record_from_reference(selected) == this) {
                add(code("TfcD"));
                add(code("cccA"));
            }
            add(code("cICu"));
            add(code("cNAR"));
            vhcore::RECORD values;
            get_properties(values, codes);
            out = TYPED_VALUE(std::move(values));
            return true;
        }
        default:
            break;
    }
    return DATABASE_RECORD::get_property(property, out);
}

bool TEAM_BASE::set_property(FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    const auto lower_minimum = [this] {
        const int8_t maximum = get_maximum_age();
        if (maximum > 0 && static_cast<int8_t>(minimum_age) > maximum) minimum_age = static_cast<uint8_t>(maximum);
    };
    switch (property) {
        case code("Ttyp"):
            team_type = static_cast<uint8_t>(value.get_int());
            return true;
        case code("Tlna"):
            long_name = value.get_string();
            return true;
        case code("Tsna"):
            short_name = value.get_string();
            return true;
        case code("Cmag"):
            store_maximum_age(static_cast<int8_t>(value.is_null() ? AGE_NOT_SET : value.get_int()));
            lower_minimum();
            return true;
        case code("Cnag"):
            minimum_age = static_cast<uint8_t>(value.is_null() ? AGE_NOT_SET : value.get_int());
            lower_minimum();
            return true;
        case code("Ccba"):
        case code("Cnat"):
        case code("Crkt"): {
            TEAM_CONTAINER* owner = get_container();
            return container_kind == 0 && owner && owner->set_property(property, value);
        }
        default:
            return DATABASE_RECORD::set_property(property, value);
    }
}

// ---- the base stream

bool TEAM_BASE::read_base_fields(vhcore::INPUT_STREAM& stream) {
    uint8_t bytes[6] = {};
    int32_t container_index = -1;
    if (stream.read(bytes, sizeof(bytes)) != static_cast<int64_t>(sizeof(bytes)) || !stream.is_good()) return false;
    team_type = bytes[0];
    container_kind = bytes[1];
    generated = bytes[2];
    maximum_age.store(static_cast<int8_t>(bytes[3]), std::memory_order_relaxed);
    minimum_age = bytes[4];
    team_flags = bytes[5];
    if (vhcore::read_int32(stream, container_index) != 0) return false;
    container = PACKED_REFERENCE_FIELD<TEAM_CONTAINER>::stored_position(container_index);
    if (vhcore::read_string(stream, long_name) != 0) return false;
    if (vhcore::read_uint8(stream, long_name_form) != 0) return false;
    if (vhcore::read_string(stream, short_name) != 0) return false;
    return vhcore::read_uint8(stream, short_name_form) == 0;
}

bool TEAM_BASE::write_base_fields(vhcore::OUTPUT_STREAM& stream) const {
    const uint8_t bytes[6] = {team_type, container_kind, generated, static_cast<uint8_t>(get_maximum_age()),
                              minimum_age, team_flags};
    stream.write(bytes, sizeof(bytes));
    const int32_t index = container.index_to_write([](const TEAM_CONTAINER& record) { return record.table_index; });
    if (vhcore::write_int32(stream, index) != 0) return false;
    if (vhcore::write_string(stream, long_name) != 0) return false;
    if (vhcore::write_uint8(stream, long_name_form) != 0) return false;
    if (vhcore::write_string(stream, short_name) != 0) return false;
    return vhcore::write_uint8(stream, short_name_form) == 0;
}

bool TEAM_BASE::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_base_fields(stream) && DATABASE_RECORD::read_from_stream(stream, arguments);
}

bool TEAM_BASE::write_team_base(vhcore::OUTPUT_STREAM& stream, bool marker) const {
    if (marker && vhcore::write_uint8(stream, spec.class_byte) != 0) return false;
    return write_base_fields(stream) && DATABASE_RECORD::write_to_stream(stream);
}

bool TEAM_BASE::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    if (!container.holds_position()) return true;
    RECORD_FIELD field = container.unpack<DATABASE_RECORD>();
    if (container_kind == 1) database.resolve_nation_pointer(field, status);
    else resolve_record_pointer(&database, field, database.get_table(RECORD_TYPE_CLUB), status, RESOLVED_KIND_OTHER, 0);
    container.pack(field, [](DATABASE_RECORD* record) { return dynamic_cast<TEAM_CONTAINER*>(record); });
    return true;
}

}  // namespace db
