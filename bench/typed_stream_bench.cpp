// Typed values on binary streams against a hand-written coder of a plain
// struct that writes and reads the very same bytes through the same streams
// and the same number helpers, in the same run: a list of 1,000 / 4,000 /
// 16,000 records of ten fields, written and read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/paired.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using namespace vhcore;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

constexpr FOUR_CHAR_CODE ID = make_four_char_code("iden");
constexpr FOUR_CHAR_CODE NAME = make_four_char_code("name");
constexpr FOUR_CHAR_CODE RATE = make_four_char_code("rate");
constexpr FOUR_CHAR_CODE ACTIVE = make_four_char_code("actv");
constexpr FOUR_CHAR_CODE FLAGS = make_four_char_code("flag");
constexpr FOUR_CHAR_CODE AGE = make_four_char_code("age ");
constexpr FOUR_CHAR_CODE LARGE = make_four_char_code("larg");
constexpr FOUR_CHAR_CODE HEIGHT = make_four_char_code("hght");
constexpr FOUR_CHAR_CODE CLUB = make_four_char_code("club");
constexpr FOUR_CHAR_CODE UID = make_four_char_code("uid ");

struct PERSON {
    int32_t id;
    STRING name;
    double rate;
    bool active;
    uint32_t flags;
    int32_t age;  // fits 8 bits
    int64_t large;
    float height;
    int32_t club;  // fits 16 bits
    uint64_t uid;
};

PERSON person(int32_t i) {
    return PERSON{600000000 + i, STRING(("Person " + std::to_string(i)).c_str()), 0.75, (i & 1) != 0,
                  static_cast<uint32_t>(i % 64), 18 + i % 20, 5000000000LL + i, 1.82f, 1000 + i % 2000,
                  0x8000000000000000ull + static_cast<uint64_t>(i)};
}

TYPED_LIST typed_people(int64_t count) {
    TYPED_LIST list;
    for (int32_t i = 0; i < count; ++i) {
        const PERSON p = person(i);
        RECORD record;
        record.add(ID, TYPED_VALUE(p.id));
        record.add(NAME, TYPED_VALUE(p.name));
        record.add(RATE, TYPED_VALUE(p.rate));
        record.add(ACTIVE, TYPED_VALUE(p.active));
        record.add(FLAGS, TYPED_VALUE(p.flags));
        record.add(AGE, TYPED_VALUE(p.age));
        record.add(LARGE, TYPED_VALUE(static_cast<long long>(p.large)));
        record.add(HEIGHT, TYPED_VALUE(p.height));
        record.add(CLUB, TYPED_VALUE(p.club));
        record.add(UID, TYPED_VALUE(static_cast<unsigned long long>(p.uid)));
        list.push_back_moved(TYPED_VALUE(std::move(record)));
    }
    return list;
}

// ---- the hand-written coder: the typed form's bytes, field by field

void field(OUTPUT_STREAM& s, FOUR_CHAR_CODE code, uint8_t kind) {
    write_uint32(s, code);
    write_uint8(s, 1);
    write_uint8(s, kind);
}

void write_people(OUTPUT_STREAM& s, const std::vector<PERSON>& people) {
    write_uint32(s, static_cast<uint32_t>(people.size()));
    for (const PERSON& p : people) {
        write_uint8(s, 1);
        write_uint8(s, TYPED_KIND_RECORD);
        write_uint32(s, 10);
        field(s, ID, TYPED_KIND_INT);
        write_int32(s, p.id);
        field(s, NAME, TYPED_KIND_STRING);
        write_string(s, p.name);
        field(s, RATE, TYPED_KIND_DOUBLE);
        write_double(s, p.rate);
        field(s, ACTIVE, TYPED_KIND_BOOL);
        write_bool(s, p.active);
        field(s, FLAGS, TYPED_KIND_UNSIGNED);
        write_uint32(s, p.flags);
        field(s, AGE, TYPED_KIND_STREAM_INT_8);
        write_int8(s, static_cast<int8_t>(p.age));
        field(s, LARGE, TYPED_KIND_INT64);
        write_int64(s, p.large);
        field(s, HEIGHT, TYPED_KIND_FLOAT);
        write_float(s, p.height);
        field(s, CLUB, TYPED_KIND_STREAM_INT_16);
        write_int16(s, static_cast<int16_t>(p.club));
        field(s, UID, TYPED_KIND_UINT64);
        write_uint64(s, p.uid);
    }
}

