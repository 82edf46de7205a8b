// JSON values: member look-up by interned name, parsing and formatting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generic/json/json_text.h"
#include "generic/json/json_value.h"

using namespace vhcore;

namespace {

JSON_VALUE object_of_size(int64_t count, std::vector<const char*>& names) {
    JSON_VALUE object;
    for (int64_t i = 0; i < count; ++i) {
        const std::string name = "member_" + std::to_string(i);
        object.set_member(name.c_str(), JSON_VALUE(static_cast<int32_t>(i)));
        names.push_back(json_intern_name(name.c_str()));
    }
    return object;
}

std::string configuration_text(int64_t entries) {
    std::string text = "{";
    for (int64_t i = 0; i < entries; ++i) {
        if (i) text += ",";
        text += "\"entry_" + std::to_string(i) + "\": {\"width\": 1920, \"scale\": 0.75, \"name\": \"camera\", \"list\": [1, 2, 3]}";
    }
    return text + "}";
}

// Interned names compare by address first: a look-up is a binary search.
void BM_JsonMemberLookUp(benchmark::State& state) {
    std::vector<const char*> names;
    const JSON_VALUE object = object_of_size(state.range(0), names);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(object.get_member(names[i]));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_JsonMemberLookUp)->Arg(16)->Arg(1024);

void BM_JsonParse(benchmark::State& state) {
    const std::string text = configuration_text(state.range(0));
    for (auto _ : state) {
        JSON_VALUE value;
        benchmark::DoNotOptimize(parse_json_text(text.c_str(), &value));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParse)->Arg(100);

void BM_JsonFormat(benchmark::State& state) {
    JSON_VALUE value;
    parse_json_text(configuration_text(state.range(0)).c_str(), &value);
    for (auto _ : state) benchmark::DoNotOptimize(json_to_pretty_buffer(value));
}
BENCHMARK(BM_JsonFormat)->Arg(100);

}  // namespace
