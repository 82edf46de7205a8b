// The actual person's own part of the record: contracts, contract offers,
// career plans, language links, job preferences and the dates and counts
// that tie a person to clubs; its stream form, references and take-over.
#include <algorithm>

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/record_resolution.h"
#include "database/records/stream_counts.h"
#include "database/records/team_records.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr int CONTRACT_SLOTS = 5;
constexpr uint64_t STATE_BIT_53 = uint64_t{1} << 53;
// Career plans of these jobs are not kept.
constexpr std::array<uint8_t, 4> DROPPED_PLAN_JOBS{36, 37, 42, 43};
// Stream order of the 14 job-preference bytes.
constexpr std::array<uint8_t, 14> JOB_PREFERENCE_ORDER{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12};
// Bytes of the smallest offer: its fixed items with no contract and no list.
constexpr int64_t MINIMUM_OFFER_BYTES = 1 + 1 + 1 + 4 + 4 + 8 + 4 + 2 + 1 + 4 + 1 + 5 + 5;

bool good(const vhcore::INPUT_STREAM& stream) { return stream.is_good(); }

bool is_removed(const DATABASE_RECORD* record) { return record && record->table_index < 0; }

// The club or nation a contract's team belongs to.
const TEAM_CONTAINER* container_of(const BASIC_CONTRACT& contract) {
    const auto* team = dynamic_cast<const TEAM_BASE*>(contract.team.get());
    return team ? team->get_container() : nullptr;
}

}  // namespace

// ---- contracts (shells of the fields the persons read)

BASIC_CONTRACT::~BASIC_CONTRACT() = default;

std::unique_ptr<BASIC_CONTRACT> BASIC_CONTRACT::create(uint8_t kind) {
    if (kind > CONTRACT_KIND_BASIC) return nullptr;
    return std::make_unique<BASIC_CONTRACT>(kind);
}

bool BASIC_CONTRACT::read(vhcore::INPUT_STREAM& stream) {
    int32_t team_index = -1;
    vhcore::read_int32(stream, team_index);
    team = RECORD_FIELD::stored_position(team_index);
    vhcore::read_int32(stream, team_index);
    second_team = RECORD_FIELD::stored_position(team_index);
    vhcore::read_uint8(stream, job);
    vhcore::read_uint8(stream, second_job);
    vhcore::read_uint16(stream, job_position);
    vhcore::read_uint16(stream, second_job_position);
    vhcore::read_int32(stream, wage);
    vhcore::read_int32(stream, wage_share);
    vhcore::read_int32(stream, expected_pay);
    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    clauses.clear();
    clauses.reserve(bounded_reserve(stream, count, 6));
    for (uint8_t i = 0; i < count; ++i) {
        CONTRACT_CLAUSE clause;
        vhcore::read_uint8(stream, clause.type);
        vhcore::read_uint8(stream, clause.condition);
        if (vhcore::read_int32(stream, clause.value) != vhcore::STREAM_STATUS_GOOD) return false;
        clauses.push_back(clause);
    }
    start_date.read(stream);
    end_date.read(stream);
    return good(stream);
}

bool BASIC_CONTRACT::write(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, reference_index(team));
    vhcore::write_int32(stream, reference_index(second_team));
    vhcore::write_uint8(stream, job);
    vhcore::write_uint8(stream, second_job);
    vhcore::write_uint16(stream, job_position);
    vhcore::write_uint16(stream, second_job_position);
    if (clauses.size() > ACTUAL_PERSON::MAX_LIST_COUNT) return false;
    vhcore::write_int32(stream, wage);
    vhcore::write_int32(stream, wage_share);
    vhcore::write_int32(stream, expected_pay);
    vhcore::write_uint8(stream, static_cast<uint8_t>(clauses.size()));
    for (const CONTRACT_CLAUSE& clause : clauses) {
        vhcore::write_uint8(stream, clause.type);
        vhcore::write_uint8(stream, clause.condition);
        vhcore::write_int32(stream, clause.value);
    }
    start_date.write(stream);
    return end_date.write(stream) && stream.is_good();
}

void BASIC_CONTRACT::resolve_references(ACTUAL_PERSON& holder) {
    person = &holder;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    for (RECORD_FIELD* field : {&team, &second_team}) {
        if (!field->holds_position()) continue;
        if (database) database->resolve_team_pointer(*field, 0);
        else field->set_none();
    }
}

