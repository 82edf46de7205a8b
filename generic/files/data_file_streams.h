#pragma once
// Opening and creating data files: the 8-byte header (header version 3, flag
// byte, type code, format version) in front of the data, and the stream over
// the data that follows it.
#include "generic/files/data_file_header.h"
#include "generic/files/file_item.h"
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

// The type code of a file type symbol: its first four characters, the first
// in the highest byte, padded with spaces (".dat" is '.dat', ".json" '.jso').
uint32_t data_file_type_code(SYMBOL type);

// read_data_file_header with a default record.
INPUT_STREAM_REFERENCE open_input_data_stream(const INPUT_STREAM_REFERENCE& stream, uint32_t expected_type,
                                              uint16_t expected_version);
// The item's input stream read as a data file of the item's own type.
INPUT_STREAM_REFERENCE open_item_data_file(DATA_FILE_HEADER& record, FILE_ITEM* item, uint16_t expected_version);
// The child of that name and type read as a data file of that type.
INPUT_STREAM_REFERENCE open_data_file_for_reading(DATA_FILE_HEADER& record, const FILE_ITEM* folder,
                                                  const STRING& name, SYMBOL type, uint16_t expected_version);
INPUT_STREAM_REFERENCE open_input_data_file(const FILE_ITEM* folder, const STRING& name, SYMBOL type,
                                            uint16_t expected_version);

// The item written as a data file of its own type, buffered. Mode 1 appends
// to a file that holds a header of that type and version, and writes a new
// file when there is none or it is empty; a file with other contents is
// refused (none), never replaced. Any other mode creates or truncates.
OUTPUT_STREAM_REFERENCE open_data_file_output_stream(DATA_FILE_HEADER& record, FILE_ITEM* item, uint16_t version,
                                                     int32_t mode);
// The child of that name and type made in the folder, then opened as above.
OUTPUT_STREAM_REFERENCE create_data_file_for_writing(FILE_ITEM* folder, const STRING& name, SYMBOL type,
                                                     uint16_t version, int32_t mode);

// Unbuffered input and output over one file, both past the header. Mode 1
// keeps a file whose header has that type and version; any other file (or
// mode) is made anew and empty. Answers 0, or 1 with both references empty.
int32_t open_data_file_for_read_write(DATA_FILE_HEADER& record, INPUT_STREAM_REFERENCE& input,
                                      OUTPUT_STREAM_REFERENCE& output, FILE_ITEM* folder, const STRING& name,
                                      SYMBOL type, uint16_t version, int32_t mode);
int32_t open_read_write_data_file(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output, FILE_ITEM* folder,
                                  const STRING& name, SYMBOL type, uint16_t version, int32_t mode);

}  // namespace vhcore
