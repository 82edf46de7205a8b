#include "database/services/search_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "database/services/tests/services_test_support.h"

namespace db {
namespace {

using testing::TEST_PERSON;
using vhcore::STRING;

// Accepts every record; optionally holds each call until released.
class TEST_FILTER final : public vhmigration::FILTER {
public:
    bool match(const vhmigration::FILTERABLE& object, const vhmigration::FILTER_CONTEXT& context,
               uint8_t& failed_rules) const override {
        (void)object;
        seen_context.store(&context);
        calls.fetch_add(1);
        if (hold) {
            std::unique_lock<std::mutex> lock(mutex);
            released_condition.wait(lock, [&] { return released; });
        }
        failed_rules = 0;
        return true;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        released_condition.notify_all();
    }

    bool hold = false;
    mutable std::atomic<const vhmigration::FILTER_CONTEXT*> seen_context{nullptr};
    mutable std::atomic<int> calls{0};
    mutable std::mutex mutex;
    mutable std::condition_variable released_condition;
    bool released = false;
};

class SearchThreadTest : public testing::ServicesFixture {
protected:
    // Polls until the group is idle; fails after ten seconds instead of
    // hanging.
    static void wait_idle(SEARCH_THREAD_GROUP& group) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (group.is_searching()) {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the search never ended";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static std::set<int32_t> ids_of(const std::vector<DATABASE_RECORD*>& records) {
        std::set<int32_t> ids;
        for (const DATABASE_RECORD* record : records) ids.insert(record->unique_id);
        return ids;
    }
    std::set<int32_t> name_search(const char* text, uint64_t threads = 1, bool second_pass = false) {
        SEARCH_THREAD_GROUP group;
        vhmigration::FILTER_REFERENCE none;
        group.start_name_search(STRING(text), SEARCH_PERSONS, threads, second_pass, -1, none, -1);
        wait_idle(group);
        std::vector<DATABASE_RECORD*> found;
        EXPECT_TRUE(group.collect_results(found));
        return ids_of(found);
    }
};

TEST_F(SearchThreadTest, IdWordsAndNameWords) {
    add_person(0, "Zero Hour");
    add_person(42, "Ada Quill");
    add_person(600000001, "Id_42 Smith");
    add_person(-1, "Nobody");  // a record not yet given an id matches no id
    struct CASE {
        const char* text;
        std::set<int32_t> ids;
    };
    const CASE cases[] = {
        {"id_42", {42, 600000001}},  // the id, and the name that holds the word
        {"id_0x2A", {42}},
        {"id_0x", {0}},
        {"id_abc", {0}},
        {"ID_42", {600000001}},  // not the id form: a name search
        {"id_42 smith", {600000001}},
        {"quill", {42}},
    };
    for (const CASE& test : cases) EXPECT_EQ(name_search(test.text), test.ids) << test.text;
}

TEST_F(SearchThreadTest, FilteredSearchesLeaveOutVirtualPlayersAndDeletedRecords) {
    add_person(600000001, "Plain");
    add_person(600000002, "Ghost")->virtual_player = true;
    TEST_PERSON* deleted = add_person(600000003, "Gone");
    deleted->has_deleted = true;
    deleted->deleted = true;
    TEST_PERSON* kept = add_person(600000004, "Kept");
    kept->has_deleted = true;
    struct CASE {
        bool exclude_deleted;
        std::set<int32_t> ids;
    };
    for (const CASE& test : {CASE{true, {600000001, 600000004}}, CASE{false, {600000001, 600000003, 600000004}}}) {
        auto* filter = new TEST_FILTER();
        vhmigration::FILTER_REFERENCE reference(filter);
        const vhmigration::FILTER_CONTEXT context;
        SEARCH_THREAD_GROUP group;
        group.start_filter_search(RECORD_TYPE_PERSON, reference, &context, 3, -1, test.exclude_deleted);
        EXPECT_FALSE(reference);
        wait_idle(group);
        std::vector<DATABASE_RECORD*> found;
        ASSERT_TRUE(group.collect_results(found));
        EXPECT_EQ(ids_of(found), test.ids);
        EXPECT_EQ(filter->seen_context.load(), &context);
    }
    // With a filter the id form is not recognised and no words leave the
    // filter alone to decide.
    auto* filter = new TEST_FILTER();
    vhmigration::FILTER_REFERENCE reference(filter);
    SEARCH_THREAD_GROUP group;
    group.start_name_search(STRING("id_600000001"), SEARCH_PERSONS, 1, false, -1, reference, -1);
    wait_idle(group);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_TRUE(found.empty());
    EXPECT_NE(filter->seen_context.load(), nullptr);  // an empty context stands in
}

TEST_F(SearchThreadTest, AGroupWithoutThreadsIsIdle) {
    SEARCH_THREAD_GROUP group;
    EXPECT_EQ(group.get_progress(), 100);
    EXPECT_EQ(group.get_found_count(), 0);
    EXPECT_FALSE(group.is_searching());
    std::vector<DATABASE_RECORD*> found{nullptr};
    EXPECT_TRUE(group.collect_results(found));
    EXPECT_EQ(found.size(), 1u);
    // No words and no filter: no thread is made.
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING(" - "), SEARCH_ALL, 4, true, -1, none, -1);
    EXPECT_EQ(group.get_thread_count(), 0u);
    EXPECT_FALSE(group.is_searching());
    EXPECT_EQ(group.get_progress(), 100);
}

TEST_F(SearchThreadTest, EachThreadTestsItsOwnStripe) {
    for (int32_t id : {600000001, 600000002, 600000003}) add_person(id, "Smith");
    SEARCH_THREAD_GROUP group;
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("smith"), SEARCH_PERSONS, 8, false, -1, none, -1);
    wait_idle(group);
    ASSERT_EQ(group.get_thread_count(), 8u);
    for (size_t index = 0; index < 8; ++index) {
        const SEARCH_THREAD& thread = group.get_thread(index);
        EXPECT_EQ(thread.get_found(), index < 3 ? 1 : 0) << index;
        EXPECT_EQ(thread.get_examined(), 3) << index;
        EXPECT_EQ(thread.get_total(), 3) << index;
    }
    EXPECT_EQ(group.get_progress(), 100);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(ids_of(found), (std::set<int32_t>{600000001, 600000002, 600000003}));
}