std::unique_ptr<BASIC_CONTRACT> BASIC_CONTRACT::clone() const {
    auto copy = std::make_unique<BASIC_CONTRACT>(kind);
    copy->team = team;
    copy->second_team = second_team;
    copy->job = job;
    copy->second_job = second_job;
    copy->job_position = job_position;
    copy->second_job_position = second_job_position;
    copy->wage = wage;
    copy->wage_share = wage_share;
    copy->expected_pay = expected_pay;
    copy->clauses = clauses;
    copy->start_date = start_date;
    copy->end_date = end_date;
    copy->person = person;
    return copy;
}

bool ACTUAL_PERSON_EXTRA_CONTRACTS::empty() const {
    return std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return !slot; });
}

// ---- offers

bool OFFER_AMOUNT::read(vhcore::INPUT_STREAM& stream) {
    vhcore::read_int32(stream, value);
    vhcore::read_uint8(stream, kind);
    return good(stream);
}

bool OFFER_AMOUNT::write(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, value);
    return vhcore::write_uint8(stream, kind) == 0;
}

bool OFFER_LIST::read(vhcore::INPUT_STREAM& stream) {
    int32_t comp_index = -1;
    vhcore::read_int32(stream, comp_index);
    comp = RECORD_FIELD::stored_position(comp_index);
    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    values.clear();
    values.reserve(bounded_reserve(stream, count, 4));
    for (uint8_t i = 0; i < count; ++i) {
        int32_t entry = 0;
        if (vhcore::read_int32(stream, entry) != vhcore::STREAM_STATUS_GOOD) return false;
        values.push_back(entry);
    }
    return true;
}

bool OFFER_LIST::write(vhcore::OUTPUT_STREAM& stream) const {
    if (values.size() > ACTUAL_PERSON::MAX_LIST_COUNT) return false;
    vhcore::write_int32(stream, reference_index(comp));
    vhcore::write_uint8(stream, static_cast<uint8_t>(values.size()));
    for (int32_t entry : values) vhcore::write_int32(stream, entry);
    return stream.is_good();
}

CONTRACT_OFFER::CONTRACT_OFFER() = default;
CONTRACT_OFFER::~CONTRACT_OFFER() = default;

CONTRACT_OFFER* CONTRACT_OFFER::create() { return new CONTRACT_OFFER(); }

void CONTRACT_OFFER::release(CONTRACT_OFFER* offer) {
    if (offer && offer->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete offer;
}

bool CONTRACT_OFFER::read(vhcore::INPUT_STREAM& stream, uint16_t data_version) {
    uint8_t kind = CONTRACT_KIND_NONE;
    vhcore::read_uint8(stream, kind);
    vhcore::read_uint8(stream, state);
    vhcore::read_uint8(stream, byte_after_state);
    vhcore::read_uint32(stream, word_1);
    vhcore::read_int32(stream, word_2);
    vhcore::read_uint64(stream, value);
    if (!good(stream)) return false;
    contract.reset();
    if (kind != CONTRACT_KIND_NONE) {
        // An offer of a basic contract is refused; an unknown kind carries
        // no length, so reading on would misread everything after it.
        if (kind >= CONTRACT_KIND_BASIC) return false;
        contract = BASIC_CONTRACT::create(kind);
        if (!contract->read(stream)) {
            contract.reset();
            return false;
        }
    }
    date.read(stream);
    vhcore::read_uint16(stream, word_after_date);
    vhcore::read_uint8(stream, last_byte);
    vhcore::read_uint32(stream, flag_word);
    if (data_version >= ACTUAL_PERSON::OFFER_TAIL_DATA_VERSION) vhcore::read_uint32(stream, word_after_flags);
    uint8_t has_list = 0;
    if (vhcore::read_uint8(stream, has_list) != vhcore::STREAM_STATUS_GOOD) return false;
    list.reset();
    if (has_list == 1) {
        list = std::make_unique<OFFER_LIST>();
        if (!list->read(stream)) return false;
    }
    return first_amount.read(stream) && second_amount.read(stream);
}

bool CONTRACT_OFFER::write(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, contract ? contract->kind : uint8_t{CONTRACT_KIND_NONE});
    vhcore::write_uint8(stream, state);
    vhcore::write_uint8(stream, byte_after_state);
    vhcore::write_uint32(stream, word_1);
    vhcore::write_int32(stream, word_2);
    vhcore::write_uint64(stream, value);
    if (contract && !contract->write(stream)) return false;
    date.write(stream);
    vhcore::write_uint16(stream, word_after_date);
    vhcore::write_uint8(stream, last_byte);
    vhcore::write_uint32(stream, flag_word);
    vhcore::write_uint32(stream, word_after_flags);
    vhcore::write_uint8(stream, list ? 1 : 0);
    if (list && !list->write(stream)) return false;
    return first_amount.write(stream) && second_amount.write(stream) && stream.is_good();
}

