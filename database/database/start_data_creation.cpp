#include <algorithm>

#include "database/database/database.h"
#include "database/records/record_resolution.h"
#include "database/services/transfer_infos.h"

namespace db {

namespace {

// A new record of the class with the unique id one above its table's highest.
template <class T>
T* make_numbered(const DATABASE_TABLE_BASE* table) {
    T* record = T::create();
    record->unique_id = (table ? table->get_highest_unique_id() : 0) + 1;
    return record;
}

int32_t index_of(const DATABASE_RECORD* record) { return record ? record->table_index : -1; }

}  // namespace

bool DATABASE::create_starting_loan(PERSON* person, CLUB* loan_club, const cvdate::VH_DATE& start_date,
                                    const cvdate::VH_DATE& end_date, uint32_t flag_word, uint8_t squad_number,
                                    int32_t fee, int32_t future_fee, uint16_t wage_contribution,
                                    int32_t monthly_fee) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_LOAN);
    if (!table) return false;
    auto* loan = make_numbered<STARTING_LOAN>(table);
    const DATABASE_TABLE_BASE* nations = get_table(RECORD_TYPE_NATION);
    const bool persons_are_records = (nations && (nations->state & RESOLVED_KIND_PERSON)) || edition_code != 6;
    if (persons_are_records) {
        loan->person = person;
    } else {
        // Person references are still positions: the reference pass makes
        // the record of it once the person table is loaded.
        loan->person_index = index_of(person);
        loan->person = RECORD_FIELD::stored_position(loan->person_index);
    }
    loan->loan_club = loan_club;
    loan->start_date = start_date;
    loan->end_date = end_date;
    loan->flag_word = flag_word;
    loan->squad_number = squad_number;
    loan->fee = fee;
    loan->future_fee = future_fee;
    loan->wage_contribution = wage_contribution;
    loan->monthly_fee = monthly_fee;
    table->append_record_flagged(loan, edition_code != 6);
    return true;
}

STARTING_BAN* DATABASE::create_starting_ban(PERSON* person, uint8_t ban_type, const cvdate::VH_DATE& end_date,
                                            uint8_t match_count, const cvdate::VH_DATE& start_date, int32_t comp_id,
                                            int32_t nation_id, int32_t club_id) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_BAN);
    if (!table) return nullptr;
    auto* ban = make_numbered<STARTING_BAN>(table);
    ban->person = person;
    ban->ban_type = ban_type;
    ban->end_date = end_date;
    ban->match_count = match_count;
    ban->start_date = start_date;
    ban->comp_id = comp_id;
    ban->nation_id = nation_id;
    ban->club_id = club_id;
    table->insert_record(ban, edition_code != 6);
    return ban;
}

STARTING_AVERAGE_POINTS* DATABASE::create_starting_average_points(TEAM_BASE* team, const DATABASE_RECORD* comp) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_AVERAGE_POINTS);
    if (!table) return nullptr;
    auto* points = make_numbered<STARTING_AVERAGE_POINTS>(table);
    points->team = team;
    points->team_index = index_of(team);
    points->comp = full_key_of(comp);
    table->insert_record(points, edition_code != 6);
    return points;
}

STARTING_RETIREMENT* DATABASE::create_starting_retirement(const DATABASE_RECORD* person, const cvdate::VH_DATE& date,
                                                          uint8_t kind) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_RETIREMENT);
    if (!table || (edition_code == 6 && !table->is_populated())) return nullptr;
    auto* retirement = make_numbered<STARTING_RETIREMENT>(table);
    retirement->person = full_key_of(person);
    retirement->date = date;
    retirement->kind = kind;
    table->insert_record(retirement, edition_code != 6);
    return retirement;
}