TEST_F(SearchThreadTest, KindsOfASearchOfEveryKind) {
    add_person(600000001, "Hartley");
    add_club(600000002, "Hartley Town");
    SEARCH_THREAD_GROUP group;
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("hartley"), SEARCH_ALL, 2, false, -1, none, -1);
    wait_idle(group);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    // Clubs are kind 0 and persons kind 1; kind 9 (clubs again) only when named.
    EXPECT_EQ(found.size(), 2u);
    group.start_name_search(STRING("hartley"), SEARCH_CLUBS_ONLY, 1, false, -1, none, -1);
    wait_idle(group);
    found.clear();
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(ids_of(found), (std::set<int32_t>{600000002}));
}

TEST_F(SearchThreadTest, SecondPassCountsOnlyWhatTheFirstMissed) {
    add_person(600000001, "Smythe");  // strict match
    add_person(600000002, "Smith");   // near miss: loose only
    add_person(600000003, "Brown");
    SEARCH_THREAD_GROUP group;
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("smyth"), SEARCH_PERSONS, 1, true, -1, none, -1);
    wait_idle(group);
    EXPECT_EQ(group.get_found_count(), 2);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(ids_of(found), (std::set<int32_t>{600000001}));
}

TEST_F(SearchThreadTest, TheLimitEndsTheSearch) {
    for (int32_t n = 0; n < 30; ++n) add_person(600000001 + n, "Smith");
    struct CASE {
        uint64_t threads;
        int32_t most_found;
    };
    for (const CASE test : {CASE{1, 10}, CASE{4, 40}}) {
        SEARCH_THREAD_GROUP group;
        vhmigration::FILTER_REFERENCE none;
        group.start_name_search(STRING("smith"), SEARCH_PERSONS, test.threads, false, 10, none, -1);
        wait_idle(group);
        EXPECT_LE(group.get_found_count(), test.most_found);
        if (test.threads == 1) {
            EXPECT_EQ(group.get_found_count(), 10);
        }
        std::vector<DATABASE_RECORD*> found;
        ASSERT_TRUE(group.collect_results(found));
        EXPECT_LE(found.size(), 10u);
        EXPECT_FALSE(found.empty());
    }
}

