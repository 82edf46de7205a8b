// Team managers, related teams, types seen from a club, strength and the
// choice of staff.
#include <gtest/gtest.h>

#include "database/records/tests/team_queries_support.h"

namespace db::testing {
namespace {

using TeamRelationsTest = TeamQueriesTest;

TEST_F(TeamRelationsTest, SeniorAndJuniorTeamsFollowTheLadderAndTheLinks) {
    CLUB* parent = club(1);
    CLUB* affiliate = club(2);
    TEAM* first = team_of(*parent, 0, 10);
    TEAM* reserves = team_of(*parent, 1, 11);
    TEAM* affiliate_first = team_of(*affiliate, 0, 20);
    TEAM* affiliate_youth = team_of(*affiliate, 11, 21);
    EXPECT_EQ(reserves->get_senior_team(false, false), first);
    EXPECT_EQ(first->get_senior_team(true, true), nullptr);
    EXPECT_EQ(first->get_junior_team(false, false), reserves);
    EXPECT_EQ(reserves->get_junior_team(true, false), nullptr);  // no parent link

    link(*parent, *affiliate, 6);
    parent->affiliate_teams.push_back(affiliate_first);
    // In the editor only affiliate teams with a nation count.
    EXPECT_EQ(first->get_junior_team(true, false), reserves);
    affiliate->nation = add<NATION>(RECORD_TYPE_NATION, 5);
    EXPECT_EQ(first->get_junior_team(true, false), affiliate_first);
    EXPECT_EQ(first->get_junior_team(false, false), reserves);
    EXPECT_EQ(affiliate_first->get_senior_team(true, false), first);
    // The last team of the affiliate's list: the next team in the parent's
    // combined list, else the parent's first team that is not a first team.
    EXPECT_EQ(affiliate_youth->get_junior_team(true, false), nullptr);  // not in the parent's list
    EXPECT_EQ(affiliate_first->get_junior_team(false, false), affiliate_youth);
    EXPECT_TRUE(affiliate_first->is_related_team(first));
    EXPECT_TRUE(first->is_related_team(affiliate_first));
    EXPECT_FALSE(first->is_related_team(reserves));  // same club

    // Skipping inactive teams passes over disabled ones.
    TEAM* under_19 = team_of(*parent, 11, 12);
    reserves->status_flags = 0x04;
    EXPECT_EQ(first->get_junior_team(false, true), under_19);
}

TEST_F(TeamRelationsTest, TypesSeenFromAClub) {
    CLUB* parent = club(1);
    CLUB* affiliate = club(2);
    TEAM* parent_first = team_of(*parent, 0, 10);
    TEAM* affiliate_first = team_of(*affiliate, 0, 20);
    TEAM* affiliate_youth = team_of(*affiliate, 11, 21);
    link(*parent, *affiliate, 6);
    EXPECT_EQ(affiliate_first->get_type_seen_from_club(parent), 16);
    EXPECT_EQ(affiliate_youth->get_type_seen_from_club(parent), 36);
    EXPECT_EQ(affiliate_first->get_type_seen_from_club(affiliate), 0);
    EXPECT_EQ(affiliate_youth->get_type_seen_from_club(affiliate), 11);
    // From a club that is neither, its own first team is none.
    EXPECT_EQ(affiliate_first->get_type_seen_from_club(club(3)), 255);
    EXPECT_EQ(affiliate_youth->get_type_seen_from_club(club(4)), 11);
    // A first team limited to 21 is seen by its club as an under-21 team.
    parent_first->store_maximum_age(21);
    EXPECT_EQ(parent_first->get_type_seen_from_club(parent), 10);
    // Without a parent a first team seen from no club is none.
    EXPECT_EQ(parent_first->get_type_seen_from_club(nullptr), 255);
}

TEST_F(TeamRelationsTest, ManagersComeFromTheTeamTheFirstTeamOrTheResponsibleStaff) {
    CLUB* parent = club(1);
    CLUB* affiliate = club(2);
    TEAM* first = team_of(*affiliate, 0, 10);
    TEAM* linked = team_of(*affiliate, TEAM_TYPE_LINKED, 11);
    TEAM* reserves = team_of(*affiliate, 1, 12);
    PERSON* human = person(100);
    PERSON* coach = person(101);
    PERSON* parent_coach = person(102);
    EXPECT_EQ(reserves->get_manager(), nullptr);

    first->manager = human;
    EXPECT_EQ(linked->get_manager(), nullptr);  // not human
    persons.humans.insert(human);
    EXPECT_EQ(linked->get_manager(), human);
    EXPECT_EQ(first->get_human_manager(), human);
    EXPECT_TRUE(reserves->has_human_manager(true, true));
    EXPECT_FALSE(reserves->has_human_manager(true, false));
    EXPECT_FALSE(reserves->has_human_manager(false, true));  // no profile

    // The reserves' manager is whoever holds responsibility 170 for them.
    affiliate->nation = add<NATION>(RECORD_TYPE_NATION, 5);
    RESPONSIBILITY_LIBRARY::add_entry(affiliate->get_or_create_responsibilities(), 170, 1, 0, coach);
    EXPECT_EQ(reserves->get_manager(), coach);

    // An affiliate of a club with a human manager takes the parent's.
    link(*parent, *affiliate, 4);
    TEAM* parent_first = team_of(*parent, 0, 30);
    PERSON* parent_human = person(103);
    parent_first->manager = parent_human;
    persons.humans.insert(parent_human);
    RESPONSIBILITY_LIBRARY::add_entry(parent->get_or_create_responsibilities(), 170, 13, 0, parent_coach);
    EXPECT_EQ(reserves->get_manager(), parent_coach);
}

TEST_F(TeamRelationsTest, StrengthRatings) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 5);
    TEAM* national = team_of(*nation, 0, 10);
    national->reputation = 5000;
    persons.squad_rating = 36000;  // D = 9000
    EXPECT_EQ(national->get_strength_rating(1), 6200);
    EXPECT_EQ(national->get_strength_rating(0), 7800);
    persons.squad_rating = 31000;  // D = 7750: between 1.5 and 1.6 R
    EXPECT_EQ(national->get_strength_rating(1), 6375);
    persons.squad_rating = 400000;
    EXPECT_EQ(national->get_strength_rating(0), 10000);
    persons.squad_rating = 0;
    national->reputation = 0;
    EXPECT_EQ(national->get_strength_rating(0), 1);

