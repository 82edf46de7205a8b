#pragma once
// vhcore::STRING_WRITER: the counted text sink that log handlers, reports and
// text streams write through. Results are status words (0 = success).
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"

namespace vhcore {

class OUTPUT_STREAM;

class STRING_WRITER : public REFERENCE_COUNTED<STRING_WRITER> {
public:
    ~STRING_WRITER() override = default;
    // A writer over a binary stream in one of the TEXT_ENCODING words; writes
    // the byte-order mark when the encoding has one and the stream is at its
    // start. False (out empty) for a null stream. Made by generic/streams
    // (text_writer.cpp): callers link that module.
    static bool create(REFERENCE_COUNTER<STRING_WRITER>& out, OUTPUT_STREAM* stream, int32_t encoding);
    virtual void write(int32_t& result, const STRING& text) = 0;
    // The text followed by CR LF.
    virtual void write_line(int32_t& result, const STRING& text) = 0;
    // Passes pending text on.
    virtual void flush(int32_t& result) { result = 0; }
};

}  // namespace vhcore
