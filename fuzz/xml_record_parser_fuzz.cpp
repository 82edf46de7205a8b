// Any bytes through the record parser and the generic parser, in one chunk
// and in small chunks: errors are expected, crashes and leaks are not, and a
// document both readings accept gives the same result (how text arrives in
// pieces must not matter). What the record parser makes of a document is
// written to a typed stream and read back, and the bytes themselves are read
// as a typed stream too, so every registered streamer (the game date's among
// them) meets damaged input.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/dates/game/date_value.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/xml/generic_parser.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/record_xml_writer.h"

namespace {

void write_file(const std::string& path, const void* bytes, size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// A record holding game dates (with and without a time, the special slot,
// no day) as our writers write it: XML, and the typed stream form.
void write_seeds(const std::string& folder) {
    vhcore::RECORD record;
    cvdate::VH_DATE kick_off;
    kick_off.set_with_time(1945, 30, 6, 2023, 0);
    cvdate::VH_DATE special;
    special.set_with_time(1755, 29, 2, 2024, 0);
    record.add_moved(vhcore::make_four_char_code("kick"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(kick_off));
    record.add_moved(vhcore::make_four_char_code("spec"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(special));
    record.add_moved(vhcore::make_four_char_code("none"),
                     cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(cvdate::VH_DATE::from_parts(0, 2024)));
    record.add_moved(vhcore::make_four_char_code("born"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(cvdate::VH_DATE()));

    vhcore::STRING_BUILDER text;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
    if (!vhxml::write_record_to_text(record, sink)) std::fprintf(stderr, "seed dates were not written\n");
    sink.reset();
    write_file(folder + "/dates.xml", text.c_str(), static_cast<size_t>(text.length()));

    vhcore::testing::BYTES_OUTPUT_STREAM out;
    vhcore::TYPED_VALUE value(record);
    if (vhcore::write_typed_value(out, value) != 0) std::fprintf(stderr, "seed stream was not written\n");
    write_file(folder + "/dates.bin", out.data.data(), out.data.size());
}

template <class PARSER>
void parse_both_ways(const char* text, size_t size) {
    PARSER whole;
    const bool whole_ok = whole.parse(text, static_cast<int32_t>(size), true);
    PARSER pieces;
    bool pieces_ok = true;
    size_t at = 0;
    while (pieces_ok && at < size) {
        const size_t n = size - at < 7 ? size - at : 7;
        pieces_ok = pieces.parse(text + at, static_cast<int32_t>(n), false);
        at += n;
    }
    pieces_ok = pieces_ok && pieces.parse(nullptr, 0, true);
    if (whole_ok && pieces_ok && !whole.result.equals(pieces.result)) __builtin_trap();
}

void round_trip(const vhcore::RECORD& record) {
    vhcore::testing::BYTES_OUTPUT_STREAM out;
    if (vhcore::write_record(out, record) != 0) return;
    vhcore::testing::BYTES_INPUT_STREAM in(out.data);
    vhcore::RECORD back;
    vhcore::read_record(in, back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    parse_both_ways<vhxml::RECORD_PARSER>(text, size);
    parse_both_ways<vhxml::GENERIC_PARSER>(text, size);
    {
        vhxml::RECORD_PARSER parser;
        parser.parse(text, static_cast<int32_t>(size), true);
        vhcore::RECORD result;
        parser.take_result(result);
        round_trip(result);
    }
    {
        vhcore::testing::BYTES_INPUT_STREAM in(std::vector<uint8_t>(data, data + size));
        vhcore::TYPED_VALUE value;
        vhcore::read_typed_value(in, value);
    }
    return 0;
}
