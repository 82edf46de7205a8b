// The database object.
//
// BM_InsertRecordSorted: N and then 2N removed records inserted in id order
// into an empty table, the ids arriving in a shuffled order (every insert
// lands inside the table) or ascending (every insert appends). "growth" is
// the 2N time over the N time: 2 is linear.
//
// BM_ApplyChangeAgainstSetProperty: 100,000 changes of one property of
// 5,000 clubs through apply_database_change (key look-up, the change
// context, counting, the summary) against the same values set directly with
// set_property. "ratio" is the first time over the second, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "database/database/database.h"
#include "database/database/database_changes.h"
#include "database/records/record_hook.h"

namespace {

double seconds_of(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double insert_sorted_seconds(int32_t count, bool shuffled) {
    std::vector<int32_t> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), 600000000);
    if (shuffled) {
        std::mt19937 shuffle(5);
        std::shuffle(ids.begin(), ids.end(), shuffle);
    }
    db::DATABASE_TABLE<db::REMOVED_RECORD> table(db::RECORD_TYPE_NONE);
    const auto start = std::chrono::steady_clock::now();
    for (const int32_t id : ids) {
        db::REMOVED_RECORD* record = db::REMOVED_RECORD::create();
        record->unique_id = id;
        table.insert_record_sorted(record);
    }
    const double seconds = seconds_of(start);
    benchmark::DoNotOptimize(table.get_record(0));
    return seconds;
}

void BM_InsertRecordSorted(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const bool shuffled = state.range(1) != 0;
    double single = 0;
    double doubled = 0;
    for (auto _ : state) {
        single += insert_sorted_seconds(count, shuffled);
        doubled += insert_sorted_seconds(count * 2, shuffled);
    }
    state.counters["n_ms"] = single * 1e3 / static_cast<double>(state.iterations());
    state.counters["2n_ms"] = doubled * 1e3 / static_cast<double>(state.iterations());
    state.counters["growth"] = single > 0 ? doubled / single : 0;
}
BENCHMARK(BM_InsertRecordSorted)
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->ArgNames({"n", "shuffled"})
    ->Unit(benchmark::kMillisecond);

// Takes every value of one property, as a simple field setter would.
class ACCEPTING_HOOK final : public db::EXTERN_DATABASE_RECORD {
public:
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override {
        static const vhcore::CLASS_INFO_TEMPLATE<ACCEPTING_HOOK> info(
            vhcore::make_four_char_code("zzbh"), vhcore::make_four_char_code("zzbh"), "ACCEPTING_HOOK");
        return info;
    }
    bool set_property_hook(db::DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override {
        if (code != vhcore::make_four_char_code("Crep")) return false;
        sum += value.get_int();
        return true;
    }
    int64_t sum = 0;
};

void BM_ApplyChangeAgainstSetProperty(benchmark::State& state) {
    constexpr int32_t CLUBS = 5000;
    constexpr int32_t CHANGES = 100000;
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->create_tables();
    auto* hook = new ACCEPTING_HOOK();
    db::set_record_property_hook(hook);
    for (int32_t id = 0; id < CLUBS; ++id) {
        db::CLUB* club = db::CLUB::create();
        club->unique_id = 600000000 + id;
        database->get_table(db::RECORD_TYPE_CLUB)->add_record(club);
    }
    std::mt19937 pick(3);
    std::vector<int32_t> targets(CHANGES);
    for (int32_t& target : targets) target = static_cast<int32_t>(pick() % CLUBS);
    const vhcore::FOUR_CHAR_CODE property = vhcore::make_four_char_code("Crep");
    std::vector<vhcore::RECORD> changes(CHANGES);
    for (int32_t i = 0; i < CHANGES; ++i) {
        vhcore::RECORD& change = changes[static_cast<size_t>(i)];
        change.add(vhcore::make_four_char_code("dtty"), vhcore::TYPED_VALUE(db::RECORD_TYPE_CLUB));
        change.add(vhcore::make_four_char_code("duni"), vhcore::TYPED_VALUE(600000000 + targets[static_cast<size_t>(i)]));
        change.add(vhcore::make_four_char_code("prty"), vhcore::TYPED_VALUE(static_cast<unsigned>(property)));
        change.add(vhcore::make_four_char_code("nwvl"), vhcore::TYPED_VALUE(i % 97));
        change.add(vhcore::make_four_char_code("vers"), vhcore::TYPED_VALUE(3500));
    }
    const auto* clubs = database->get_table(db::RECORD_TYPE_CLUB);
    double applied = 0;
    double direct = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (vhcore::RECORD& change : changes) benchmark::DoNotOptimize(db::apply_database_change(*database, change));
        applied += seconds_of(start);
        start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < CHANGES; ++i) {
            db::DATABASE_RECORD* club = clubs->get_record(targets[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(club->set_property(property, vhcore::TYPED_VALUE(i % 97)));
        }
        direct += seconds_of(start);
    }
    benchmark::DoNotOptimize(hook->sum);
    db::set_record_property_hook(nullptr);
    db::DATABASE::destroy_instance();
    state.counters["apply_ns"] = applied * 1e9 / (static_cast<double>(state.iterations()) * CHANGES);
    state.counters["set_property_ns"] = direct * 1e9 / (static_cast<double>(state.iterations()) * CHANGES);
    state.counters["ratio"] = direct > 0 ? applied / direct : 0;
}
BENCHMARK(BM_ApplyChangeAgainstSetProperty)->Unit(benchmark::kMillisecond);

}  // namespace
