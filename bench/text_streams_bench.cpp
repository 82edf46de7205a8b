// Text read through the 64 KiB reader buffer, whole and by line, and records
// written as XML: the paths that load and save text files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "generic/core/string_builder.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/text_reader.h"

namespace {

using namespace vhcore;

class TEXT_INPUT : public INPUT_STREAM {
public:
    explicit TEXT_INPUT(const std::string& bytes) : bytes_(bytes) {}
    int64_t get_size() const override { return static_cast<int64_t>(bytes_.size()); }
    int64_t get_position() const override { return position_; }
    int64_t read(void* out, int64_t n) override {
        n = std::min<int64_t>(n, static_cast<int64_t>(bytes_.size()) - position_);
        std::memcpy(out, bytes_.data() + position_, static_cast<size_t>(n));
        position_ += n;
        if (n == 0) status = STREAM_STATUS_SHORT_READ;
        return n;
    }

private:
    const std::string& bytes_;
    int64_t position_ = 0;
};

const std::string& sample_text() {
    static const std::string text = [] {
        std::string lines;
        for (int i = 0; lines.size() < (4u << 20); ++i)
            lines += "line " + std::to_string(i) + " with some words of ordinary length\r\n";
        return lines;
    }();
    return text;
}

void BM_TextReadAll(benchmark::State& state) {
    const std::string& text = sample_text();
    for (auto _ : state) {
        STRING_READER_REFERENCE reader;
        STRING_READER::create(reader, INPUT_STREAM_REFERENCE(new TEXT_INPUT(text)), TEXT_ENCODING_DETECT);
        int32_t result = 0;
        STRING all;
        reader->read_all(result, all);
        benchmark::DoNotOptimize(all.length());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextReadAll);

void BM_TextReadLines(benchmark::State& state) {
    const std::string& text = sample_text();
    for (auto _ : state) {
        STRING_READER_REFERENCE reader;
        STRING_READER::create(reader, INPUT_STREAM_REFERENCE(new TEXT_INPUT(text)), TEXT_ENCODING_UTF8);
        STRING_BUILDER line;
        int32_t result = 0;
        for (;;) {
            line.reset(1024);
            reader->read_line_into_builder(result, line);
            if (result != 0) break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextReadLines);

// A sink that only counts, so the writer's own cost is measured.
class COUNTING_SINK final : public STRING_WRITER {
public:
    void write(int32_t& result, const STRING& text) override { bytes += text.length(), result = 0; }
    void write_line(int32_t& result, const STRING& text) override { bytes += text.length() + 2, result = 0; }
    int64_t bytes = 0;
};

void BM_XmlWriteRecord(benchmark::State& state) {
    RECORD record;
    for (uint32_t i = 0; i < 1000; ++i)
        record.add_moved(0x61610000u + i, i % 2 ? TYPED_VALUE(static_cast<int>(i)) : TYPED_VALUE("a text & more"));
    const TYPED_VALUE value(record);
    for (auto _ : state) {
        auto* sink = new COUNTING_SINK;
        REFERENCE_COUNTER<STRING_WRITER> held(sink);
        vhxml::XML_WRITER_REFERENCE writer = vhxml::XML_WRITER::create(held);
        vhxml::write_typed_value(*writer, value, NULL_FOUR_CHAR_CODE);
        benchmark::DoNotOptimize(sink->bytes);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_XmlWriteRecord);

}  // namespace