// ---- the actual person

ACTUAL_PERSON::ACTUAL_PERSON() = default;

ACTUAL_PERSON::~ACTUAL_PERSON() { clean_up(); }

void ACTUAL_PERSON::clean_up() {
    job_preferences.reset();
    career_plans.reset();
    interaction_promise_count = 0;
    language_links.clear();
    language_links.shrink_to_fit();
    interested_clubs.clear();
    interested_clubs.shrink_to_fit();
    main_contract.reset();
    extra_contracts.reset();
    for (CONTRACT_OFFER* offer : contract_offers) CONTRACT_OFFER::release(offer);
    contract_offers.clear();
    contract_offers.shrink_to_fit();
    transfer_offer_ids.clear();
    transfer_offer_ids.shrink_to_fit();
    ACTUAL_PERSON_BASE::clean_up();
}

int32_t ACTUAL_PERSON::release_contract_offer(CONTRACT_OFFER* offer) {
    CONTRACT_OFFER::release(offer);
    return 0;
}

BASIC_CONTRACT* ACTUAL_PERSON::get_contract_slot(int slot) const {
    if (slot == 0) return main_contract.get();
    if (slot < 1 || slot >= CONTRACT_SLOTS || !extra_contracts) return nullptr;
    return extra_contracts->slots[static_cast<size_t>(slot - 1)].get();
}

void ACTUAL_PERSON::set_contract_slot(int slot, std::unique_ptr<BASIC_CONTRACT> contract) {
    if (contract) contract->person = this;
    if (slot == 0) {
        main_contract = std::move(contract);
        return;
    }
    if (slot < 1 || slot >= CONTRACT_SLOTS) return;
    if (!extra_contracts) {
        if (!contract) return;
        extra_contracts = std::make_unique<ACTUAL_PERSON_EXTRA_CONTRACTS>();
    }
    extra_contracts->slots[static_cast<size_t>(slot - 1)] = std::move(contract);
    if (extra_contracts->empty()) extra_contracts.reset();
}