    CLUB* owner = club(1);
    TEAM* first = team_of(*owner, 0, 20);
    TEAM* reserves = team_of(*owner, 1, 21);
    first->reputation = 4000;
    reserves->reputation = 4000;
    // D = 6000 is 0.3 G above 1.2 G; in single precision 1.5 - 1.2 comes out
    // just below 0.3, so G grows by 1199.
    persons.squad_rating = 24000;
    EXPECT_EQ(first->get_strength_rating(0), 5759);
    EXPECT_EQ(reserves->get_strength_rating(0), 5400);
    // A reputation of 0 counts as 1 instead of being divided by.
    first->reputation = 0;
    persons.squad_rating = 4000;
    EXPECT_EQ(first->get_strength_rating(0), 999);
}

TEST_F(TeamRelationsTest, TheBestStaffMemberForARole) {
    STAFF_ATTRIBUTES calm;
    calm.ppro = 10;
    calm.pspo = 12;
    calm.ptem = 8;
    calm.pcvy = 20;
    EXPECT_EQ(score_staff_for_role(3, calm), 31);
    STAFF_ATTRIBUTES scaled;
    scaled.values[31] = 100;  // capped at 20
    scaled.values[33] = -10;  // raised to 1
    EXPECT_EQ(score_staff_for_role(2, scaled), 21);
    EXPECT_EQ(score_staff_for_role(6, scaled), 0);

    CLUB* owner = club(1);
    TEAM* first = team_of(*owner, 0, 10);
    PERSON* a = person(100);
    PERSON* b = person(101);
    PERSON* elsewhere = person(102);
    owner->staff_list_1 = {a, b, elsewhere};
    STAFF_ATTRIBUTES rated;
    rated.ncra = 50;
    persons.staff[a] = rated;
    persons.staff[b] = rated;
    rated.ncra = 90;
    persons.staff[elsewhere] = rated;
    persons.contracts[a] = {20, first, 0, nullptr, 1};
    persons.contracts[b] = {3, nullptr, 21, first, 1};
    persons.contracts[elsewhere] = {20, nullptr, 0, nullptr, 1};
    EXPECT_EQ(first->find_best_staff_member(0), a);  // equal scores: the first collected
    persons.staff[b].ncra = 51;
    EXPECT_EQ(first->find_best_staff_member(0), b);
    persons.staff[a].ncra = 0;
    persons.staff[b].ncra = -3;
    EXPECT_EQ(first->find_best_staff_member(0), nullptr);
    owner->flags = 0x100;
    EXPECT_EQ(first->find_best_staff_member(0), a);  // the club's fall-back
}

