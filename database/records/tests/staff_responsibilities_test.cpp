// Staff responsibilities of clubs and nations against a fake library.
#include <gtest/gtest.h>

#include "database/records/staff_responsibilities.h"
#include "database/records/tests/team_queries_support.h"

namespace db::testing {
namespace {

class FAKE_LIBRARY final : public RESPONSIBILITY_LIBRARY {
public:
    std::vector<uint8_t> kinds() const override { return known; }
    bool is_excluded(uint8_t kind) const override { return kind == 163; }
    bool is_delegated_to_parent(uint8_t kind, uint8_t) const override { return kind == delegated; }
    bool needs_team(uint8_t kind) const override { return kind != teamless; }
    std::vector<PERSON*> candidates(const TEAM_CONTAINER&, uint8_t, const TEAM_BASE*) const override {
        return offered;
    }
    bool find_default_job(const DATABASE_RECORD& owner, uint8_t kind, uint8_t, uint16_t& job) const override {
        const auto found = defaults.find({&owner, kind});
        if (found == defaults.end()) return false;
        job = found->second;
        return true;
    }

    std::vector<uint8_t> known{170, 120};
    uint8_t delegated = 0;
    uint8_t teamless = 120;
    std::vector<PERSON*> offered;
    std::map<std::pair<const DATABASE_RECORD*, uint8_t>, uint16_t> defaults;
};

class StaffResponsibilitiesTest : public TeamQueriesTest {
protected:
    void SetUp() override {
        TeamQueriesTest::SetUp();
        previous = install_responsibility_library(&library);
        nation = add<NATION>(RECORD_TYPE_NATION, 5);
        owner = club(1);
        owner->nation = nation;
    }
    void TearDown() override {
        install_responsibility_library(previous);
        TeamQueriesTest::TearDown();
    }
    std::vector<RESPONSIBILITY_ENTRY>& entries() { return owner->get_or_create_responsibilities().entries; }
    RESPONSIBILITY_ENTRY& entry(uint8_t kind, uint8_t code, uint16_t job = 0, const PERSON* person = nullptr) {
        RESPONSIBILITY_LIBRARY::add_entry(owner->get_or_create_responsibilities(), kind, code, job, person);
        return *RESPONSIBILITY_LIBRARY::find_entry(owner->get_or_create_responsibilities(), kind, code);
    }

    FAKE_LIBRARY library;
    RESPONSIBILITY_LIBRARY* previous = nullptr;
    NATION* nation = nullptr;
    CLUB* owner = nullptr;
};

TEST_F(StaffResponsibilitiesTest, KindsAContainerMayHold) {
    EXPECT_TRUE(TEAM_CONTAINER::is_responsibility_allowed(nation, 170));
    EXPECT_FALSE(TEAM_CONTAINER::is_responsibility_allowed(nation, 163));
    EXPECT_FALSE(TEAM_CONTAINER::is_responsibility_allowed(nation, 120));
    EXPECT_TRUE(TEAM_CONTAINER::is_responsibility_allowed(owner, 120));
    EXPECT_FALSE(TEAM_CONTAINER::is_responsibility_allowed(nullptr, 163));  // excluded
    EXPECT_TRUE(TEAM_CONTAINER::is_responsibility_allowed(nullptr, 120));
    // An affiliate holds only the kinds that may follow its parent.
    link(*club(2), *owner, 4);
    EXPECT_FALSE(TEAM_CONTAINER::is_responsibility_allowed(owner, 120));
    owner->nation = nullptr;
    EXPECT_FALSE(TEAM_CONTAINER::is_responsibility_allowed(owner, 170));
}

TEST_F(StaffResponsibilitiesTest, TeamCodesAndTheResponsiblePerson) {
    TEAM* first = team_of(*owner, 0, 10);
    TEAM* linked = team_of(*owner, TEAM_TYPE_LINKED, 11);
    TEAM* under_21 = team_of(*owner, 10, 12);
    EXPECT_EQ(owner->get_team_code(linked), 0);
    EXPECT_EQ(owner->get_team_code(under_21), 10);
    EXPECT_EQ(owner->get_team_code(nullptr), NO_TEAM_CODE);
    EXPECT_EQ(owner->get_team_for_code(10), under_21);

    PERSON* coach = person(100);
    entry(170, 0, 0, coach);
    EXPECT_EQ(owner->get_responsible_person(170, linked, false, true), coach);
    EXPECT_EQ(owner->get_responsible_person(170, first, false, true), coach);
    EXPECT_EQ(owner->get_responsible_person(170, under_21, false, true), nullptr);
    persons.humans.insert(coach);
    EXPECT_EQ(owner->get_responsible_person(170, first, false, false), nullptr);

    // A delegated kind is answered from the parent's list, under the club's
    // own code for the team; the parent's code for an affiliate's team is 13
    // (3 for its next affiliate).
    CLUB* parent = club(2);
    link(*parent, *owner, 4);
    PERSON* parent_coach = person(101);
    RESPONSIBILITY_LIBRARY::add_entry(parent->get_or_create_responsibilities(), 171, 0, 0, parent_coach);
    EXPECT_EQ(owner->get_responsible_person(171, first, false, true), nullptr);
    library.delegated = 171;
    EXPECT_EQ(owner->get_responsible_person(171, first, false, true), parent_coach);
    EXPECT_EQ(parent->get_team_code(first), 13);
}

TEST_F(StaffResponsibilitiesTest, GroupCodesBecomeOneEntryPerFittingTeam) {
    team_of(*owner, 0, 10);
    team_of(*owner, 1, 11);
    TEAM* youth = team_of(*owner, 11, 12);
    team_of(*owner, 5, 13);  // not a fitting type
    PERSON* coach = person(100);
    persons.contracts[coach] = {20, nullptr, 0, nullptr, 1};
    entry(170, 42, 7, coach);
    owner->check_responsibilities();
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].team_code, 1);
    EXPECT_EQ(entries()[1].team_code, 11);
    EXPECT_EQ(get_entry_person(entries()[1]), coach);
    EXPECT_EQ(entries()[1].job_code, 7);

