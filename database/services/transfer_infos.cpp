#include "database/services/transfer_infos.h"

#include <algorithm>

#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/stream_counts.h"
#include "database/services/service_hooks.h"
#include "database/services/stream_fields.h"
#include "generic/dates/game/date_value.h"

namespace db {

namespace {

using vhcore::FOUR_CHAR_CODE;
using vhcore::make_four_char_code;
using vhcore::TYPED_VALUE;

constexpr FOUR_CHAR_CODE PERSON_CODE = make_four_char_code("Pers");
constexpr FOUR_CHAR_CODE CLUB_CODE = make_four_char_code("Cclu");
// Database versions whose streams keep the flags of a failed negotiation
// in separate bytes.
constexpr uint16_t FLAGS_BYTE_VERSION = 3049;
constexpr uint16_t SECOND_FLAG_BYTE_VERSION = 3048;
// Rules data versions up to this keep competition bonuses of the nation below.
constexpr uint16_t BONUS_RULES_VERSION = 1474;
constexpr int32_t BONUS_NATION_ID = 791;

DATABASE_TABLE_BASE* table_of(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(type) : nullptr;
}

const PERSON* find_person(RECORD_KEY key) {
    DATABASE_TABLE_BASE* persons = table_of(RECORD_TYPE_PERSON);
    return persons ? dynamic_cast<const PERSON*>(persons->find_by_key(key)) : nullptr;
}

bool is_player(const PERSON* person) { return person && person->get_player_part() != nullptr; }

bool get_person_property(RECORD_KEY key, TYPED_VALUE& out) { return typed_value_set_record_key(key, PERSON_CODE, out); }

RECORD_KEY person_from_value(const TYPED_VALUE& value) { return typed_value_get_record_key(value, PERSON_CODE); }

bool get_club_property(const INFO_CLUB_LINK& link, TYPED_VALUE& out) {
    return typed_value_set_record(link.club, CLUB_CODE, out);
}

// The key {-1, -1} clears the club. Any other key must name a club: one
// that finds none is refused and the club stays.
bool set_club_property(INFO_CLUB_LINK& link, const TYPED_VALUE& value) {
    const RECORD_KEY key = typed_value_get_record_key(value, CLUB_CODE);
    if (key == NO_RECORD_KEY) {
        link = INFO_CLUB_LINK();
        return true;
    }
    DATABASE_TABLE_BASE* clubs = table_of(RECORD_TYPE_CLUB);
    auto* club = clubs ? dynamic_cast<TEAM_CONTAINER*>(clubs->find_by_key(key)) : nullptr;
    if (!club) return false;
    link.club = club;
    link.stored_index = -1;
    return true;
}

bool get_date_property(const cvdate::VH_DATE& date, TYPED_VALUE& out) {
    out = cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(date);
    return true;
}

void append_codes(vhcore::TYPED_LIST& out, std::initializer_list<FOUR_CHAR_CODE> codes) {
    for (const FOUR_CHAR_CODE code : codes) out.push_back_moved(TYPED_VALUE(code));
}

// The date is set and not after today's game date.
bool is_due(const cvdate::VH_DATE& date) {
    if (date.is_unset()) return false;
    const cvdate::VH_DATE today = current_game_date();
    if (date.get_year() != today.get_year()) return date.get_year() < today.get_year();
    return date.get_day_of_year() <= today.get_day_of_year();
}

template <class T>
TRANSFER_INFO* make() {
    return T::create();
}

void remove_first(CLUB& club, uint8_t code) {
    std::vector<TRANSFER_INFO*>* infos = get_info_list(club);
    if (!infos) return;
    TRANSFER_INFO* found = find_info(*infos, code);
    if (!found) return;
    infos->erase(std::find(infos->begin(), infos->end(), found));
    found->destroy(1);
}

template <class T>
void append_new(CLUB& club, T* info) {
    std::vector<TRANSFER_INFO*>* infos = get_info_list(club);
    if (!infos) {
        info->destroy(1);
        return;
    }
    infos->push_back(info);
}

}  // namespace

// ---- club links

bool INFO_CLUB_LINK::resolve() {
    if (stored_index == -1) return club != nullptr;
    DATABASE_TABLE_BASE* clubs = table_of(RECORD_TYPE_CLUB);
    club = clubs && stored_index >= 0 ? dynamic_cast<TEAM_CONTAINER*>(clubs->get_record(stored_index)) : nullptr;
    stored_index = -1;
    return club != nullptr;
}

// ---- FAILED_CONTRACT_NEGOTIATION_INFO

bool FAILED_CONTRACT_NEGOTIATION_INFO::read(vhcore::INPUT_STREAM& stream) {
    if (!read_key(stream, person) || !read_field(stream, value) || !read_date(stream, date)) return false;
    const uint16_t version = get_loading_database_version();
    if (version >= FLAGS_BYTE_VERSION) return read_field(stream, flags);
    uint8_t first = 0;
    if (!read_field(stream, first)) return false;
    if (first) flags |= 0x01;
    if (version < SECOND_FLAG_BYTE_VERSION) return true;
    uint8_t second = 0;
    if (!read_field(stream, second)) return false;
    if (second) flags |= 0x10;
    return true;
}

bool FAILED_CONTRACT_NEGOTIATION_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_key(stream, person) && write_field(stream, value) && date.write(stream) && write_field(stream, flags);
}

