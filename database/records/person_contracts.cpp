// Which contract goes into which of a person's places, how contracts, the
// club under contract and contract offers are found and removed, and what a
// person's contracts cost a club.
#include <algorithm>
#include <vector>

#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {

namespace {

constexpr int SLOT_MAIN = 0;
constexpr int SLOT_TEMPORARY = 1;  // extra 0: loan, trial, youth trial
constexpr int SLOT_B_CLUB = 2;     // extra 1: B club under the main club
constexpr int SLOT_NATION = 3;     // extra 2: the national team's contract
constexpr int SLOT_OTHER_B = 4;    // extra 3: another B club
constexpr int SLOTS = 5;
// A club link kind whose loans do not count.
constexpr uint8_t UNCOUNTED_LOAN_LINK = 18;
// Clause 20 lowers the wage by a share for these conditions.
constexpr uint8_t WAGE_SHARE_CLAUSE = 20;
constexpr std::array<uint8_t, 20> WAGE_SHARE_CONDITIONS{3,  4,  5,  8,  9,  10, 11, 13, 14, 15,
                                                        19, 20, 21, 22, 24, 25, 26, 29, 40, 41};

const TEAM_BASE* team_of(const BASIC_CONTRACT* contract) {
    return contract ? dynamic_cast<const TEAM_BASE*>(contract->team.get()) : nullptr;
}

// The club or nation of a contract's team.
const TEAM_CONTAINER* owner_of(const BASIC_CONTRACT* contract) {
    const TEAM_BASE* team = team_of(contract);
    return team ? team->get_container() : nullptr;
}

// The club of a club team; none for a national team.
const CLUB* club_of_team(const TEAM_BASE* team) {
    if (!team || team->is_national()) return nullptr;
    return dynamic_cast<const CLUB*>(team->get_container());
}

const CLUB* club_of(const BASIC_CONTRACT* contract) { return club_of_team(team_of(contract)); }

bool is_nation(const DATABASE_RECORD* record) { return record && record->get_record_type() == RECORD_TYPE_NATION; }

const CLUB* parent_of(const DATABASE_RECORD* record) {
    const auto* club = dynamic_cast<const CLUB*>(record);
    return club ? club->get_parent_club() : nullptr;
}

bool is_valid(const BASIC_CONTRACT* contract) { return contract && contract->kind != CONTRACT_KIND_BASIC; }

// Whether a club owns a link of the kind whose loans do not count.
bool has_uncounted_loans(const CLUB* club) {
    (void)club;
    (void)UNCOUNTED_LOAN_LINK;
    // Club links reach the record layer through the parent-club finder
    // only; no link of this kind is known here.
    return false;
}

int32_t loan_amount(const BASIC_CONTRACT& loan) {
    return loan.wage_share != -1 && loan.wage_share < loan.wage ? loan.wage_share : loan.wage;
}

}  // namespace

BASIC_CONTRACT* ACTUAL_PERSON::get_valid_main_contract() const {
    return is_valid(main_contract.get()) ? main_contract.get() : nullptr;
}

BASIC_CONTRACT* ACTUAL_PERSON::get_valid_nation_contract() const {
    BASIC_CONTRACT* contract = get_contract_slot(SLOT_NATION);
    return is_valid(contract) ? contract : nullptr;
}

BASIC_CONTRACT* ACTUAL_PERSON::get_valid_main_contract_for() const {
    BASIC_CONTRACT* main = get_valid_main_contract();
    if (!main || !main->team.get()) return main;
    CONTRACT_OFFER* offer = find_contract_offer(main->team.get(), 1, false);
    BASIC_CONTRACT* agreed = offer && offer->contract ? offer->contract.get() : main;
    CONTRACT_OFFER::release(offer);
    return agreed;
}

BASIC_CONTRACT* ACTUAL_PERSON::get_other_contract(const BASIC_CONTRACT* other) const {
    if (!other) return nullptr;
    for (int slot = 0; slot < SLOTS; ++slot) {
        BASIC_CONTRACT* contract = get_contract_slot(slot);
        if (!contract || contract == other) continue;
        if (contract->kind == CONTRACT_KIND_BASIC || contract->kind == CONTRACT_KIND_B_CLUB) continue;
        if (contract->kind == CONTRACT_KIND_LOAN && has_uncounted_loans(club_of(contract))) continue;
        return contract;
    }
    return nullptr;
}

BASIC_CONTRACT* ACTUAL_PERSON::find_b_club_contract_under(const DATABASE_RECORD* club) const {
    if (!extra_contracts) return nullptr;
    for (const int slot : {SLOT_B_CLUB, SLOT_OTHER_B}) {
        BASIC_CONTRACT* contract = get_contract_slot(slot);
        const CLUB* b_club = club_of(contract);
        if (b_club && b_club->get_parent_club() == club) return contract;
    }
    return nullptr;
}