bool ACTUAL_PERSON::read_own_part(vhcore::INPUT_STREAM& stream, uint16_t version) {
    vhcore::read_int16(stream, stored_word_1);
    if (!read_reference_by_version(stream, version, linked_club)) return false;
    vhcore::read_uint8(stream, international_appearances);
    vhcore::read_uint8(stream, international_goals);
    vhcore::read_uint8(stream, youth_international_appearances);
    vhcore::read_uint8(stream, youth_international_goals);
    nation_joined_date.read(stream);
    club_joined_date.read(stream);
    vhcore::read_uint8(stream, club_language_level);

    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    transfer_offer_ids.clear();
    transfer_offer_ids.reserve(bounded_reserve(stream, count, 4));
    for (uint8_t i = 0; i < count; ++i) {
        int32_t id = -1;
        if (vhcore::read_int32(stream, id) != vhcore::STREAM_STATUS_GOOD) return false;
        if (id != -1) transfer_offer_ids.push_back(id);
    }
    vhcore::read_int32(stream, non_playing_history_id);

    uint8_t slots = 0;
    if (vhcore::read_uint8(stream, slots) != vhcore::STREAM_STATUS_GOOD) return false;
    // The record holds five places; a sixth has nowhere to go and no length
    // to skip it by.
    if (slots > CONTRACT_SLOTS) return false;
    for (int slot = 0; slot < slots; ++slot) {
        uint8_t kind = CONTRACT_KIND_NONE;
        if (vhcore::read_uint8(stream, kind) != vhcore::STREAM_STATUS_GOOD) return false;
        if (kind == CONTRACT_KIND_NONE) continue;
        std::unique_ptr<BASIC_CONTRACT> contract = BASIC_CONTRACT::create(kind);
        if (!contract || !contract->read(stream)) return false;
        set_contract_slot(slot, std::move(contract));
    }

    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    contract_offers.reserve(contract_offers.size() + bounded_reserve(stream, count, MINIMUM_OFFER_BYTES));
    for (uint8_t i = 0; i < count; ++i) {
        CONTRACT_OFFER* offer = CONTRACT_OFFER::create();
        offer->add_reference();
        const bool read = offer->read(stream, version);
        if (read) {
            offer->add_reference();
            contract_offers.push_back(offer);
        }
        CONTRACT_OFFER::release(offer);
        if (!read) return false;
    }

    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    const int64_t link_bytes = version < WIDE_VALUES_DATA_VERSION ? 5 : 9;
    language_links.reserve(language_links.size() + bounded_reserve(stream, count, link_bytes));
    for (uint8_t i = 0; i < count; ++i) {
        PERSON_LANGUAGE_LINK link;
        read_reference_by_version(stream, version, link.language);
        if (vhcore::read_uint8(stream, link.level) != vhcore::STREAM_STATUS_GOOD) return false;
        language_links.push_back(link);
    }

    uint32_t plans = 0;
    if (vhcore::read_uint32(stream, plans) != vhcore::STREAM_STATUS_GOOD) return false;
    const bool with_state = version >= CAREER_PLAN_STATE_DATA_VERSION;
    if (plans != 0) {
        if (!career_plans) career_plans = std::make_unique<std::vector<std::unique_ptr<CAREER_PLAN>>>();
        career_plans->reserve(bounded_reserve(stream, plans, with_state ? 12 : 11));
    }
    for (uint32_t i = 0; i < plans; ++i) {
        auto plan = std::make_unique<CAREER_PLAN>();
        vhcore::read_uint8(stream, plan->attitude);
        vhcore::read_uint8(stream, plan->job);
        vhcore::read_uint8(stream, plan->target_kind);
        if (with_state) vhcore::read_uint8(stream, plan->state);
        uint32_t id = 0;
        uint32_t original = 0;
        vhcore::read_uint32(stream, id);
        vhcore::read_uint32(stream, original);
        if (!good(stream)) return false;
        plan->target = {static_cast<int32_t>(id), static_cast<int32_t>(original == 0 ? id : original)};
        if (std::find(DROPPED_PLAN_JOBS.begin(), DROPPED_PLAN_JOBS.end(), plan->job) != DROPPED_PLAN_JOBS.end())
            continue;
        career_plans->push_back(std::move(plan));
    }

    uint8_t has_preferences = 0;
    if (vhcore::read_uint8(stream, has_preferences) != vhcore::STREAM_STATUS_GOOD) return false;
    if (has_preferences) {
        auto preferences_read = std::make_unique<JOB_PREFERENCES>();
        for (uint8_t position : JOB_PREFERENCE_ORDER) vhcore::read_uint8(stream, preferences_read->ratings[position]);
        if (!good(stream)) return false;
        job_preferences = std::move(preferences_read);
    }

    int16_t clubs = 0;
    if (vhcore::read_int16(stream, clubs) != vhcore::STREAM_STATUS_GOOD || clubs < 0) return false;
    interested_clubs.clear();
    interested_clubs.reserve(bounded_reserve(stream, static_cast<uint64_t>(clubs), 4));
    for (int16_t i = 0; i < clubs; ++i) {
        int32_t club = 0;
        if (vhcore::read_int32(stream, club) != vhcore::STREAM_STATUS_GOOD) return false;
        interested_clubs.push_back(club);
    }

    vhcore::read_int16(stream, stored_word_2);
    club_nation_joined_date.read(stream);
    vhcore::read_uint8(stream, youth_international_extra);
    further_date_1.read(stream);
    further_date_2.read(stream);
    vhcore::read_int32(stream, playing_history_id);
    int32_t agent_index = -1;
    vhcore::read_int32(stream, agent_index);
    agent = RECORD_FIELD::stored_position(agent_index);
    agent_date.read(stream);
    vhcore::read_int8(stream, coded_status);
    vhcore::read_uint64(stream, person_state_flags);
    if (!good(stream)) return false;
    if (version <= STATE_BIT_53_DATA_VERSION) person_state_flags &= ~STATE_BIT_53;
    return true;
}

