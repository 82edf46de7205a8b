// The record search of the editor's table panels: a name search over a person
// table of 165,000 persons, with one search thread and with eight. Persons are
// scaffolds with a generated name (no sample world exists yet). The "ratio"
// counter is the eight-thread search's time over the one-thread search's,
// both measured in the same run; below 1 the threads pay off. The second
// benchmark matches names by plain byte search, without the allocations of
// the name matcher, to show what the search itself costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

#include "database/records/record_classes.h"
#include "database/services/search_thread.h"

namespace {

constexpr int32_t PERSON_COUNT = 165000;
constexpr int32_t FIRST_ID = 600000000;

// A person known by its name only, matched as persons are matched.
class BENCH_PERSON final : public db::RECORD_CLASS<BENCH_PERSON, db::PERSON> {
public:
    static constexpr db::RECORD_CLASS_SPEC spec{.pool_name = "BENCH_PERSON",
                                                .first_page = 4096,
                                                .later_pages = 4096,
                                                .record_type = db::RECORD_TYPE_PERSON};
    bool matches_search_text(const db::NAME_PATTERN& pattern, uint32_t options) const override {
        if (!plain_match) return db::match_name_against_tokens(name, pattern.tokens, (options & db::NAME_MATCH_LOOSE) != 0);
        for (const vhcore::STRING& token : pattern.tokens)
            if (name.view().find(token.view()) == std::string_view::npos) return false;
        return true;
    }
    vhcore::STRING name;
    static inline bool plain_match = false;
};

struct FIXTURE {
    FIXTURE() {
        db::register_record_classes();
        database = new db::DATABASE_BASE();
        database->create_tables();
        static const char* const first[] = {"Ada",  "Bram",  "Cato",  "Dina", "Eli",   "Fenna", "Gus",  "Hale",
                                            "Iris", "Jonah", "Kesia", "Lior", "Maren", "Noor",  "Otto", "Pia"};
        static const char* const syllables[] = {"and", "ber", "cal", "dor", "esk", "fal", "gar", "hol",
                                                "ing", "jor", "kel", "lun", "mor", "nes", "orb", "pel",
                                                "quin", "ros", "sel", "tor", "ul", "ven", "wyn", "yar"};
        std::mt19937 random(2024);
        db::DATABASE_TABLE_BASE* persons = database->get_table(db::RECORD_TYPE_PERSON);
        for (int32_t n = 0; n < PERSON_COUNT; ++n) {
            BENCH_PERSON* person = BENCH_PERSON::create();
            static_cast<db::DATABASE_RECORD&>(*person).unique_id = FIRST_ID + n;
            std::string name = first[random() % 16];
            name += ' ';
            for (int part = 0; part < 3; ++part) name += syllables[random() % 24];
            name[name.find(' ') + 1] = static_cast<char>(name[name.find(' ') + 1] - 'a' + 'A');
            person->name = vhcore::STRING(name.c_str());
            persons->add_record(person);
        }
    }

    db::DATABASE_BASE* database = nullptr;
};

FIXTURE& fixture() {
    static FIXTURE made;
    return made;
}

double search_seconds(db::SEARCH_THREAD_GROUP& group, uint64_t threads, int64_t& found) {
    const auto start = std::chrono::steady_clock::now();
    vhmigration::FILTER_REFERENCE none;
    group.start_name_search(vhcore::STRING("Ada morros"), db::SEARCH_PERSONS, threads, true, -1, none, -1);
    // Owners poll as their screen updates, not in a tight loop.
    while (group.is_searching()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::vector<db::DATABASE_RECORD*> records;
    group.collect_results(records);
    found = static_cast<int64_t>(records.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void eight_threads_against_one(benchmark::State& state, bool plain_match) {
    fixture();
    BENCH_PERSON::plain_match = plain_match;
    db::SEARCH_THREAD_GROUP one;
    db::SEARCH_THREAD_GROUP eight;
    double one_seconds = 0;
    double eight_seconds = 0;
    int64_t found_one = 0;
    int64_t found_eight = 0;
    for (auto _ : state) {
        one_seconds += search_seconds(one, 1, found_one);
        eight_seconds += search_seconds(eight, 8, found_eight);
    }
    const double searches = static_cast<double>(state.iterations());
    state.counters["one_thread_ms"] = one_seconds * 1e3 / searches;
    state.counters["eight_threads_ms"] = eight_seconds * 1e3 / searches;
    state.counters["ratio"] = one_seconds > 0 ? eight_seconds / one_seconds : 0;
    state.counters["found"] = static_cast<double>(found_eight);
    if (found_one != found_eight) state.SkipWithError("the searches found different records");
}

void BM_NameSearchEightThreadsAgainstOne(benchmark::State& state) { eight_threads_against_one(state, false); }
BENCHMARK(BM_NameSearchEightThreadsAgainstOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainMatchSearchEightThreadsAgainstOne(benchmark::State& state) { eight_threads_against_one(state, true); }
BENCHMARK(BM_PlainMatchSearchEightThreadsAgainstOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