STARTING_MONTHLY_INSTALLMENT* DATABASE::create_starting_monthly_installment(const DATABASE_RECORD* person,
                                                                            const DATABASE_RECORD* club,
                                                                            const DATABASE_RECORD* second_club,
                                                                            int32_t months, int32_t amount,
                                                                            uint8_t pay_byte) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_MONTHLY_INSTALLMENT);
    if (!table) return nullptr;
    auto* installment = make_numbered<STARTING_MONTHLY_INSTALLMENT>(table);
    installment->person = full_key_of(person);
    installment->club = full_key_of(club);
    installment->second_club = full_key_of(second_club);
    installment->months = months;
    installment->amount = amount;
    installment->pay_byte = pay_byte;
    table->insert_record(installment, edition_code != 6);
    return installment;
}

STARTING_WEEKLY_WAGE_CONTRIBUTION* DATABASE::create_starting_weekly_wage_contribution(
    const DATABASE_RECORD* person, const DATABASE_RECORD* club, const DATABASE_RECORD* second_club,
    const cvdate::VH_DATE& end_date, int32_t wage) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_WEEKLY_WAGE_CONTRIBUTION);
    if (!table) return nullptr;
    auto* contribution = make_numbered<STARTING_WEEKLY_WAGE_CONTRIBUTION>(table);
    contribution->person = full_key_of(person);
    contribution->club = full_key_of(club);
    contribution->second_club = full_key_of(second_club);
    contribution->end_date = end_date;
    contribution->wage = wage;
    table->insert_record(contribution, edition_code != 6);
    return contribution;
}

int32_t DATABASE::create_starting_draft_transfer(int32_t team_id, int32_t second_team_id, uint8_t draft_type,
                                                 uint8_t round, uint16_t year) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_DRAFT_TRANSFER);
    if (!table) return -1;
    auto* transfer = make_numbered<STARTING_DRAFT_TRANSFER>(table);
    transfer->team_id = team_id;
    transfer->second_team_id = second_team_id;
    transfer->draft_type = draft_type;
    transfer->round = round;
    transfer->year = year;
    return table->append_record_flagged(transfer, edition_code != 6);
}

int32_t DATABASE::create_starting_mls_traded_slot(int32_t team_id, int32_t second_team_id, uint8_t slot_type,
                                                  const cvdate::VH_DATE& date) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_MLS_TRADED_SLOT);
    if (!table) return -1;
    auto* slot = make_numbered<STARTING_MLS_TRADED_SLOT>(table);
    slot->team_id = team_id;
    slot->second_team_id = second_team_id;
    slot->slot_type = slot_type;
    slot->date = date;
    return table->append_record_flagged(slot, edition_code != 6);
}

int32_t DATABASE::create_starting_mls_general_allocation_money(int32_t team_id, int32_t amount, uint16_t year) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_MLS_GENERAL_ALLOCATION_MONEY);
    if (!table) return -1;
    auto* money = make_numbered<STARTING_MLS_GENERAL_ALLOCATION_MONEY>(table);
    money->team_id = team_id;
    money->amount = amount;
    money->year = year;
    return table->append_record_flagged(money, edition_code != 6);
}

int32_t DATABASE::create_starting_mls_targeted_allocation_money(int32_t team_id, int32_t amount, uint16_t year) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_MLS_TARGETED_ALLOCATION_MONEY);
    if (!table) return -1;
    auto* money = make_numbered<STARTING_MLS_TARGETED_ALLOCATION_MONEY>(table);
    money->team_id = team_id;
    money->amount = amount;
    money->year = year;
    return table->insert_record(money, edition_code != 6);
}

int32_t DATABASE::create_starting_serie_a_freed_non_eu_slot(int32_t team_id, uint16_t year) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_SERIE_A_FREED_NON_EU_SLOT);
    if (!table) return -1;
    auto* slot = make_numbered<STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT>(table);
    slot->team_id = team_id;
    slot->freed = 1;
    slot->year = year;
    return table->append_record_flagged(slot, edition_code != 6);
}