bool ACTUAL_PERSON::write_own_part(vhcore::OUTPUT_STREAM& stream) const {
    // Counts that do not fit their field are refused, not cut.
    if (transfer_offer_ids.size() > MAX_LIST_COUNT || contract_offers.size() > MAX_LIST_COUNT ||
        language_links.size() > MAX_LIST_COUNT || interested_clubs.size() > MAX_INTERESTED_CLUBS)
        return false;
    vhcore::write_int16(stream, stored_word_1);
    write_reference_index(stream, linked_club);
    vhcore::write_uint8(stream, international_appearances);
    vhcore::write_uint8(stream, international_goals);
    vhcore::write_uint8(stream, youth_international_appearances);
    vhcore::write_uint8(stream, youth_international_goals);
    nation_joined_date.write(stream);
    club_joined_date.write(stream);
    vhcore::write_uint8(stream, club_language_level);
    vhcore::write_uint8(stream, static_cast<uint8_t>(transfer_offer_ids.size()));
    for (int32_t id : transfer_offer_ids) vhcore::write_int32(stream, id);
    vhcore::write_int32(stream, non_playing_history_id);
    vhcore::write_uint8(stream, CONTRACT_SLOTS);
    for (int slot = 0; slot < CONTRACT_SLOTS; ++slot) {
        const BASIC_CONTRACT* contract = get_contract_slot(slot);
        vhcore::write_uint8(stream, contract ? contract->kind : uint8_t{CONTRACT_KIND_NONE});
        if (contract && !contract->write(stream)) return false;
    }
    vhcore::write_uint8(stream, static_cast<uint8_t>(contract_offers.size()));
    for (const CONTRACT_OFFER* offer : contract_offers)
        if (!offer->write(stream)) return false;
    vhcore::write_uint8(stream, static_cast<uint8_t>(language_links.size()));
    for (const PERSON_LANGUAGE_LINK& link : language_links) {
        write_reference_index(stream, link.language);
        vhcore::write_uint8(stream, link.level);
    }
    vhcore::write_uint32(stream, career_plans ? static_cast<uint32_t>(career_plans->size()) : 0);
    if (career_plans) {
        for (const auto& plan : *career_plans) {
            vhcore::write_uint8(stream, plan->attitude);
            vhcore::write_uint8(stream, plan->job);
            vhcore::write_uint8(stream, plan->target_kind);
            vhcore::write_uint8(stream, plan->state);
            vhcore::write_int32(stream, plan->target.unique_id);
            vhcore::write_int32(stream, plan->target.random_id == 0 ? plan->target.unique_id : plan->target.random_id);
        }
    }
    vhcore::write_uint8(stream, job_preferences ? 1 : 0);
    if (job_preferences)
        for (uint8_t position : JOB_PREFERENCE_ORDER) vhcore::write_uint8(stream, job_preferences->ratings[position]);
    vhcore::write_int16(stream, static_cast<int16_t>(interested_clubs.size()));
    for (int32_t club : interested_clubs) vhcore::write_int32(stream, club);
    vhcore::write_int16(stream, stored_word_2);
    club_nation_joined_date.write(stream);
    vhcore::write_uint8(stream, youth_international_extra);
    further_date_1.write(stream);
    further_date_2.write(stream);
    vhcore::write_int32(stream, playing_history_id);
    vhcore::write_int32(stream, reference_index(agent));
    agent_date.write(stream);
    vhcore::write_int8(stream, coded_status);
    return vhcore::write_uint64(stream, person_state_flags) == 0;
}

bool ACTUAL_PERSON::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    const uint16_t version = arguments.database ? arguments.database->loaded_data_version : CURRENT_DATA_VERSION;
    return read_own_part(stream, version) && read_base_part(stream, version) && read_person_part(stream, arguments);
}

bool ACTUAL_PERSON::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    return write_own_part(stream) && write_base_part(stream) && write_person_part(stream);
}

