#include <gtest/gtest.h>

#include <thread>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

class FixtureNameTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        comp = add<COMP>(RECORD_TYPE_COMP, 100);
        other_comp = add<COMP>(RECORD_TYPE_COMP, 200);
        for (int32_t id = 1; id <= 3; ++id) stages.push_back(add<STAGE_NAME>(RECORD_TYPE_STAGE_NAME, id));
    }
    COMP* comp = nullptr;
    COMP* other_comp = nullptr;
    std::vector<STAGE_NAME*> stages;
};

TEST_F(FixtureNameTest, OneRecordPerKey) {
    auto& names = *database->fixture_name_table();
    FIXTURE_NAME* full = database->find_or_create_fixture_name(comp, stages[0], stages[1], stages[2], other_comp);
    EXPECT_EQ(names.get_count(), 1u);
    EXPECT_EQ(database->find_or_create_fixture_name(comp, stages[0], stages[1], stages[2], other_comp), full);
    EXPECT_EQ(names.get_count(), 1u);
    EXPECT_EQ(full->comp.get(), comp);
    EXPECT_EQ(full->flag, 0);
    FIXTURE_NAME* other_third = database->find_or_create_fixture_name(comp, stages[0], stages[1], stages[0], other_comp);
    FIXTURE_NAME* other_link = database->find_or_create_fixture_name(comp, stages[0], stages[1], stages[2], nullptr);
    EXPECT_NE(other_third, full);
    EXPECT_NE(other_link, full);
    FIXTURE_NAME* nothing = database->find_or_create_fixture_name(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(database->find_or_create_fixture_name(nullptr, nullptr, nullptr, nullptr, nullptr), nothing);
    EXPECT_EQ(names.get_count(), 4u);
    EXPECT_EQ(find_fixture_name_by_id(full->unique_id), full);
    EXPECT_EQ(find_fixture_name_by_id(-1), nullptr);
}

TEST_F(FixtureNameTest, ACompetitionAloneIsAnsweredFromItsCache) {
    FIXTURE_NAME* alone = database->find_or_create_fixture_name(comp, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(comp->cached_fixture_name.load(), alone);
    FIXTURE_NAME* staged = database->find_or_create_fixture_name(comp, stages[0], nullptr, nullptr, nullptr);
    EXPECT_NE(staged, alone);
    EXPECT_EQ(comp->cached_fixture_name.load(), alone);
    // The cache answers even once the index forgot the record.
    database->fixture_name_index.clear();
    EXPECT_EQ(database->find_or_create_fixture_name(comp, nullptr, nullptr, nullptr, nullptr), alone);
}

TEST_F(FixtureNameTest, NewIdsFollowTheLargestAndLoadedNamesAreFound) {
    auto& names = *database->fixture_name_table();
    FIXTURE_NAME* loaded = FIXTURE_NAME::create();
    loaded->unique_id = 5000;
    loaded->comp = other_comp;
    names.add_record(loaded);
    database->fixture_name_index.clear();  // as after a reset and a load
    EXPECT_EQ(database->find_or_create_fixture_name(other_comp, nullptr, nullptr, nullptr, nullptr), loaded);
    FIXTURE_NAME* made = database->find_or_create_fixture_name(comp, stages[1], nullptr, nullptr, nullptr);
    EXPECT_EQ(made->unique_id, 5001);
}

TEST_F(FixtureNameTest, EightThreadsAskingOneKeyGetOneRecord) {
    constexpr int THREADS = 8;
    std::vector<FIXTURE_NAME*> found(THREADS * 2, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            found[t * 2] = database->find_or_create_fixture_name(comp, stages[0], nullptr, nullptr, nullptr);
            found[t * 2 + 1] = database->find_or_create_fixture_name(other_comp, nullptr, nullptr, nullptr, nullptr);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 1; t < THREADS; ++t) {
        EXPECT_EQ(found[t * 2], found[0]);
        EXPECT_EQ(found[t * 2 + 1], found[1]);
    }
    EXPECT_EQ(database->fixture_name_table()->get_count(), 2u);
}

}  // namespace
}  // namespace db