bool FAILED_CONTRACT_NEGOTIATION_INFO::applies_to_owner(const TEAM_CONTAINER* owner) const {
    const auto* team = owner ? dynamic_cast<const TEAM*>(owner->get_first_team()) : nullptr;
    const PERSON* manager = team ? team->get_manager() : nullptr;
    if (!manager) return true;
    return manager->get_human_part() == nullptr;
}

bool FAILED_CONTRACT_NEGOTIATION_INFO::is_obsolete_for(const CLUB*) const { return !is_player(find_person(person)); }

bool FAILED_CONTRACT_NEGOTIATION_INFO::is_valid() const { return find_person(person) != nullptr; }

// ---- COMPETITION_BONUS_INFO

bool COMPETITION_BONUS_INFO::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    if (code == make_four_char_code("CBiC")) return get_club_property(club, out);
    if (code == make_four_char_code("CBiP")) return get_person_property(person, out);
    return bonus.get_property(code, out);
}

bool COMPETITION_BONUS_INFO::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == make_four_char_code("CBiC")) return set_club_property(club, value);
    if (code == make_four_char_code("CBiP")) {
        person = person_from_value(value);
        return true;
    }
    return bonus.set_property(code, value);
}

bool COMPETITION_BONUS_INFO::read(vhcore::INPUT_STREAM& stream) {
    if (!read_key(stream, person) || !bonus.read(stream) || !read_field(stream, club.stored_index)) return false;
    club.club = nullptr;
    return true;
}

bool COMPETITION_BONUS_INFO::resolve_references(uint32_t) { return club.resolve(); }

bool COMPETITION_BONUS_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_key(stream, person) && bonus.write(stream) && write_field(stream, club.index_to_write());
}

bool COMPETITION_BONUS_INFO::is_valid() const {
    if (!find_person(person)) return false;
    return !is_due(bonus.date);
}

bool COMPETITION_BONUS_INFO::is_obsolete_for(const CLUB* owner) const {
    if (!is_player(find_person(person))) return true;
    if (!owner) return false;
    const NATION* nation = owner->nation;
    if (!nation || static_cast<const DATABASE_RECORD*>(nation)->unique_id != BONUS_NATION_ID) return false;
    if (get_loaded_rules_data_version() <= BONUS_RULES_VERSION) return false;
    const auto* comp = dynamic_cast<const COMP*>(bonus.get_competition());
    if (!comp || comp->nation) return false;
    switch (comp->database_type) {
        case 2: case 4: case 5: case 12: case 21: case 22:
            return true;
        default:
            return false;
    }
}

void COMPETITION_BONUS_INFO::append_property_codes(vhcore::TYPED_LIST& out) {
    append_codes(out, {make_four_char_code("CBiP"), make_four_char_code("CBiC")});
    COMPETITION_BONUS::list_property_codes(out);
}

// ---- NEXT_SALE_PERCENTAGE_INFO