int32_t DATABASE::create_starting_serie_a_non_eu_slots_number(int32_t team_id, uint8_t slots, uint16_t year) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER);
    if (!table) return -1;
    auto* number = make_numbered<STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER>(table);
    number->team_id = team_id;
    number->slots = slots;
    number->year = year;
    return table->append_record_flagged(number, true);
}

int32_t DATABASE::create_starting_player_happiness(PERSON* person, TEAM_BASE* team, uint16_t reason,
                                                   uint8_t strength, int32_t value) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_PLAYER_HAPPINESS);
    if (!table) return -1;
    auto* happiness = make_numbered<STARTING_PLAYER_HAPPINESS>(table);
    happiness->person = person;
    happiness->team = team;
    happiness->reason = reason;
    happiness->strength = strength;
    happiness->value = value;
    return table->append_record_flagged(happiness, edition_code != 6);
}

STARTING_MEDIA_EXPECTATIONS* DATABASE::create_starting_media_expectations(DATABASE_RECORD* record, int32_t first,
                                                                          int32_t second, int32_t third) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_MEDIA_EXPECTATIONS);
    if (!table) return nullptr;
    auto* expectations = make_numbered<STARTING_MEDIA_EXPECTATIONS>(table);
    expectations->record = record;
    expectations->values = {first, second, third};
    table->append_record_flagged(expectations, edition_code != 6);
    return expectations;
}

STARTING_INJURY* DATABASE::create_starting_injury(PERSON* person, INJURY* injury, const cvdate::VH_DATE& start_date,
                                                  const cvdate::VH_DATE& end_date,
                                                  const std::array<uint8_t, 5>& bytes) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_INJURY);
    if (!table) return nullptr;
    auto* record = make_numbered<STARTING_INJURY>(table);
    record->person = person;
    record->injury = injury;
    record->start_date = start_date;
    record->end_date = end_date;
    record->bytes = bytes;
    table->insert_record(record, edition_code != 6);
    return record;
}

int32_t DATABASE::create_starting_confidence(DATABASE_RECORD* record, uint16_t first_value, uint16_t second_value) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_CONFIDENCE);
    if (!table) return -1;
    auto* confidence = make_numbered<STARTING_CONFIDENCE>(table);
    confidence->person = record;
    confidence->first_value = first_value;
    confidence->second_value = second_value;
    return table->append_record_flagged(confidence, edition_code != 6);
}

STARTING_CLUB_DEBT* DATABASE::create_starting_club_debt(DATABASE_RECORD* club_team, int32_t amount,
                                                        uint16_t monthly_payments, uint8_t lender_kind) {
    DATABASE_TABLE<STARTING_CLUB_DEBT>* table = typed_table<STARTING_CLUB_DEBT>(RECORD_TYPE_STARTING_CLUB_DEBT);
    if (!table) return nullptr;
    if (table->get_highest_unique_id() < 0) host().add_comp_error(vhcore::STRING("adding 0 unique id record"), true, 0);
    auto* debt = make_numbered<STARTING_CLUB_DEBT>(table);
    // A stale highest id (the table holds larger ids than it says) must not
    // hand out an id that a debt already has.
    while (table->find_typed_by_id(debt->unique_id)) ++debt->unique_id;
    debt->team = club_team;
    debt->amount = amount;
    debt->monthly_payments = monthly_payments;
    debt->lender_kind = lender_kind;
    // Into its unique-id place; the table's highest id rises past the ids
    // it holds, so later debts do not collide.
    table->insert_record_sorted(debt);
    for (auto record = table->records().rbegin(); record != table->records().rend(); ++record) {
        if (!*record) continue;
        if (static_cast<DATABASE_RECORD&>(**record).unique_id > table->get_highest_unique_id()) {
            table->set_highest_unique_id(static_cast<DATABASE_RECORD&>(**record).unique_id);
        }
        break;
    }
    return debt;
}