// Skips a field's code, version and kind: the layout is fixed.
void skip_field(INPUT_STREAM& s) {
    uint32_t code = 0;
    uint8_t version = 0;
    uint8_t kind = 0;
    read_uint32(s, code);
    read_uint8(s, version);
    read_uint8(s, kind);
}

bool read_people(INPUT_STREAM& s, std::vector<PERSON>& people) {
    uint32_t count = 0;
    read_uint32(s, count);
    people.clear();
    people.reserve(count);
    for (uint32_t i = 0; i < count && s.is_good(); ++i) {
        PERSON p{};
        uint8_t version = 0;
        uint8_t kind = 0;
        uint32_t fields = 0;
        read_uint8(s, version);
        read_uint8(s, kind);
        read_uint32(s, fields);
        skip_field(s);
        read_int32(s, p.id);
        skip_field(s);
        read_string(s, p.name);
        skip_field(s);
        read_double(s, p.rate);
        skip_field(s);
        read_bool(s, p.active);
        skip_field(s);
        read_uint32(s, p.flags);
        skip_field(s);
        int8_t age = 0;
        read_int8(s, age);
        p.age = age;
        skip_field(s);
        read_int64(s, p.large);
        skip_field(s);
        read_float(s, p.height);
        skip_field(s);
        int16_t club = 0;
        read_int16(s, club);
        p.club = club;
        skip_field(s);
        read_uint64(s, p.uid);
        people.push_back(std::move(p));
    }
    return s.is_good();
}

struct FIXTURE {
    explicit FIXTURE(int64_t count) : typed(typed_people(count)) {
        for (int32_t i = 0; i < count; ++i) plain.push_back(person(i));
    }
    TYPED_LIST typed;
    std::vector<PERSON> plain;
};

void BM_TypedValuesWrite(benchmark::State& state) {
    const FIXTURE fixture(state.range(0));
    BYTES_OUTPUT_STREAM by_hand;
    BYTES_OUTPUT_STREAM typed;
    write_people(by_hand, fixture.plain);
    write_list(typed, fixture.typed);
    if (by_hand.data != typed.data || !by_hand.is_good() || !typed.is_good()) {
        state.SkipWithError("the coders do not make the same bytes");
        return;
    }
    const size_t bytes = typed.data.size();
    auto restart = [](BYTES_OUTPUT_STREAM& s) {
        s.position = 0;
        s.status = STREAM_STATUS_GOOD;
    };
    corvane_bench::run_paired(
        state, [&] { restart(by_hand); write_people(by_hand, fixture.plain); },
        [&] { restart(typed); write_list(typed, fixture.typed); });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TypedValuesWrite)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TypedValuesRead(benchmark::State& state) {
    const FIXTURE fixture(state.range(0));
    BYTES_OUTPUT_STREAM out;
    write_list(out, fixture.typed);
    BYTES_INPUT_STREAM by_hand(out.data);
    BYTES_INPUT_STREAM typed(out.data);
    auto restart = [](BYTES_INPUT_STREAM& s) {
        s.position = 0;
        s.status = STREAM_STATUS_GOOD;
    };
    std::vector<PERSON> people;
    TYPED_LIST list;
    if (!read_people(by_hand, people) || read_list(typed, list) != STREAM_STATUS_GOOD || !list.equals(fixture.typed)) {
        state.SkipWithError("the coders do not read the same values");
        return;
    }
    corvane_bench::run_paired(
        state, [&] { restart(by_hand); read_people(by_hand, people); },
        [&] { restart(typed); read_list(typed, list); });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.data.size()));
}
BENCHMARK(BM_TypedValuesRead)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
