// The JSON readers against a RapidJSON document parse of the same bytes, in
// the same run: documents of 12.5 / 25 / 50 MB, one object of 6,250 / 25,000
// / 100,000 members with its keys in descending and in shuffled order, and
// the binary form of the large document against the text parse.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "generic/json/binary_json.h"
#include "generic/json/json_text.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::JSON_VALUE;

constexpr int64_t MEGABYTE = 1 << 20;
constexpr unsigned RAPIDJSON_FLAGS = rapidjson::kParseCommentsFlag | rapidjson::kParseStopWhenDoneFlag;

// Configuration-like entries: numbers of each kind, texts, a nested object
// and a small array.
std::string large_document(int64_t bytes) {
    std::string text = "{\"entries\": [\n";
    text.reserve(static_cast<size_t>(bytes) + 1024);
    for (int64_t i = 0; static_cast<int64_t>(text.size()) < bytes; ++i) {
        if (i) text += ",\n";
        const std::string n = std::to_string(i);
        text += "{\"id\": " + std::to_string(600000000 + i) + ", \"name\": \"Entry " + n +
                "\", \"scale\": 0.75, \"offset\": -" + n + ", \"big\": " + std::to_string(5000000000LL + i) +
                ", \"enabled\": true, \"colour\": {\"r\": 255, \"g\": 128, \"b\": 0}, \"list\": [1, 2.5, \"three\", null]}";
    }
    return text + "\n]}\n";
}

std::string object_of_members(const std::vector<int64_t>& keys) {
    std::string text = "{";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) text += ",";
        text += "\"member_" + std::to_string(keys[i]) + "\": " + std::to_string(keys[i]);
    }
    return text + "}";
}

std::vector<int64_t> descending_keys(int64_t count) {
    std::vector<int64_t> keys;
    for (int64_t i = count; i > 0; --i) keys.push_back(i);
    return keys;
}

std::vector<int64_t> shuffled_keys(int64_t count) {
    std::vector<int64_t> keys = descending_keys(count);
    std::mt19937 random(12345);
    std::shuffle(keys.begin(), keys.end(), random);
    return keys;
}

bool rapidjson_parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse<RAPIDJSON_FLAGS>(text.c_str());
    return !document.HasParseError();
}

bool corvane_parse(const std::string& text) {
    JSON_VALUE value;
    return vhcore::parse_json_text(text.c_str(), &value);
}

void run_text(benchmark::State& state, const std::string& text) {
    if (!rapidjson_parse(text) || !corvane_parse(text)) {
        state.SkipWithError("the document did not parse");
        return;
    }
    corvane_bench::run_paired(state, [&] { rapidjson_parse(text); }, [&] { corvane_parse(text); });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Sizes in eighths of a megabyte: 100 = 12.5 MB.
void BM_JsonTextFile(benchmark::State& state) { run_text(state, large_document(state.range(0) * MEGABYTE / 8)); }
BENCHMARK(BM_JsonTextFile)->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_JsonMembersDescending(benchmark::State& state) {
    run_text(state, object_of_members(descending_keys(state.range(0))));
}
BENCHMARK(BM_JsonMembersDescending)->Arg(6250)->Arg(25000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JsonMembersShuffled(benchmark::State& state) {
    run_text(state, object_of_members(shuffled_keys(state.range(0))));
}
BENCHMARK(BM_JsonMembersShuffled)->Arg(6250)->Arg(25000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- binary form (nothing in the program writes it: the bench encodes it)

void put_tagged_count(std::vector<uint8_t>& out, uint8_t kind, uint32_t n) {
    if (n < 15) {
        out.push_back(static_cast<uint8_t>(kind | (n + 1) << 4));
        return;
    }
    out.push_back(kind);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

template <class T>
void put_raw(std::vector<uint8_t>& out, uint8_t kind, T value) {
    out.push_back(kind);
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void encode(const JSON_VALUE& value, std::vector<uint8_t>& out) {
    switch (value.get_kind()) {
    case vhcore::JSON_KIND_BOOL: out.push_back(value.get_bool_or(false) ? 0x11 : 0x01); break;
    case vhcore::JSON_KIND_INT32: put_raw(out, 2, value.get_int_or(0)); break;
    case vhcore::JSON_KIND_INT64: put_raw(out, 3, static_cast<int64_t>(value.get_payload_bits())); break;
    case vhcore::JSON_KIND_UINT32: put_raw(out, 4, value.get_uint_or(0)); break;
    case vhcore::JSON_KIND_UINT64: put_raw(out, 5, value.get_uint64_or(0)); break;
    case vhcore::JSON_KIND_FLOAT: put_raw(out, 6, value.get_float_or(0)); break;
    case vhcore::JSON_KIND_DOUBLE: put_raw(out, 7, value.get_double_or(0)); break;
    case vhcore::JSON_KIND_STRING:
        put_tagged_count(out, 8, value.get_string_length());
        out.insert(out.end(), value.get_string_data(), value.get_string_data() + value.get_string_length());
        break;
    case vhcore::JSON_KIND_ARRAY:
        put_tagged_count(out, 9, value.size());
        for (const JSON_VALUE& element : value.get_elements()) encode(element, out);
        break;
    case vhcore::JSON_KIND_OBJECT:
        put_tagged_count(out, 10, value.size());
        for (const auto& member : value.get_object()->members) {
            const size_t length = std::strlen(member.name);
            out.push_back(static_cast<uint8_t>(length));  // names here are short
            out.insert(out.end(), member.name, member.name + length);
            encode(member.value, out);
        }
        break;
    default: out.push_back(0); break;
    }
}

// Binary against text, both into values: the ratio is binary over text, so
// below 1 is the goal.
void BM_JsonBinaryAgainstText(benchmark::State& state) {
    const std::string text = large_document(state.range(0) * MEGABYTE / 8);
    JSON_VALUE parsed;
    if (!vhcore::parse_json_text(text.c_str(), &parsed)) {
        state.SkipWithError("the document did not parse");
        return;
    }
    std::vector<uint8_t> bytes;
    encode(parsed, bytes);
    vhcore::testing::BYTES_INPUT_STREAM stream(std::move(bytes));
    auto read_binary = [&] {
        stream.position = 0;
        stream.status = vhcore::STREAM_STATUS_GOOD;
        JSON_VALUE value;
        benchmark::DoNotOptimize(vhcore::read_binary_json(value, stream));
    };
    corvane_bench::run_paired(state, [&] { corvane_parse(text); }, read_binary);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.data.size()));
}
BENCHMARK(BM_JsonBinaryAgainstText)->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
