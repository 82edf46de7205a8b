#include <gtest/gtest.h>

#include "database/records/club_link.h"
#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {
namespace {

// Clubs and nations with one first team each; parents set by the test.
class PersonContractsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (CLUB_LINK* link : links) link->destroy();
        for (TEAM_CONTAINER* container : containers) {
            for (TEAM_BASE* team : container->teams) team->destroy(1);
            container->teams.clear();
            container->destroy(1);
        }
    }
    TEAM_BASE* team_of(TEAM_CONTAINER* container) {
        containers.push_back(container);
        TEAM* team = TEAM::create();
        team->container_kind = container->container_kind;
        team->container.set(container);
        container->teams.push_back(team);
        return team;
    }
    TEAM_BASE* club_team() { return team_of(CLUB::create()); }
    CLUB* club_of(TEAM_BASE* team) { return dynamic_cast<CLUB*>(team->get_container()); }
    static std::unique_ptr<BASIC_CONTRACT> contract(uint8_t kind, TEAM_BASE* team, int32_t wage = 0) {
        auto made = BASIC_CONTRACT::create(kind);
        made->team = team;
        made->wage = wage;
        return made;
    }

    // An affiliate link of kind 4: `parent` is the first club of it.
    void set_parent(CLUB* affiliate, CLUB* parent) {
        CLUB_LINK* link = CLUB_LINK::create();
        link->kind = 4;
        link->first_club.set(parent);
        link->second_club.set(affiliate);
        affiliate->links.push_back(link);
        links.push_back(link);
    }

    std::vector<CLUB_LINK*> links;
    std::vector<TEAM_CONTAINER*> containers;
    ACTUAL_NON_PLAYER person;
};

TEST_F(PersonContractsTest, ContractsGoToTheirPlaces) {
    TEAM_BASE* home = club_team();
    TEAM_BASE* national = team_of(NATION::create());
    person.add_contract(contract(CONTRACT_KIND_TRIAL, club_team()));
    person.add_contract(contract(CONTRACT_KIND_LOAN, club_team()));
    ASSERT_NE(person.get_loan_contract(), nullptr);
    EXPECT_EQ(person.get_extra_contract_kind_2(), nullptr);
    person.add_contract(contract(CONTRACT_KIND_FULL, national));
    EXPECT_EQ(person.get_main_contract(), nullptr);
    ASSERT_NE(person.get_nation_contract(), nullptr);
    EXPECT_EQ(person.get_nation_contract()->team.get(), national);
    person.add_contract(contract(CONTRACT_KIND_FULL, home));
    EXPECT_EQ(person.get_main_contract()->team.get(), home);
    EXPECT_EQ(person.get_other_contract(nullptr), nullptr);
    EXPECT_EQ(person.get_other_contract(person.get_main_contract()), person.get_loan_contract());

    person.remove_contract(person.get_loan_contract(), true, false);
    person.remove_contract(person.get_nation_contract(), true, false);
    EXPECT_EQ(person.extra_contracts, nullptr);
    EXPECT_EQ(person.get_first_extra_contract(), nullptr);
}

TEST_F(PersonContractsTest, AffiliatesFindTheirParentsContractAndCyclesEnd) {
    TEAM_BASE* parent_team = club_team();
    TEAM_BASE* affiliate_team = club_team();
    CLUB* parent = club_of(parent_team);
    CLUB* affiliate = club_of(affiliate_team);
    set_parent(affiliate, parent);
    person.add_contract(contract(CONTRACT_KIND_FULL, parent_team));
    EXPECT_EQ(person.find_contract_with_club(affiliate, 0), person.get_main_contract());
    // The B-club contract under the main club goes to its place.
    person.add_contract(contract(CONTRACT_KIND_B_CLUB, affiliate_team));
    EXPECT_EQ(person.find_b_club_contract_under(parent), person.get_contract_slot(2));

    ACTUAL_NON_PLAYER other;
    CLUB* a = club_of(club_team());
    CLUB* b = club_of(club_team());
    set_parent(a, b);
    set_parent(b, a);
    EXPECT_EQ(other.find_contract_with_club(a, 0), nullptr);
}

TEST_F(PersonContractsTest, OffersByStateAndRemoval) {
    TEAM_BASE* team = club_team();
    for (const uint8_t state : {1, 2}) {
        CONTRACT_OFFER* offer = CONTRACT_OFFER::create();
        offer->add_reference();
        offer->state = state;
        offer->contract = contract(CONTRACT_KIND_FULL, team);
        person.contract_offers.push_back(offer);
    }
    CONTRACT_OFFER* found = person.find_contract_offer(team, 1, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->state, 2);
    EXPECT_EQ(found->references.load(), 2);
    EXPECT_TRUE(person.remove_contract_offer(found));
    EXPECT_EQ(person.contract_offers.size(), 1u);
    person.remove_contract_offer_from_club(club_of(team));
    EXPECT_TRUE(person.contract_offers.empty());
}

TEST_F(PersonContractsTest, WageCostsNeverFallBelowZero) {
    TEAM_BASE* home = club_team();
    TEAM_BASE* away = club_team();
    person.add_contract(contract(CONTRACT_KIND_FULL, home, 1000));
    EXPECT_EQ(person.get_wage_cost(club_of(home), nullptr, false, false), 1000);
    auto loan = contract(CONTRACT_KIND_LOAN, away, 5000);
    loan->wage_share = 3000;
    person.add_contract(std::move(loan));
    // Loaned out: the loan's part (the main wage, being smaller) is taken off.
    EXPECT_EQ(person.get_wage_cost(club_of(home), nullptr, false, false), 0);
    EXPECT_EQ(person.get_wage_cost(club_of(away), nullptr, false, false), 3000);
    person.get_main_contract()->clauses.push_back({20, 3, 10});
    person.get_main_contract()->wage = 6000;
    EXPECT_EQ(person.get_wage_cost(club_of(home), nullptr, false, true), 5400);
    person.get_main_contract()->kind = CONTRACT_KIND_BASIC;
    EXPECT_EQ(person.get_wage_cost(nullptr, nullptr, false, false), 6000);
}

}  // namespace
}  // namespace db