    entries().clear();
    entry(170, 38, 7, coach);
    entry(120, 39);  // a kind that needs no team
    entry(170, 21);  // a team the club does not have
    youth->status_flags = TEAM::STATUS_DISABLED;
    owner->check_responsibilities();
    std::vector<uint8_t> codes;
    for (const RESPONSIBILITY_ENTRY& kept : entries()) codes.push_back(kept.team_code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{NO_TEAM_CODE, 0, 1}));
}

TEST_F(StaffResponsibilitiesTest, ContractJobEntriesNeedARunningDivision) {
    // Kind 120 needs no team, so only the job code decides.
    entry(120, NO_TEAM_CODE, 62);
    owner->check_responsibilities();
    ASSERT_EQ(entries().size(), 1u);  // no teams: kept
    TEAM* first = team_of(*owner, 0, 10);
    owner->check_responsibilities();
    EXPECT_EQ(entries().size(), 0u);  // a first team without a division
    entry(120, NO_TEAM_CODE, 5);
    entry(170, 0, 63);
    owner->check_responsibilities();
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].job_code, 5);
    entries().clear();
    first->division = add<COMP>(RECORD_TYPE_COMP, 40);
    entry(170, 0, 62);
    owner->check_responsibilities();
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_TRUE(owner->has_squad_responsibility(1));
    EXPECT_FALSE(owner->has_squad_responsibility(2));
}

TEST_F(StaffResponsibilitiesTest, TheNationsDefaultJob) {
    team_of(*owner, 0, 10);
    int32_t group = -1;
    uint16_t job = 99;
    EXPECT_EQ(owner->choose_default_job(170, 0, group, job), nullptr);
    EXPECT_EQ(job, 0);
    EXPECT_EQ(group, 0);
    persons.job_team_types[30] = 0;
    library.defaults[{nation, 170}] = 30;
    EXPECT_EQ(owner->choose_default_job(170, 0, group, job), owner->get_first_team());
    EXPECT_EQ(job, 30);
    for (const uint16_t refused : {100, 4}) {
        library.defaults[{nation, 170}] = refused;
        EXPECT_EQ(owner->choose_default_job(170, 0, group, job), nullptr);
        EXPECT_EQ(job, 0);
    }
    // The club's own list comes first.
    entry(170, 0, 30);
    EXPECT_EQ(owner->choose_default_job(170, 0, group, job), owner->get_first_team());
    EXPECT_EQ(job, 30);
}

TEST_F(StaffResponsibilitiesTest, ALeavingPersonsPostsGoToTheCandidates) {
    TEAM* first = team_of(*owner, 0, 10);
    PERSON* leaving = person(100);
    PERSON* staying = person(101);
    PERSON* candidate = person(102);
    persons.contracts[staying] = {20, first, 0, nullptr, 1};
    entry(170, 0, 0, leaving);
    entry(171, 0, 0, staying);
    library.offered = {candidate};
    owner->release_responsibilities(leaving, true);
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(get_entry_person(entries()[0]), candidate);
    EXPECT_EQ(get_entry_person(entries()[1]), staying);

    // A human's refill takes the second candidate when the entry asks so.
    PERSON* human = person(103);
    persons.humans.insert(human);
    persons.contracts[candidate] = {20, first, 0, nullptr, 1};
    library.offered = {human, staying};
    entries()[0].vacate();
    owner->fill_vacant_responsibilities(nullptr);
    EXPECT_EQ(get_entry_person(entries()[0]), staying);
    EXPECT_EQ(entries()[0].flags & RESPONSIBILITY_ENTRY::FLAG_SECOND_CANDIDATE, 0);
}

}  // namespace
}  // namespace db::testing