bool ACTUAL_PERSON::resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) {
    if (linked_club.holds_position())
        resolve_record_pointer(&database, linked_club, database.get_table(RECORD_TYPE_CLUB), status,
                               RESOLVED_KIND_OTHER, 0);
    for (int slot = 0; slot < CONTRACT_SLOTS; ++slot) {
        BASIC_CONTRACT* contract = get_contract_slot(slot);
        if (!contract) continue;
        contract->resolve_references(*this);
        const auto* team = dynamic_cast<const TEAM_BASE*>(contract->team.get());
        if (team && !team->is_national()) {
            const auto* club = dynamic_cast<const CLUB*>(team->get_container());
            if (club && !club->nation) set_contract_slot(slot, nullptr);
        }
    }
    for (PERSON_LANGUAGE_LINK& link : language_links)
        if (link.language.holds_position()) database.resolve_language_pointer(link.language, status);
    for (CONTRACT_OFFER* offer : contract_offers) {
        if (offer->contract) offer->contract->resolve_references(*this);
        if (offer->list && offer->list->comp.holds_position()) database.resolve_comp_pointer(offer->list->comp, status);
    }
    // The agents' own table is the agents' owner's; until it exists the
    // stored index stays.
    return ACTUAL_PERSON_BASE::resolve_record_references(database, server, status);
}

void ACTUAL_PERSON::drop_references_to_removed_records() {
    if (is_removed(linked_club.get())) linked_club.set_none();
    for (int slot = CONTRACT_SLOTS - 1; slot >= 0; --slot) {
        const BASIC_CONTRACT* contract = get_contract_slot(slot);
        if (!contract) continue;
        const TEAM_CONTAINER* owner = container_of(*contract);
        if (is_removed(contract->team.get()) || is_removed(owner)) set_contract_slot(slot, nullptr);
    }
}

void ACTUAL_PERSON::copy_from(PERSON& other) {
    ACTUAL_PERSON* source = other.as_actual_person();
    if (source && source != this) {
        international_appearances = source->get_international_appearances();
        international_goals = source->get_international_goals();
        nation_joined_date = source->nation_joined_date;
        club_joined_date = source->club_joined_date;
        club_nation_joined_date = source->club_nation_joined_date;
        youth_international_appearances = source->youth_international_appearances;
        youth_international_goals = source->youth_international_goals;
        linked_club = source->linked_club;
        stored_word_1 = source->stored_word_1;
        non_playing_history_id = source->non_playing_history_id;
        playing_history_index = source->playing_history_index;
        non_playing_history_index = source->non_playing_history_index;
        playing_history_id = source->playing_history_id;
        further_date_1 = source->further_date_1;
        further_date_2 = source->further_date_2;
        club_language_level = source->club_language_level;
        agent = source->agent;
        agent_date = source->agent_date;
        coded_status = source->coded_status;
        job_preferences = std::move(source->job_preferences);
        main_contract = std::move(source->main_contract);
        extra_contracts = std::move(source->extra_contracts);
        for (int slot = 0; slot < CONTRACT_SLOTS; ++slot)
            if (BASIC_CONTRACT* contract = get_contract_slot(slot)) contract->person = this;
        for (PERSON_LANGUAGE_LINK& link : source->language_links) language_links.push_back(link);
        source->language_links.clear();
        career_plans = std::move(source->career_plans);
        for (CONTRACT_OFFER* offer : contract_offers) CONTRACT_OFFER::release(offer);
        contract_offers = std::move(source->contract_offers);
        source->contract_offers.clear();
        transfer_offer_ids = std::move(source->transfer_offer_ids);
        source->transfer_offer_ids.clear();
        youth_international_extra = source->youth_international_extra;
        person_state_flags = source->person_state_flags;
        interaction_promise_count = source->interaction_promise_count;
        source->interaction_promise_count = 0;
    }
    ACTUAL_PERSON_BASE::copy_from(other);
}

ACTUAL_PERSON* ACTUAL_PERSON::swap_lists_with(PERSON& other) {
    ACTUAL_PERSON* source = other.as_actual_person();
    if (source && source != this) std::swap(language_links, source->language_links);
    return source;
}

}  // namespace db
