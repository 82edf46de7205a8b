// A team's property records, export codes and squad candidates.
#include <gtest/gtest.h>

#include <map>

#include "database/records/record_hook.h"
#include "database/records/small_records.h"

#include "database/records/tests/team_queries_support.h"

namespace db::testing {
namespace {

// Players whose facts a test sets; everyone else has none.
class SQUAD_FACTS final : public TEAM_PERSON_QUERIES {
public:
    bool get_player_facts(const PERSON& player, const TEAM&, const TEAM&, const PERSON*,
                          PLAYER_FACTS& out) const override {
        const auto found = facts.find(&player);
        if (found == facts.end()) return false;
        out = found->second;
        return true;
    }
    bool get_contract(const PERSON& person, const TEAM_CONTAINER&, PERSON_CONTRACT_VIEW& out) const override {
        const auto found = contracts_of.find(&person);
        if (found == contracts_of.end()) return false;
        out = found->second;
        return true;
    }
    std::map<const PERSON*, PLAYER_FACTS> facts;
    std::map<const PERSON*, PERSON_CONTRACT_VIEW> contracts_of;
};

class TeamOperationsTest : public TeamQueriesTest {
protected:
    void SetUp() override {
        TeamQueriesTest::SetUp();
        previous_facts = install_person_queries(&squad);
        owner = club(1);
        first = team_of(*owner, 0, 10);
        reserves = team_of(*owner, 1, 11);
    }
    void TearDown() override {
        install_person_queries(previous_facts);
        TeamQueriesTest::TearDown();
    }
    ACTUAL_PLAYER* player(TEAM& team, int32_t rating, TEAM_PERSON_QUERIES::PLAYER_FACTS facts = {}) {
        auto* made = dynamic_cast<ACTUAL_PLAYER*>(person(next_id++));
        facts.rating = rating;
        squad.facts[made] = facts;
        team.players.push_back(made);
        return made;
    }
    static std::vector<int32_t> ratings(const std::vector<TEAM::SQUAD_CANDIDATE>& entries) {
        std::vector<int32_t> out;
        for (const auto& entry : entries) out.push_back(entry.rating);
        return out;
    }

    SQUAD_FACTS squad;
    TEAM_PERSON_QUERIES* previous_facts = nullptr;
    CLUB* owner = nullptr;
    TEAM* first = nullptr;
    TEAM* reserves = nullptr;
    int32_t next_id = 100;
};

TEST_F(TeamOperationsTest, PropertyRecords) {
    EXPECT_EQ(first->get_property_record(code("TCna")), owner);
    EXPECT_EQ(first->get_property_record(code("link")), owner);
    CLUB* named = club(145174);
    first->unique_id = 145174;
    EXPECT_EQ(first->get_property_record(code("TCna")), named);
    EXPECT_EQ(first->get_property_record(code("Tcon")), owner);

    // Any other code: the nation, or the division of a running league.
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 5);
    owner->nation = nation;
    EXPECT_EQ(first->get_property_record(code("xxxx")), nation);
    COMP* league = add<COMP>(RECORD_TYPE_COMP, 40);
    first->division = league;
    EXPECT_EQ(first->get_property_record(code("xxxx")), nation);
    FAKE_RUNNING_COMP running;
    running.record = league;
    engine.running.push_back(&running);
    EXPECT_EQ(first->get_property_record(code("xxxx")), league);

    TEAM* national = team_of(*nation, 0, 20);
    EXPECT_EQ(national->get_property_record(code("xxxx")), nullptr);
    DATABASE_RECORD* continent = add<COMP>(RECORD_TYPE_COMP, 41);
    nation->continent = continent;
    EXPECT_EQ(national->get_property_record(code("xxxx")), continent);
}

TEST_F(TeamOperationsTest, ExportKindAndCodes) {
    EXPECT_EQ(first->get_handler_value(), code("TeSq"));
    first->status_flags = TEAM::STATUS_DISABLED;
    EXPECT_EQ(first->get_handler_value(), code("TeSq"));  // no handler marks it
    vhcore::TYPED_LIST codes;
    first->collect_xsub_values(codes);
    EXPECT_EQ(codes.size(), 4u);
    codes.clear();
    reserves->collect_xsub_values(codes);
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_EQ(codes.slot(0)->get_int(), code("TeMt"));
}

TEST_F(TeamOperationsTest, SquadCandidatesAndTheirStatus) {
    ACTUAL_PLAYER* fit = player(*first, 50);
    TEAM_PERSON_QUERIES::PLAYER_FACTS facts;
    facts.contract_kind = 2;
    player(*first, 90, facts);  // status 6
    facts = {};
    facts.has_absence = true;
    facts.absence_reason = 30;
    ACTUAL_PLAYER* injured = player(*first, 70, facts);  // status 10
    facts.absence_reason = 31;
    ACTUAL_PLAYER* excused = player(*first, 60, facts);  // reason 31 keeps 0
    facts = {};
    facts.handler_unavailable = true;
    player(*first, 80, facts);  // status 3
    std::vector<PERSON*> unavailable;
    // Fewer than eleven: the reserves' candidates follow, unsorted.
    player(*reserves, 10);
    player(*reserves, 40);

    std::vector<TEAM::SQUAD_CANDIDATE> entries;
    first->collect_players(entries, false, &unavailable, nullptr, nullptr);
    EXPECT_EQ(ratings(entries), (std::vector<int32_t>{60, 50, 40, 10}));
    EXPECT_EQ(unavailable.size(), 1u);
    entries.clear();
    first->collect_players(entries, true, nullptr, nullptr, nullptr);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].rating, 90);
    EXPECT_EQ(entries[0].status, 6);
    EXPECT_EQ(entries[2].player, injured);
    EXPECT_EQ(entries[2].status, 10);
    EXPECT_EQ(entries[3].player, excused);
    EXPECT_EQ(entries[3].status, 0);
    EXPECT_EQ(entries[4].player, fit);

    // Asked for another team, the list stays in collection order.
    entries.clear();
    reserves->collect_players(entries, true, nullptr, first, nullptr);
    EXPECT_EQ(ratings(entries), (std::vector<int32_t>{10, 40}));
}

