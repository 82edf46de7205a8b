#pragma once
// Opening and creating data files: the 8-byte header (header version 3, flag
// byte, type code, format version) in front of the data, and the stream over
// the data that follows it.
#include "generic/files/data_file_header.h"
#include "generic/streams/stream.h"

namespace vhcore {

constexpr int64_t DATA_FILE_READ_BUFFER_SIZE = 65536;
constexpr int64_t DATA_FILE_WRITE_BUFFER_SIZE = 32768;

// Reads the header into `record` (start it with default_data_file_header).
// Answers the data after the header, buffered, or none when the header is
// unreadable or of another type or version than expected ('NULL' / 0 accept
// any). Header versions 0 and 1 are refused; version 2 carries one byte more.
INPUT_STREAM_REFERENCE read_data_file_header(DATA_FILE_HEADER& record, const INPUT_STREAM_REFERENCE& stream,
                                             uint32_t expected_type, uint16_t expected_version);

// Writes the header (unless appending to a stream that already holds data,
// when the record is used as it is) and answers the stream for the data,
// positions counting from the first byte after the header; buffered unless
// `no_buffer`. None when the header could not be written.
OUTPUT_STREAM_REFERENCE write_data_file_header(DATA_FILE_HEADER& record, const OUTPUT_STREAM_REFERENCE& stream,
                                               uint32_t type_code, uint16_t version, bool append, bool no_buffer);

}  // namespace vhcore
