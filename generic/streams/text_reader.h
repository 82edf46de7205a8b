#pragma once
// vhcore::STRING_READER: text read line by line or whole from a binary input
// stream, as UTF-8 or UTF-16. Every line end (CR, LF or CR LF) becomes one
// line break. Each operation writes a result through its first argument: 0,
// or the status word of the stream beneath (end of stream, an error). What
// was read before a status arrived is always in the builder.
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/stream.h"
#include "generic/streams/text_encoding.h"

namespace vhcore {

class STRING_BUILDER;

class STRING_READER : public REFERENCE_COUNTED<STRING_READER> {
public:
    // Size of the buffer the reader puts over the stream.
    static constexpr int64_t BUFFER_SIZE = 0x10000;

    // Wraps the stream in a buffered stream of its own and, for
    // TEXT_ENCODING_DETECT and TEXT_ENCODING_UTF8_WITH_MARK, reads the
    // byte-order mark (a big-endian mark sets the buffered stream's
    // byte-swapped flag). False (out empty) for a null stream.
    static bool create(REFERENCE_COUNTER<STRING_READER>& out, const INPUT_STREAM_REFERENCE& stream,
                       int32_t encoding);

    ~STRING_READER() override = default;
    // The rest of the text, line ends as LF. 0 when at least one character
    // was read.
    virtual void read_all_into_builder(int32_t& result, STRING_BUILDER& builder) = 0;
    virtual void read_all(int32_t& result, STRING& out);
    // The next line without its terminator. A status that arrives after part
    // of a line ends that line (result 0); one before any character is the
    // result.
    virtual void read_line_into_builder(int32_t& result, STRING_BUILDER& builder) = 0;
    virtual void read_line(int32_t& result, STRING& out);

    // The buffered stream the reader consumes (its own).
    BUFFERED_INPUT_STREAM* get_stream() const { return stream_.get(); }

protected:
    explicit STRING_READER(REFERENCE_COUNTER<BUFFERED_INPUT_STREAM> stream);

    REFERENCE_COUNTER<BUFFERED_INPUT_STREAM> stream_;
};

using STRING_READER_REFERENCE = REFERENCE_COUNTER<STRING_READER>;

}  // namespace vhcore