bool NEXT_SALE_PERCENTAGE_INFO::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    switch (code) {
        case make_four_char_code("club"):
            return get_club_property(club, out);
        case make_four_char_code("play"):
            return get_person_property(person, out);
        case make_four_char_code("perc"):
            out = TYPED_VALUE(static_cast<int32_t>(percentage));
            return true;
        default:
            return false;
    }
}

bool NEXT_SALE_PERCENTAGE_INFO::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    switch (code) {
        case make_four_char_code("club"):
            return set_club_property(club, value);
        case make_four_char_code("play"):
            person = person_from_value(value);
            return true;
        case make_four_char_code("perc"):
            percentage = static_cast<int8_t>(value.get_int());
            return true;
        default:
            return false;
    }
}

void NEXT_SALE_PERCENTAGE_INFO::append_property_codes(vhcore::TYPED_LIST& out) {
    append_codes(out, {make_four_char_code("play"), make_four_char_code("club"), make_four_char_code("perc")});
}

// ---- PLAYER_BUY_BACK_INFO

bool PLAYER_BUY_BACK_INFO::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    switch (code) {
        case make_four_char_code("bbed"):
            return get_date_property(end_date, out);
        case make_four_char_code("bbsd"):
            return get_date_property(start_date, out);
        case make_four_char_code("cash"):
            out = TYPED_VALUE(amount);
            return true;
        case make_four_char_code("club"):
            return get_club_property(club, out);
        case make_four_char_code("play"):
            return get_person_property(person, out);
        default:
            return false;
    }
}

bool PLAYER_BUY_BACK_INFO::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    switch (code) {
        case make_four_char_code("bbed"):
            end_date = cvdate::VH_DATE::from_typed_value(value);
            return true;
        case make_four_char_code("bbsd"):
            start_date = cvdate::VH_DATE::from_typed_value(value);
            return true;
        case make_four_char_code("cash"):
            amount = static_cast<int32_t>(value.get_int());
            return true;
        case make_four_char_code("club"):
            return set_club_property(club, value);
        case make_four_char_code("play"):
            person = person_from_value(value);
            return true;
        default:
            return false;
    }
}

bool PLAYER_BUY_BACK_INFO::read(vhcore::INPUT_STREAM& stream) {
    if (!read_key(stream, person) || !read_field(stream, amount) || !read_field(stream, club.stored_index))
        return false;
    club.club = nullptr;
    return read_date(stream, start_date) && read_date(stream, end_date);
}

bool PLAYER_BUY_BACK_INFO::resolve_references(uint32_t) { return club.resolve(); }

bool PLAYER_BUY_BACK_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_key(stream, person) && write_field(stream, amount) && write_field(stream, club.index_to_write()) &&
           start_date.write(stream) && end_date.write(stream);
}

bool PLAYER_BUY_BACK_INFO::is_obsolete_for(const CLUB*) const { return !is_player(find_person(person)); }

bool PLAYER_BUY_BACK_INFO::is_valid() const { return find_person(person) != nullptr; }

void PLAYER_BUY_BACK_INFO::append_property_codes(vhcore::TYPED_LIST& out) {
    append_codes(out, {make_four_char_code("play"), make_four_char_code("club"), make_four_char_code("cash"),
                       make_four_char_code("bbsd"), make_four_char_code("bbed")});
}

// ---- RELEASED_PLAYER_WAGES, PROCESS_BANKRUPT, FFP sanction, single values

bool RELEASED_PLAYER_WAGES::read(vhcore::INPUT_STREAM& stream) {
    return read_field(stream, value) && read_field(stream, wages) && read_field(stream, first_byte) &&
           read_field(stream, second_byte);
}

bool RELEASED_PLAYER_WAGES::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, value) && write_field(stream, wages) && write_field(stream, first_byte) &&
           write_field(stream, second_byte);
}

bool PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO::read(vhcore::INPUT_STREAM& stream) { return read_field(stream, value); }

bool PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, value);
}

bool CLUB_FFP_SANCTION_INFO::read(vhcore::INPUT_STREAM& stream) {
    return read_field(stream, first_value) && read_field(stream, second_value);
}

