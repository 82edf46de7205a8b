#pragma once
// Helpers for the packed-archive tests: archives in memory and on disk.
#include <cstdint>
#include <string>
#include <vector>

#include "generic/files/archive_item.h"
#include "generic/files/path_text.h"
#include "generic/streams/stream.h"
#include "generic/streams/tests/test_streams.h"

namespace vhapplication::testing {

inline vhcore::SYMBOL type_of(const char* text) { return vhcore::SYMBOL::intern(text); }
inline vhcore::SYMBOL folder_type() { return vhcore::file_item_constants().folder_type; }

// Writes `content` as the child `name` + `type` of `folder`; false when the
// entry stream could not be had or did not take everything.
inline bool write_entry(vhcore::FILE_ITEM& folder, const char* name, const char* type, const std::string& content) {
    vhcore::FILE_ITEM_REFERENCE file = folder.create_child(name, type_of(type));
    if (!file) return false;
    vhcore::OUTPUT_STREAM_REFERENCE out = file->open_output_stream(0);
    if (!out) return false;
    return out->write(content.data(), static_cast<int64_t>(content.size())) == static_cast<int64_t>(content.size()) &&
           out->status == 0;
}

// The whole content of a file item ("<none>" when it has no stream).
inline std::string read_all(vhcore::FILE_ITEM* file) {
    if (!file) return "<none>";
    vhcore::INPUT_STREAM_REFERENCE in = file->open_input_stream();
    if (!in) return "<none>";
    std::string out;
    char block[4096];
    for (;;) {
        const int64_t got = in->read(block, sizeof(block));
        out.append(block, static_cast<size_t>(got));
        if (got < static_cast<int64_t>(sizeof(block))) break;
    }
    return out;
}

inline vhcore::INPUT_STREAM_REFERENCE input_over(const std::vector<uint8_t>& bytes) {
    return vhcore::INPUT_STREAM_REFERENCE(new vhcore::testing::BYTES_INPUT_STREAM(bytes));
}

// Content that compresses but not to nothing.
inline std::string sample_text(size_t length, uint32_t seed = 1) {
    std::string s(length, '\0');
    uint32_t x = seed;
    for (size_t i = 0; i < length; ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = static_cast<char>('a' + (x >> 28) % 8);
    }
    return s;
}

}  // namespace vhapplication::testing
