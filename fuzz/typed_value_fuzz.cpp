// Any bytes through the typed-value reader, the form every saved file of the
// game uses. The first byte picks what the rest is:
//   0: typed values one after another,
//   1: a record body,
//   2: a list body,
//   3: a data buffer's saved form.
// Whatever reads without error is written again, read back and written once
// more: the two written forms must be the same bytes.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generic/dates/four_char_code.h"
#include "generic/object/data_buffer.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_traits.h"
#include "generic/toolkit/colour_typed_traits.h"
#include "generic/translation/translation_typed_value.h"
#include "generic/xml/parser_variables.h"

namespace {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::RECORD;
using vhcore::STREAM_STATUS_GOOD;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTES;
using vhcore::testing::BYTE_OUTPUT_STREAM;

constexpr int kValuesPerInput = 64;

enum MODE : uint8_t { VALUES, RECORD_BODY, LIST_BODY, DATA_BUFFER_FORM, MODES };

// One item of the mode: read from `in`, or written to `out`.
struct ITEM {
    TYPED_VALUE value;
    RECORD record;
    TYPED_LIST list;
    vhcore::DATA_BUFFER buffer;

    bool read(MODE mode, INPUT_STREAM& in) {
        switch (mode) {
        case VALUES: return vhcore::read_typed_value(in, value) == STREAM_STATUS_GOOD;
        case RECORD_BODY: return vhcore::read_record(in, record) == STREAM_STATUS_GOOD;
        case LIST_BODY: return vhcore::read_list(in, list) == STREAM_STATUS_GOOD;
        default: return buffer.load(in);
        }
    }
    bool write(MODE mode, OUTPUT_STREAM& out) const {
        switch (mode) {
        case VALUES: return vhcore::write_typed_value(out, value) == STREAM_STATUS_GOOD;
        case RECORD_BODY: return vhcore::write_record(out, record) == STREAM_STATUS_GOOD;
        case LIST_BODY: return vhcore::write_list(out, list) == STREAM_STATUS_GOOD;
        default: return buffer.save(out);
        }
    }
};

// What was read, written twice over: a reader and writer that disagree on
// any layout show up as different bytes.
void check_round_trip(MODE mode, const ITEM& first) {
    BYTE_OUTPUT_STREAM once;
    if (!first.write(mode, once)) return;
    BYTE_INPUT_STREAM again(once.bytes);
    ITEM second;
    if (!second.read(mode, again) || again.position != static_cast<int64_t>(once.bytes.size())) __builtin_trap();
    BYTE_OUTPUT_STREAM twice;
    if (!second.write(mode, twice) || twice.bytes != once.bytes) __builtin_trap();
}

void write_file(const std::string& path, MODE mode, const BYTES& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.put(static_cast<char>(mode));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

vhcore::DATA_BUFFER buffer_of(size_t length) {
    vhcore::DATA_BUFFER buffer;
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 7);
    buffer.output->write(bytes.data(), static_cast<int64_t>(bytes.size()));
    return buffer;
}

void write_seeds(const std::string& folder) {
    using vhcore::make_four_char_code;
    TYPED_LIST inner;
    inner.push_back(TYPED_VALUE(1.5));
    inner.push_back(TYPED_VALUE("two"));
    inner.push_back(TYPED_VALUE(vhcore::SYMBOL::intern("fuzz_symbol")));
    RECORD record;
    record.add(make_four_char_code("name"), TYPED_VALUE("x"));
    record.add(make_four_char_code("valu"), TYPED_VALUE(1));
    record.add(make_four_char_code("list"), TYPED_VALUE(inner));
    record.add(make_four_char_code("data"), vhcore::DATA_TYPED_TRAITS::make_value(buffer_of(150)));

    std::vector<TYPED_VALUE> values = {
        TYPED_VALUE(),
        TYPED_VALUE(5),
        TYPED_VALUE(300),
        TYPED_VALUE(100000),
        TYPED_VALUE(static_cast<long long>(-1)),
        TYPED_VALUE(static_cast<long long>(70000)),
        TYPED_VALUE(static_cast<long long>(1) << 40),
        TYPED_VALUE(4000000000u),
        TYPED_VALUE(18446744073709551615ull),
        TYPED_VALUE(true),
        TYPED_VALUE(0.1),
        TYPED_VALUE(2.5f),
        TYPED_VALUE("text"),
        TYPED_VALUE(vhcore::SYMBOL::intern("fuzz_symbol")),
        TYPED_VALUE::make_date_time(63870000000000LL),
        vhcore::DATA_TYPED_TRAITS::make_value(buffer_of(12)),
        vhtoolkit::COLOUR_TYPED_TRAITS::make_value(0x80FF2010u),
        vhcore::RGBA_TYPED_TRAITS::make_value(0x80FF2010u),
        vhtranslation::TRANSLATION_TYPED_TRAITS::make_value(123456),
        TYPED_VALUE(record),
        TYPED_VALUE(inner),
    };
    TYPED_VALUE reference;
    vhxml::VARIABLE_TYPED_TRAITS::make_value(vhxml::VARIABLE_TYPED_TRAITS::get_instance(), reference,
                                            vhcore::SYMBOL::intern("fuzz_variable"));
    values.push_back(reference);

    BYTE_OUTPUT_STREAM sequence;
    for (const TYPED_VALUE& value : values) {
        if (vhcore::write_typed_value(sequence, value) != STREAM_STATUS_GOOD)
            std::fprintf(stderr, "seed value of kind %d was not written\n", value.traits->get_kind_byte());
    }
    write_file(folder + "/values.bin", VALUES, sequence.bytes);

    BYTE_OUTPUT_STREAM record_body;
    vhcore::write_record(record_body, record);
    write_file(folder + "/record.bin", RECORD_BODY, record_body.bytes);
    BYTE_OUTPUT_STREAM list_body;
    vhcore::write_list(list_body, inner);
    write_file(folder + "/list.bin", LIST_BODY, list_body.bytes);

    // Nested as deep as a value may be.
    TYPED_VALUE deep{TYPED_LIST()};
    for (int32_t depth = 1; depth + 2 <= vhcore::TYPED_VALUE_MAXIMUM_DEPTH; depth += 2) {
        RECORD holder;
        holder.add(make_four_char_code("nest"), deep);
        TYPED_LIST list;
        list.push_back(TYPED_VALUE(std::move(holder)));
        deep = TYPED_VALUE(std::move(list));
    }
    BYTE_OUTPUT_STREAM deep_bytes;
    if (vhcore::write_typed_value(deep_bytes, deep) != STREAM_STATUS_GOOD) std::fprintf(stderr, "deep seed refused\n");
    write_file(folder + "/deep.bin", VALUES, deep_bytes.bytes);

    for (const size_t length : {size_t{40}, size_t{5000}}) {
        BYTE_OUTPUT_STREAM saved;
        buffer_of(length).save(saved);
        write_file(folder + "/buffer_" + std::to_string(length) + ".bin", DATA_BUFFER_FORM, saved.bytes);
    }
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
    if (size < 1 || size > (1u << 20)) return 0;
    const MODE mode = static_cast<MODE>(data[0] % MODES);
    BYTE_INPUT_STREAM in(BYTES(data + 1, data + size));
    for (int n = 0; n < (mode == VALUES ? kValuesPerInput : 1); ++n) {
        ITEM item;
        if (!item.read(mode, in)) break;
        check_round_trip(mode, item);
    }
    return 0;
}