TEST_F(TeamRelationsTest, PersonPickers) {
    class RATED final : public TEAM_PERSON_QUERIES {
    public:
        explicit RATED(FAKE_PERSONS& facts) : facts_(facts) {}
        PERSON* get_staff_form(PERSON& person) const override { return &person; }
        bool get_contract(const PERSON& person, const TEAM_CONTAINER& container,
                          PERSON_CONTRACT_VIEW& out) const override {
            return facts_.get_contract(person, container, out);
        }
        bool get_staff_attributes(const PERSON& person, STAFF_ATTRIBUTES& out) const override {
            return facts_.get_staff_attributes(person, out);
        }
        int32_t rate_staff_for_job(const PERSON& staff, int32_t job, const TEAM&) const override {
            return staff.unique_id + job;
        }

    private:
        FAKE_PERSONS& facts_;
    } rated(persons);
    install_person_queries(&rated);
    CLUB* owner = club(1);
    TEAM* first = team_of(*owner, 0, 10);
    TEAM* reserves = team_of(*owner, 1, 11);
    PERSON* a = person(100);
    PERSON* b = person(101);
    PERSON* c = person(102);
    owner->staff_list_1 = {a, b, c};
    owner->staff_list_3 = {a, b, c};
    persons.contracts[a] = {27, first, 0, nullptr, 1};
    persons.contracts[b] = {14, reserves, 26, first, 1};
    persons.contracts[c] = {20, first, 0, nullptr, 1};
    // Job 26 accepts 26 and 27; the rating hook decides; other codes none.
    EXPECT_EQ(first->find_best_for_job(26, {}), b);
    EXPECT_EQ(first->find_best_for_job(26, {b}), a);
    EXPECT_EQ(first->find_best_for_job(20, {}), nullptr);
    EXPECT_EQ(first->find_best_job_2_member_of_club(), b);
    // The next member after a given one, in list order.
    EXPECT_EQ(first->next_job_2_member(nullptr), a);
    EXPECT_EQ(first->next_job_2_member(a), b);
    EXPECT_EQ(first->next_job_2_member(b), nullptr);
    EXPECT_EQ(first->next_job_20_member(a), c);
    EXPECT_EQ(first->next_job_20_member(person(103)), nullptr);  // not in the list
    STAFF_ATTRIBUTES tackling;
    tackling.values[33] = 60;
    persons.staff[b] = tackling;
    EXPECT_EQ(reserves->find_best_job_14_member(), b);
    EXPECT_EQ(first->find_best_job_14_member(), nullptr);
    EXPECT_EQ(reserves->next_job_14_member(nullptr), b);
    install_person_queries(&persons);
}

}  // namespace
}  // namespace db::testing