TEST_F(TeamOperationsTest, ThirtyCandidatesAndTheCaptains) {
    for (int32_t rating = 1; rating <= 33; ++rating) player(*first, rating);
    ACTUAL_PLAYER* captain = player(*first, 0);
    ACTUAL_PLAYER* vice = player(*first, -1);
    first->captain = static_cast<PERSON*>(captain);
    first->vice_captain = static_cast<PERSON*>(vice);
    std::vector<TEAM::SQUAD_CANDIDATE> entries;
    first->collect_players(entries, true, nullptr, nullptr, nullptr);
    ASSERT_EQ(entries.size(), 32u);
    EXPECT_EQ(entries[0].rating, 33);
    EXPECT_EQ(entries[29].rating, 4);
    EXPECT_TRUE((entries[30].player == captain && entries[31].player == vice) ||
                (entries[30].player == vice && entries[31].player == captain));
}

TEST_F(TeamOperationsTest, PeopleAndRelatedRecords) {
    ACTUAL_PLAYER* forward = player(*first, 10);
    PERSON* coach = person(200);
    PERSON* scout = person(201);
    first->manager = coach;
    owner->staff_list_3 = {scout};
    squad.contracts_of[scout] = {58, first, 0, nullptr, 1};
    std::vector<PERSON*> people;
    EXPECT_EQ(first->collect_team_people(people, false), 2u);
    EXPECT_EQ(people, (std::vector<PERSON*>{coach, scout}));
    people.clear();
    EXPECT_EQ(reserves->collect_team_people(people, false), 0u);

    // The reserves have no stadium: the first team's and its city come
    // first, then the people and the players.
    STADIUM* ground = add<STADIUM>(RECORD_TYPE_STADIUM, 300);
    first->stadium = ground;
    reserves->players.push_back(forward);
    vhcore::TYPED_LIST related;
    reserves->collect_related_objects(related);
    ASSERT_EQ(related.size(), 3u);
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(*related.slot(0), reference);
    EXPECT_TRUE(RECORD_REFERENCE::equals(reference, ground->get_reference()));
    typed_value_get_record_reference(*related.slot(2), reference);
    EXPECT_TRUE(RECORD_REFERENCE::equals(reference, forward->get_reference()));

    vhcore::TYPED_LIST children;
    EXPECT_TRUE(first->add_team_references(children));
    EXPECT_EQ(children.size(), 1u);
}

class TEAMS_HOOK final : public EXTERN_DATABASE_RECORD {
public:
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override {
        static const vhcore::CLASS_INFO_TEMPLATE<TEAMS_HOOK> info(code("tTms"), code("test"), "TEAMS_HOOK");
        return info;
    }
    bool get_property_hook(const DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE property,
                           vhcore::TYPED_VALUE& out) const override {
        if (property != code("team")) return false;
        vhcore::TYPED_LIST entries;
        for (const TEAM* named : named_teams) {
            vhcore::RECORD entry;
            vhcore::TYPED_VALUE key;
            typed_value_set_record(named, code("Ttea"), key);
            entry.add(code("Ttea"), key.get_record().get(code("Ttea")));
            entries.push_back_moved(vhcore::TYPED_VALUE(std::move(entry)));
        }
        entries.push_back_moved(vhcore::TYPED_VALUE(3));
        out = vhcore::TYPED_VALUE(std::move(entries));
        return true;
    }
    std::vector<const TEAM*> named_teams;
};

TEST_F(TeamOperationsTest, OtherTeamsOfTheTeamProperty) {
    // The 'team' property comes from the record hook: entries naming this
    // team, another team and nothing.
    auto* hook = new TEAMS_HOOK();
    hook->named_teams = {first, reserves};
    set_record_property_hook(hook);
    vhcore::TYPED_LIST others;
    first->get_team_property_value(others);
    set_record_property_hook(nullptr);
    ASSERT_EQ(others.size(), 1u);
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(*others.slot(0), reference);
    EXPECT_TRUE(RECORD_REFERENCE::equals(reference, reserves->get_reference()));
}

}  // namespace
}  // namespace db::testing