bool CLUB_FFP_SANCTION_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, first_value) && write_field(stream, second_value);
}

template <class T, uint8_t CODE, bool OWNER_TEST>
bool SINGLE_VALUE_INFO<T, CODE, OWNER_TEST>::read(vhcore::INPUT_STREAM& stream) {
    return read_field(stream, value);
}

template <class T, uint8_t CODE, bool OWNER_TEST>
bool SINGLE_VALUE_INFO<T, CODE, OWNER_TEST>::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, value);
}

template class SINGLE_VALUE_INFO<START_OF_SEASON_SETTINGS_INFO, 26, true>;
template class SINGLE_VALUE_INFO<BOARD_REQUEST_DATA_INFO, 29, false>;
template class SINGLE_VALUE_INFO<PLAYERS_USED_IN_MATCHES_INFO, 41, false>;

// ---- MLS_SLOTS_INFO

bool MLS_SLOTS_INFO::read(vhcore::INPUT_STREAM& stream) {
    uint8_t ignored = 0;
    if (!read_field(stream, ignored) || !read_field(stream, club.stored_index)) return false;
    club.club = nullptr;
    return read_date(stream, date) && read_field(stream, first_value) && read_field(stream, second_value);
}

bool MLS_SLOTS_INFO::resolve_references(uint32_t) { return club.resolve(); }

bool MLS_SLOTS_INFO::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, uint8_t{1}) && write_field(stream, club.index_to_write()) && date.write(stream) &&
           write_field(stream, first_value) && write_field(stream, second_value);
}

void MLS_SLOTS_INFO::set_first_key(int32_t key) {
    if (key == -1) return;
    DATABASE_TABLE_BASE* clubs = table_of(RECORD_TYPE_CLUB);
    auto* found = clubs ? dynamic_cast<TEAM_CONTAINER*>(clubs->find_by_id(key)) : nullptr;
    if (!found) return;
    club.club = found;
    club.stored_index = -1;
}

// ---- the factory

