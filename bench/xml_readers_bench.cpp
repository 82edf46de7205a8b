// The XML readers against bare expat (empty handlers) on the same bytes, in
// the same run: a record file of 12.5 / 25 / 50 MB read by the record parser
// and by the generic parser, and the shapes that used to grow faster than
// the input (text in one element, children of one record).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

#include "bench/paired.h"
#include "generic/xml/generic_parser.h"
#include "generic/xml/record_parser.h"

namespace {

constexpr int64_t MEGABYTE = 1 << 20;

// A database-like record file: one list of person records.
std::string record_file(int64_t bytes) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<record>\n\t<list id=\"people\">\n";
    xml.reserve(static_cast<size_t>(bytes) + 4096);
    for (int64_t i = 0; static_cast<int64_t>(xml.size()) < bytes; ++i) {
        const std::string n = std::to_string(i);
        xml += "\t\t<record>\n";
        xml += "\t\t\t<integer id=\"id\" value=\"" + std::to_string(600000000 + i) + "\"/>\n";
        xml += "\t\t\t<string id=\"name\" value=\"Person " + n + "\"/>\n";
        xml += "\t\t\t<string id=\"note\">A short note about " + n + " &amp; friends</string>\n";
        xml += "\t\t\t<real id=\"rate\" value=\"0.75\"/>\n";
        xml += "\t\t\t<boolean id=\"active\" value=\"true\"/>\n";
        xml += "\t\t\t<unsigned id=\"flags\" value=\"" + std::to_string(i % 64) + "\"/>\n";
        xml += "\t\t</record>\n";
    }
    return xml + "\t</list>\n</record>\n";
}

// One string element holding `bytes` of text in lines, with an entity per line.
std::string long_text_file(int64_t bytes) {
    std::string xml = "<record>\n\t<string id=\"text\">";
    xml.reserve(static_cast<size_t>(bytes) + 256);
    const std::string line = "Lorem ipsum dolor sit amet &amp; consectetur adipiscing elit sed do.\n";
    while (static_cast<int64_t>(xml.size()) < bytes) xml += line;
    return xml + "</string>\n</record>\n";
}

// One record with `count` children, each under its own code.
std::string many_children_file(int64_t count) {
    std::string xml = "<record>\n";
    for (int64_t i = 0; i < count; ++i) {
        xml += "\t<integer id=\"" + std::to_string(1000000 + i) + "\" value=\"" + std::to_string(i) + "\"/>\n";
    }
    return xml + "</record>\n";
}

void XMLCALL ignore_start(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL ignore_end(void*, const XML_Char*) {}
void XMLCALL ignore_text(void*, const XML_Char*, int) {}

bool expat_parse(const std::string& xml) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, &ignore_start, &ignore_end);
    XML_SetCharacterDataHandler(parser, &ignore_text);
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

bool record_parse(const std::string& xml) {
    vhxml::RECORD_PARSER parser;
    const bool ok = parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true);
    benchmark::DoNotOptimize(parser.result.size());
    return ok;
}

bool generic_parse(const std::string& xml) {
    vhxml::GENERIC_PARSER parser;
    const bool ok = parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true);
    benchmark::DoNotOptimize(parser.result.size());
    return ok;
}

template <bool (*SUBJECT)(const std::string&)>
void run(benchmark::State& state, const std::string& xml) {
    if (!expat_parse(xml) || !SUBJECT(xml)) {
        state.SkipWithError("the document did not parse");
        return;
    }
    corvane_bench::run_paired(state, [&] { expat_parse(xml); }, [&] { SUBJECT(xml); });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}

// Sizes in eighths of a megabyte: 100 = 12.5 MB.
void BM_XmlRecordParserFile(benchmark::State& state) {
    run<&record_parse>(state, record_file(state.range(0) * MEGABYTE / 8));
}
BENCHMARK(BM_XmlRecordParserFile)->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_XmlGenericParserFile(benchmark::State& state) {
    run<&generic_parse>(state, record_file(state.range(0) * MEGABYTE / 8));
}
BENCHMARK(BM_XmlGenericParserFile)->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Text of 256 KB / 1 MB / 4 MB in one element.
void BM_XmlRecordParserLongText(benchmark::State& state) {
    run<&record_parse>(state, long_text_file(state.range(0) * 1024));
}
BENCHMARK(BM_XmlRecordParserLongText)->Arg(256)->Arg(1024)->Arg(4096)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XmlGenericParserLongText(benchmark::State& state) {
    run<&generic_parse>(state, long_text_file(state.range(0) * 1024));
}
BENCHMARK(BM_XmlGenericParserLongText)->Arg(256)->Arg(1024)->Arg(4096)->UseManualTime()->Unit(benchmark::kMillisecond);

// 5,000 / 20,000 / 80,000 children of one record.
void BM_XmlRecordParserManyChildren(benchmark::State& state) {
    run<&record_parse>(state, many_children_file(state.range(0)));
}
BENCHMARK(BM_XmlRecordParserManyChildren)->Arg(5000)->Arg(20000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XmlGenericParserManyChildren(benchmark::State& state) {
    run<&generic_parse>(state, many_children_file(state.range(0)));
}
BENCHMARK(BM_XmlGenericParserManyChildren)->Arg(5000)->Arg(20000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
