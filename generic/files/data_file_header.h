#pragma once
// The record that describes a data file's header: type code, format
// version, byte-order flag and the number of bytes before the data.
#include <cstdint>

namespace vhcore {

struct DATA_FILE_HEADER {
    uint32_t type_code;      // four-character code
    uint16_t version;
    uint8_t flag_byte;       // 1: writer's own byte order; 0: byte-swapped
    uint8_t header_length;   // bytes before the first data byte
};
static_assert(sizeof(DATA_FILE_HEADER) == 8, "the record is 8 bytes");

constexpr uint32_t DATA_FILE_TYPE_ANY = 0x4E554C4C;  // 'NULL'

// Type 'NULL', version 0, flag byte 1, header length 8.
inline DATA_FILE_HEADER& default_data_file_header(DATA_FILE_HEADER& record) {
    record.type_code = DATA_FILE_TYPE_ANY;
    record.version = 0;
    record.flag_byte = 1;
    record.header_length = 8;
    return record;
}

}  // namespace vhcore