TRANSFER_INFO* create_transfer_info(uint8_t code) {
    switch (static_cast<int8_t>(code)) {
        case 0: return make<MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO>();
        case 1: return make<LEGACY_NUMBER_OF_MATURE_AGE_ROOKIE_PLAYERS_ALLOWED_INFO>();
        case 2: return make<MAX_OVER_21_PLAYERS_ON_LOAN_IN_SEASON_INFO>();
        case 3: return make<FAILED_CONTRACT_NEGOTIATION_INFO>();
        case 4: return make<COMPETITION_BONUS_INFO>();
        case 5: return make<NEXT_SALE_PERCENTAGE_INFO>();
        case 6: return make<APPEARANCE_MONEY_INFO>();
        case 7: return make<PLAYER_BUY_BACK_INFO>();
        case 8: return make<NUMBER_OF_NON_EU_PLAYERS_SIGNED_FROM_ABROAD_PER_SEASON_INFO>();
        case 9: return make<STARTING_PLAYER_RECORD_INFO>();
        case 10: return make<ARRANGED_FRIENDLY_INFO>();
        case 12: return make<ITALIAN_CLUB_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO>();
        case 13: return make<MAX_PLAYERS_ON_SHORT_TERM_LOAN_IN_SEASON_INFO>();
        case 14: return make<MAX_PLAYERS_ON_LONG_TERM_LOAN_IN_SEASON_INFO>();
        case 15: return make<CLUB_WAIVER_ORDER_INFO>();
        case 16: return make<CLUB_CUP_POINTS>();
        case 17: return make<MAX_TRANSFERS_IN_A_TRANSFER_WINDOW_INFO>();
        case 18: return make<NUMBER_MONTHS_ON_LOAN_TO_A_CLUB_INFO>();
        case 19: return make<MAX_OVER_23_PLAYERS_ON_LOAN_IN_SEASON_INFO>();
        case 20: return make<MAX_UNDER_23_PLAYERS_ON_LOAN_IN_SEASON_INFO>();
        case 21: return make<MAX_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO>();
        case 22: return make<TEAM_DIVISION_SQUAD_SELECTION_TOTAL_VALUES_INFO>();
        case 23: return make<RELEASED_PLAYER_WAGES>();
        case 24: return make<MLS_SLOTS_INFO>();
        case 25: return make<MLS_CLUB_INFO>();
        case 26: return make<START_OF_SEASON_SETTINGS_INFO>();
        case 27: return make<PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO>();
        case 28: return make<PLAYERS_ALLOWED_TO_BE_REGISTERED_INFO>();
        case 29: return make<BOARD_REQUEST_DATA_INFO>();
        case 30: return make<TRIALIST_MATCHES_INFO>();
        case 31: return make<SCOUTED_TEAM_INFO>();
        case 32: return make<LONG_TERM_INJURED_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO>();
        case 33: return make<EXTERNAL_CLUB_INFO>();
        case 34: return make<RECENT_CLUB_SUCCESS>();
        case 35: return make<SPECIAL_SEASON_TICKET_PRICE_INFO>();
        case 36: return make<CLUB_FFP_SANCTION_INFO>();
        case 37: return make<EPPP_APPEARANCE_MONEY_INFO>();
        case 38: return make<TESTIMONIAL_INFO>();
        case 39: return make<EXTRA_TRANSFER_PAYMENT_INFO>();
        case 40: return make<NUMBER_OF_GUEST_PLAYERS_ALLOWED_INFO>();
        case 41: return make<PLAYERS_USED_IN_MATCHES_INFO>();
        case 42: return make<MAX_TRANSFERS_PER_AGE_GROUP_IN_A_SEASON_TRANSFER_INFO>();
        case 43: return make<NUMBER_OF_NON_EU_PLAYERS_SOLD_TO_CLUB_IN_SAME_NATION_INFO>();
        case 44: return make<SQUAD_REWARD_INFO>();
        case 45: return make<PLAYERS_USED_IN_PREVIOUS_MATCHES_INFO>();
        case 46: return make<MAX_PLAYERS_OUT_ON_LOAN_IN_SEASON_INFO>();
        case 47: return make<NATIONAL_TEAM_SQUAD_SELECTION_MONEY_INFO>();
        case 48: return make<NATIONAL_PLAYERS_SELECTED_IN_MATCH_SQUAD_MATCHDAY_COUNT_INFO>();
        case 49: return make<MAX_TRANSFERS_IN_A_SEASON_USING_SQUAD_SELECTION_RULE_INFO>();
        case 50: return make<WORK_PERMIT_EXEMPTION_INFO>();
        case 51: return make<PLAYER_MAX_WAGE_EXEMPTION_INFO>();
        case 52: return make<MAX_TRANSFERS_OF_AGE_GROUP_AND_DOMESTICITY_IN_A_TRANSFER_WINDOW_INFO>();
        case 53: return make<MAX_CONTRACT_RENEWALS_PER_AGE_GROUP_IN_A_SEASON>();
        case 54: return make<MAX_PLAYERS_MOVED_BETWEEN_MAIN_CLUB_AND_AFFILIATE_CLUB_INFO>();
        case 55: return make<SALARY_CAP_BANKING>();
        case 56: return make<MAX_OVER_23_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO>();
        case 57: return make<PLAYERS_NOT_ALLOWED_TO_BE_REREGISTERED_INFO>();
        case 58: return make<REGISTERED_PLAYERS_LIST_INFO>();
        case 59: return make<NUMBER_OF_PLAYERS_OVER_AGE_SIGNINGS_ALLOWED_INFO>();
        case 60: return make<CLUB_DEVELOPED_PLAYER_TRANSFERRED_INFO>();
        case 61: return make<LOCKED_SQUAD_NUMBERS_LIST_INFO>();
        default: return nullptr;
    }
}

void append_info_property_codes(uint8_t info_type, vhcore::TYPED_LIST& out) {
    switch (info_type) {
        case COMPETITION_BONUS_INFO::INFO_TYPE:
            COMPETITION_BONUS_INFO::append_property_codes(out);
            break;
        case NEXT_SALE_PERCENTAGE_INFO::INFO_TYPE:
            NEXT_SALE_PERCENTAGE_INFO::append_property_codes(out);
            break;
        case PLAYER_BUY_BACK_INFO::INFO_TYPE:
            PLAYER_BUY_BACK_INFO::append_property_codes(out);
            break;
        default:
            break;
    }
}