bool DATABASE::create_starting_future_transfer(PERSON* person, TEAM_BASE* team, const cvdate::VH_DATE& start_date,
                                               const std::array<int32_t, 6>& values, int32_t amount) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STARTING_FUTURE_TRANSFER);
    if (!table) return false;
    auto* transfer = make_numbered<STARTING_FUTURE_TRANSFER>(table);
    const DATABASE_TABLE_BASE* nations = get_table(RECORD_TYPE_NATION);
    if (edition_code == 6 && !(nations && (nations->state & RESOLVED_KIND_PERSON))) {
        transfer->person_index = index_of(person);
        transfer->person = RECORD_FIELD::stored_position(transfer->person_index);
    } else {
        transfer->person = person;
    }
    transfer->team = team;
    transfer->start_date = start_date;
    transfer->values = values;
    transfer->amount = amount;
    table->append_record_flagged(transfer, edition_code != 6);
    return true;
}

int32_t DATABASE::create_team_stadium_change(TEAM_BASE* team, STADIUM* new_stadium,
                                             const cvdate::VH_DATE& change_date, int32_t attendance,
                                             int32_t second_figure) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STADIUM_CHANGE);
    if (!table) return -1;
    auto* change = make_numbered<STADIUM_CHANGE>(table);
    change->team = team;
    change->new_stadium = new_stadium;
    // The stadium the team plays in now: its own, else its club's first
    // team's, following first teams while they lead elsewhere.
    const auto stadium_of = [](const TEAM_BASE* of) {
        const auto* club_team = dynamic_cast<const TEAM*>(of);
        return club_team ? club_team->get_stadium() : nullptr;
    };
    STADIUM* current = stadium_of(team);
    for (const TEAM_BASE* step = team; !current && step;) {
        const CLUB* club = step->get_club();
        const TEAM_BASE* first = club ? club->get_first_team() : nullptr;
        if (!first || first == step) break;
        current = stadium_of(first);
        step = first;
    }
    change->old_stadium = current;
    change->change_date = change_date;
    change->second_date.set(1, 1, 2000, 0);
    change->flag = 1;
    change->attendance = attendance;
    change->second_figure = second_figure;
    CLUB* club = team ? team->get_club() : nullptr;
    if (club && attendance > 0 && second_figure > 0) {
        club->create_in_game_data();
        change->previous_attendance = club->in_game_data->attendance;
        change->previous_second_figure = club->club_in_game_data->second_attendance_figure;
        club->in_game_data->attendance = attendance;
        club->in_game_data->minimum_attendance = attendance / 2;
        club->in_game_data->maximum_attendance = static_cast<int32_t>(int64_t{attendance} * 3 / 2);
        club->club_in_game_data->second_attendance_figure = second_figure;
    } else {
        change->previous_attendance = -1;
        change->previous_second_figure = -1;
    }
    return table->insert_record(change, edition_code != 6);
}

void DATABASE::add_next_sale_percentage_info(PERSON* person, TEAM_BASE* team, uint8_t percentage, int32_t amount) {
    // The kind byte of a clause that comes with the start data.
    constexpr uint8_t START_DATA_CLAUSE_KIND = 79;
    const auto* current_team = person ? dynamic_cast<const TEAM_BASE*>(person->get_current_team()) : nullptr;
    CLUB* keeper = current_team ? current_team->get_club() : nullptr;
    CLUB* beneficiary = team ? team->get_club() : nullptr;
    if (!keeper || !beneficiary) return;
    // Without in-game data the club has no list to keep the clause in.
    std::vector<TRANSFER_INFO*>* infos = get_info_list(*keeper);
    if (!infos) return;
    auto* info = NEXT_SALE_PERCENTAGE_INFO::create();
    info->person = full_key_of(person);
    info->club.club = beneficiary;
    info->first_byte = START_DATA_CLAUSE_KIND;
    info->percentage = static_cast<int8_t>(percentage);
    info->first_value = amount;
    infos->push_back(info);
}

}  // namespace db