TEST_F(SearchThreadTest, CollectingDuringASearchGivesNothing) {
    add_person(600000001, "Held");
    auto* filter = new TEST_FILTER();
    filter->hold = true;
    vhmigration::FILTER_REFERENCE reference(filter);
    SEARCH_THREAD_GROUP group;
    group.start_filter_search(RECORD_TYPE_PERSON, reference, nullptr, 1, -1, false);
    while (filter->calls.load() == 0) std::this_thread::yield();
    EXPECT_TRUE(group.is_searching());
    std::vector<DATABASE_RECORD*> found{nullptr, nullptr};
    EXPECT_FALSE(group.collect_results(found));
    EXPECT_EQ(found.size(), 2u);
    filter->release();
    wait_idle(group);
    EXPECT_TRUE(group.collect_results(found));
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(SearchThreadTest, AThreadThatCannotStartIsLeftOut) {
    for (int32_t id : {600000001, 600000002, 600000003, 600000004}) add_person(id, "Smith");
    SEARCH_THREAD_GROUP group;
    static std::atomic<int> started{0};
    started = 0;
    group.set_thread_starter([](SEARCH_THREAD& thread) -> vhcore::RESULT {
        if (started.fetch_add(1) == 1) return vhcore::RESULT(1);
        return thread.start();
    });
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("smith"), SEARCH_PERSONS, 4, false, -1, none, -1);
    // The threads that run cover every position.
    EXPECT_EQ(group.get_thread_count(), 1u);
    wait_idle(group);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(found.size(), 4u);
    group.stop();
}

TEST_F(SearchThreadTest, RestartsAfterStopAndSmallerRestartsGiveOnlyTheirOwnResults) {
    for (int32_t n = 0; n < 8; ++n) add_person(600000001 + n, n < 4 ? "Smith" : "Jones");
    SEARCH_THREAD_GROUP group;
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("smith"), SEARCH_PERSONS, 4, false, -1, none, -1);
    wait_idle(group);
    group.stop();
    EXPECT_FALSE(group.is_searching());

    // Stopped threads do not run: a new start makes new ones.
    group.start_name_search(STRING("smith"), SEARCH_PERSONS, 4, false, -1, none, -1);
    wait_idle(group);
    std::vector<DATABASE_RECORD*> found;
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(found.size(), 4u);

    group.start_name_search(STRING("jones"), SEARCH_PERSONS, 2, false, -1, none, -1);
    wait_idle(group);
    EXPECT_EQ(group.get_found_count(), 4);
    found.clear();
    ASSERT_TRUE(group.collect_results(found));
    EXPECT_EQ(ids_of(found), (std::set<int32_t>{600000005, 600000006, 600000007, 600000008}));
}

TEST_F(SearchThreadTest, StopReturnsOnceEveryThreadHasFinished) {
    SEARCH_THREAD_GROUP group;
    add_person(600000001, "Smith");
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(STRING("smith"), SEARCH_PERSONS, 6, false, -1, none, -1);
    wait_idle(group);
    group.stop();
    for (size_t index = 0; index < group.get_thread_count(); ++index)
        EXPECT_EQ(group.get_thread(index).state(), vhcore::THREAD_STATE_FINISHED);
    group.release_threads();
    EXPECT_EQ(group.get_thread_count(), 0u);
}

TEST_F(SearchThreadTest, PersonsChangeWhileASearchRuns) {
    for (int32_t n = 0; n < 200; ++n) add_person(600000001 + n, n % 2 ? "Smith" : "Jones");
    DATABASE_TABLE_BASE* persons = database->get_table(RECORD_TYPE_PERSON);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        int32_t next = 700000000;
        while (!done.load()) {
            std::this_thread::yield();
            // Each change takes the person lock exclusively by itself.
            TEST_PERSON* person = TEST_PERSON::create();
            static_cast<DATABASE_RECORD&>(*person).unique_id = ++next;
            person->name = STRING("Smith");
            persons->add_record(person);
            // Another person leaves: its slot empties and the record is gone.
            persons->set_record_at(nullptr, static_cast<int32_t>(persons->get_count()) - 2, true);
        }
    });
    for (int round = 0; round < 8; ++round) {
        SEARCH_THREAD_GROUP group;
        vhmigration::FILTER_REFERENCE none;
        group.start_name_search(STRING("smith"), SEARCH_PERSONS, 4, true, -1, none, -1);
        wait_idle(group);
        EXPECT_GT(group.get_found_count(), 0);
    }
    done = true;
    writer.join();
}

}  // namespace
}  // namespace db