// ---- owners

TRANSFER_INFO* find_info(const std::vector<TRANSFER_INFO*>& infos, uint8_t code) {
    for (TRANSFER_INFO* info : infos) {
        if (info && info->get_info_type() == code && info->get_first_key() == -1 && info->get_second_key() == -1)
            return info;
    }
    return nullptr;
}

std::vector<TRANSFER_INFO*>* get_info_list(TEAM_CONTAINER& owner) {
    return owner.in_game_data ? &owner.in_game_data->infos : nullptr;
}

TRANSFER_INFO* find_or_create_info(TEAM_CONTAINER& owner, uint8_t code, int32_t first_key, int32_t second_key) {
    std::vector<TRANSFER_INFO*>* infos = get_info_list(owner);
    if (!infos) return nullptr;
    for (TRANSFER_INFO* info : *infos) {
        if (info && info->get_info_type() == code && info->get_first_key() == first_key &&
            info->get_second_key() == second_key)
            return info;
    }
    TRANSFER_INFO* created = create_transfer_info(code);
    if (!created) return nullptr;
    created->set_first_key(first_key);
    created->set_second_key(second_key);
    infos->push_back(created);
    return created;
}

void add_released_player_wages(CLUB& club, int16_t value) {
    const std::vector<TRANSFER_INFO*>* infos = get_info_list(club);
    if (!infos || find_info(*infos, RELEASED_PLAYER_WAGES::INFO_TYPE)) return;
    RELEASED_PLAYER_WAGES* wages = RELEASED_PLAYER_WAGES::create();
    wages->wages = value;
    append_new(club, wages);
}

void remove_released_player_wages(CLUB& club) { remove_first(club, RELEASED_PLAYER_WAGES::INFO_TYPE); }

void add_process_bankrupt_next_season(CLUB& club, uint8_t value) {
    if (!get_info_list(club)) return;
    PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO* info = PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO::create();
    info->value = value;
    append_new(club, info);
}

void remove_process_bankrupt_next_season(CLUB& club) {
    remove_first(club, PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO::INFO_TYPE);
}

void add_ffp_sanction(CLUB& club, uint8_t first_value, uint8_t second_value) {
    if (!get_info_list(club)) return;
    CLUB_FFP_SANCTION_INFO* info = CLUB_FFP_SANCTION_INFO::create();
    info->first_value = first_value;
    info->second_value = second_value;
    append_new(club, info);
}

void remove_ffp_sanction(CLUB& club) { remove_first(club, CLUB_FFP_SANCTION_INFO::INFO_TYPE); }

bool write_info_list(vhcore::OUTPUT_STREAM& stream, const std::vector<TRANSFER_INFO*>& infos) {
    // A longer list would be cut by its count and the rest read as garbage.
    if (infos.size() > UINT16_MAX) return false;
    if (!write_field(stream, static_cast<uint16_t>(infos.size()))) return false;
    for (const TRANSFER_INFO* info : infos) {
        if (!info || !write_field(stream, info->get_info_type()) || !info->write(stream)) return false;
    }
    return true;
}

bool read_info_list(vhcore::INPUT_STREAM& stream, std::vector<TRANSFER_INFO*>& out) {
    uint16_t count = 0;
    if (!read_field(stream, count)) return false;
    out.reserve(out.size() + bounded_reserve(stream, count, 1));
    for (uint16_t n = 0; n < count; ++n) {
        uint8_t code = 0;
        if (!read_field(stream, code)) return false;
        TRANSFER_INFO* info = create_transfer_info(code);
        if (!info) return false;
        if (!info->read(stream)) {
            info->destroy(1);
            return false;
        }
        out.push_back(info);
    }
    return true;
}

COMP_ALTERNATIVE_DIVISION_LEVEL* allocate_comp_alternative_division_level() {
    return allocate_record<COMP_ALTERNATIVE_DIVISION_LEVEL>();
}

void free_comp_alternative_division_level(COMP_ALTERNATIVE_DIVISION_LEVEL* entry) { free_to_pool(entry); }

}  // namespace db