BASIC_CONTRACT* ACTUAL_PERSON::find_contract_with_club(const DATABASE_RECORD* club, uint32_t flags) const {
    // Parent chains may loop: every club is tried once.
    std::vector<const DATABASE_RECORD*> tried;
    const DATABASE_RECORD* searched = club;
    uint32_t mode = flags;
    while (searched) {
        if (std::find(tried.begin(), tried.end(), searched) != tried.end()) return nullptr;
        tried.push_back(searched);
        const DATABASE_RECORD* restart = nullptr;
        for (int slot = 0; slot < SLOTS && !restart; ++slot) {
            BASIC_CONTRACT* contract = get_contract_slot(slot);
            if (!contract) continue;
            const TEAM_CONTAINER* owner = owner_of(contract);
            if (!(mode & 1) && !is_nation(searched) && contract->kind == CONTRACT_KIND_B_CLUB && owner &&
                !is_nation(owner)) {
                const CLUB* searched_parent = parent_of(searched);
                const CLUB* owner_parent = parent_of(owner);
                if (searched_parent && owner_parent && (owner == searched || owner_parent == searched_parent)) {
                    restart = searched_parent;
                    break;
                }
            }
            if (owner && owner == searched) return contract;
        }
        if (!restart) {
            if (is_nation(searched)) return nullptr;
            restart = parent_of(searched);
        }
        searched = restart;
        mode = 0;
    }
    return nullptr;
}

void ACTUAL_PERSON::remove_contract(BASIC_CONTRACT* contract, bool destroy, bool with_b_club) {
    if (!contract) return;
    if (with_b_club) {
        if (BASIC_CONTRACT* b_club = find_b_club_contract_under(owner_of(contract)); b_club && b_club != contract)
            remove_contract(b_club, true, false);
    }
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (get_contract_slot(slot) != contract) continue;
        std::unique_ptr<BASIC_CONTRACT>& place =
            slot == SLOT_MAIN ? main_contract : extra_contracts->slots[static_cast<size_t>(slot - 1)];
        if (!destroy) (void)place.release();  // the caller keeps it
        set_contract_slot(slot, nullptr);
        return;
    }
}

void ACTUAL_PERSON::add_contract(std::unique_ptr<BASIC_CONTRACT> contract) {
    if (!contract) return;
    contract->person = this;
    int slot = -1;
    switch (contract->kind) {
        case CONTRACT_KIND_LOAN:
        case CONTRACT_KIND_TRIAL:
        case CONTRACT_KIND_YOUTH_TRIAL:
            slot = SLOT_TEMPORARY;
            break;
        case CONTRACT_KIND_FULL:
        case CONTRACT_KIND_BASIC:
            slot = club_of(contract.get()) ? SLOT_MAIN : SLOT_NATION;
            break;
        case CONTRACT_KIND_B_CLUB: {
            const CLUB* parent = parent_of(club_of(contract.get()));
            if (main_contract) {
                slot = club_of(main_contract.get()) == parent ? SLOT_B_CLUB : SLOT_OTHER_B;
            } else if (!parent) {
                slot = SLOT_B_CLUB;
            } else {
                slot = SLOT_B_CLUB;
                const auto* own_team = dynamic_cast<const TEAM_BASE*>(get_team());
                if (parent->get_first_team() && own_team && own_team->get_container() == parent) {
                    const BASIC_CONTRACT* trial = find_contract_with_club(parent, 0);
                    if (is_valid(trial) &&
                        (trial->kind == CONTRACT_KIND_TRIAL || trial->kind == CONTRACT_KIND_YOUTH_TRIAL))
                        slot = SLOT_OTHER_B;
                }
            }
            break;
        }
        default:
            return;
    }
    set_contract_slot(slot, std::move(contract));
}

void ACTUAL_PERSON::destroy_all_contracts() {
    main_contract.reset();
    extra_contracts.reset();
}

DATABASE_RECORD* ACTUAL_PERSON::get_contract_team_for(bool of_player) const {
    if (const BASIC_CONTRACT* main = get_valid_main_contract()) {
        const TEAM_CONTAINER* owner = owner_of(main);
        // The player's own team in it is the players' data; the first team
        // stands for it until then.
        (void)of_player;
        return owner ? owner->get_first_team() : nullptr;
    }
    DATABASE_RECORD* team = get_team();
    if (team && !main_contract && (!extra_contracts || extra_contracts->empty())) return team;
    return get_staff_club_team();
}

DATABASE_RECORD* ACTUAL_PERSON::get_contract_team_club() const {
    if (const TEAM_CONTAINER* owner = owner_of(get_valid_main_contract())) return const_cast<TEAM_CONTAINER*>(owner);
    const auto* team = dynamic_cast<const TEAM_BASE*>(get_team());
    return team ? team->get_container() : nullptr;
}

