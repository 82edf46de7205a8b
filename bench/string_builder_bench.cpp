// Text assembly and tokenising: log lines and reports are built by appending
// to a STRING_BUILDER and handed over without a copy; settings and change
// files are split by the token parsers.
#include <benchmark/benchmark.h>

#include <string>

#include "generic/core/string_builder.h"
#include "generic/core/token_parser.h"

namespace {

// Appending short pieces, then handing the text over: growth should be
// amortised (steps of at least 1,024 bytes) and the hand-over free.
void BM_BuilderAppendAndHandOver(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        vhcore::STRING_BUILDER builder;
        for (int i = 0; i < pieces; ++i) {
            builder.append("entry ", 6);
            builder.append_format("%d", i);
            builder.append_char('\n');
        }
        benchmark::DoNotOptimize(builder.to_string(1));
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_BuilderAppendAndHandOver)->Arg(16)->Arg(4096);

// Splitting a comma-separated line with quoted fields.
void BM_TokeniseQuotedCsv(benchmark::State& state) {
    std::string line;
    for (int i = 0; i < 64; ++i) line += "\"field, number " + std::to_string(i) + "\",";
    const vhcore::STRING text(line.c_str());
    for (auto _ : state) {
        vhcore::COMMA_SEPARATED_QUOTED_WORD_PARSER parser;
        vhcore::TOKENISER tokeniser(text);
        size_t count = 0;
        while (tokeniser.next_token(parser)) ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_TokeniseQuotedCsv);

}  // namespace
