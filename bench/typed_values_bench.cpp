// Typed values: scalar copies and comparisons (no allocation), and a settings
// tree of records through the binary stream form.
#include <benchmark/benchmark.h>

#include "generic/object/property_record.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_traits.h"

namespace {

using namespace vhcore;

void BM_TypedValueScalarCopyAndCompare(benchmark::State& state) {
    const TYPED_VALUE a(12345);
    const TYPED_VALUE b(12345.0);
    for (auto _ : state) {
        TYPED_VALUE copy(a);
        benchmark::DoNotOptimize(TYPED_VALUE::equals(copy, a));
        benchmark::DoNotOptimize(TYPED_VALUE::equals(copy, b));
    }
}
BENCHMARK(BM_TypedValueScalarCopyAndCompare);

RECORD make_tree(int width) {
    RECORD root;
    for (int i = 0; i < width; ++i) {
        RECORD child;
        child.add(make_four_char_code("name"), TYPED_VALUE("setting name"));
        child.add(make_four_char_code("valu"), TYPED_VALUE(i));
        child.add(make_four_char_code("larg"), TYPED_VALUE(int64_t{i} << 20));
        root.add(static_cast<FOUR_CHAR_CODE>(i), TYPED_VALUE(std::move(child)));
    }
    return root;
}

void BM_RecordTreeWriteAndRead(benchmark::State& state) {
    const RECORD tree = make_tree(static_cast<int>(state.range(0)));
    int64_t bytes = 0;
    for (auto _ : state) {
        testing::BYTE_OUTPUT_STREAM out;
        write_record(out, tree);
        testing::BYTE_INPUT_STREAM in(std::move(out.bytes));
        RECORD back;
        read_record(in, back);
        bytes = static_cast<int64_t>(in.bytes.size());
        benchmark::DoNotOptimize(back.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RecordTreeWriteAndRead)->Arg(1000);

}  // namespace