bool ACTUAL_PERSON::has_staff_contract() const {
    return main_contract && (main_contract->job > 1 || main_contract->second_job > 1);
}

CONTRACT_OFFER* ACTUAL_PERSON::find_contract_offer(const DATABASE_RECORD* team_record, int filter, bool strict) const {
    const auto* team = dynamic_cast<const TEAM_BASE*>(team_record);
    const TEAM_CONTAINER* team_owner = team ? team->get_container() : nullptr;
    const CLUB* team_club = club_of_team(team);
    const CLUB* team_parent = team_club ? team_club->get_parent_club() : nullptr;
    for (CONTRACT_OFFER* offer : contract_offers) {
        if (team) {
            const BASIC_CONTRACT* contract = offer->contract.get();
            if (!contract) continue;
            const TEAM_CONTAINER* offer_owner = owner_of(contract);
            bool matches = false;
            if (strict) {
                if (!team_of(contract)) continue;
                const DATABASE_RECORD* owner = offer_owner;
                const CLUB* offer_club = club_of(contract);
                if ((offer->flag_word & 0x80) && offer_club && offer_club->get_parent_club())
                    owner = offer_club->get_parent_club();
                matches = owner == team_owner;
            } else if (offer_owner == team_owner) {
                matches = true;
            } else if (team_parent && offer_owner == team_parent) {
                const TEAM_BASE* first = nullptr;
                if ((contract->job & 1) && team_club && team_club->get_parent_club()) first = team_parent->get_first_team();
                else first = team_owner && team_owner->get_first_team() ? team_owner->get_first_team() : team;
                matches = first && first->get_container() == offer_owner;
            }
            if (!matches) continue;
        }
        if (filter == 2 && (offer->state == 3 || offer->state == 4)) continue;
        if (filter == 1 && offer->state != 2) continue;
        offer->add_reference();
        return offer;
    }
    return nullptr;
}

bool ACTUAL_PERSON::remove_contract_offer(CONTRACT_OFFER* offer) {
    if (!offer) return false;
    const auto found = std::find(contract_offers.begin(), contract_offers.end(), offer);
    const bool listed = found != contract_offers.end();
    if (listed) {
        contract_offers.erase(found);
        CONTRACT_OFFER::release(offer);
    }
    CONTRACT_OFFER::release(offer);
    return listed;
}

void ACTUAL_PERSON::remove_contract_offer_from_club(const DATABASE_RECORD* club) {
    for (auto it = contract_offers.begin(); it != contract_offers.end(); ++it) {
        if (owner_of((*it)->contract.get()) != club || !club) continue;
        CONTRACT_OFFER* offer = *it;
        contract_offers.erase(it);
        CONTRACT_OFFER::release(offer);
        return;
    }
    // Otherwise the actual-person helper would be asked; it does nothing.
}

int32_t ACTUAL_PERSON::get_wage_cost(const DATABASE_RECORD* club, int32_t* extra_pay, bool with_bonuses,
                                     bool without_loan) const {
    if (main_contract && main_contract->kind == CONTRACT_KIND_BASIC) return main_contract->wage;
    const BASIC_CONTRACT* main = get_valid_main_contract();
    const BASIC_CONTRACT* extra = without_loan ? nullptr : get_contract_slot(SLOT_TEMPORARY);
    int32_t extra_amount = 0;
    if (main && main->kind == CONTRACT_KIND_FULL) extra_amount = main->expected_pay - main->wage;
    int64_t total = 0;
    if (extra) {
        if (club_of(extra) != club) {
            if (extra->kind == CONTRACT_KIND_LOAN) {
                int32_t amount = loan_amount(*extra);
                if (main && main->wage < amount) amount = main->wage;
                total = -static_cast<int64_t>(amount);
                if (with_bonuses) total -= extra_amount;
            }
        } else {
            total = extra->kind == CONTRACT_KIND_LOAN ? loan_amount(*extra) : extra->wage;
            if (total == 0) extra_amount = 0;
        }
    }
    if (main && club_of(main) == club) {
        total += main->wage;
        for (const CONTRACT_CLAUSE& clause : main->clauses) {
            if (clause.type != WAGE_SHARE_CLAUSE || clause.value < 1 || clause.value > 100) continue;
            if (std::find(WAGE_SHARE_CONDITIONS.begin(), WAGE_SHARE_CONDITIONS.end(), clause.condition) ==
                WAGE_SHARE_CONDITIONS.end())
                continue;
            total -= static_cast<int64_t>(clause.value * 0.01 * main->wage);
            break;
        }
        if (with_bonuses) total += extra_amount;
    }
    if (main) {
        const BASIC_CONTRACT* b_club = find_b_club_contract_under(club_of(main));
        if (b_club && club_of(b_club) == club) total += b_club->wage;
    }
    if (extra_pay) *extra_pay = extra_amount;
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

}  // namespace db
