#include "database/records/person_name_table.h"

#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::STRING;

namespace {

bool good(int32_t status) { return status == vhcore::STREAM_STATUS_GOOD; }

}  // namespace

bool operator<(const PERSON_NAME_KEY& a, const PERSON_NAME_KEY& b) {
    return std::make_tuple(a.first.view(), a.second.view(), a.third.view(), a.number, a.second_number,
                           a.third_number) < std::make_tuple(b.first.view(), b.second.view(), b.third.view(), b.number,
                                                             b.second_number, b.third_number);
}

STRING PERSON_NAME_TABLE::file_name(int32_t language_id) {
    return STRING::from_int32(language_id).concatenate("person_names");
}

bool PERSON_NAME_TABLE::read(int32_t language_id, const vhcore::FILE_ITEM& archive_root) {
    entries_.clear();
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::open_data_file_for_reading(
        header, &archive_root, file_name(language_id), vhcore::SYMBOL::intern(".dat"), 0);
    if (!stream) return false;
    return read_records(*stream);
}

bool PERSON_NAME_TABLE::read_records(vhcore::INPUT_STREAM& stream) {
    for (;;) {
        STRING name;
        if (!good(vhcore::read_string(stream, name)) || name.is_empty()) return true;
        PERSON_NAME_KEY key;
        if (!good(vhcore::read_string(stream, key.first)) || !good(vhcore::read_string(stream, key.second)) ||
            !good(vhcore::read_string(stream, key.third)) || !good(vhcore::read_int32(stream, key.number)) ||
            !good(vhcore::read_uint16(stream, key.second_number)) ||
            !good(vhcore::read_uint8(stream, key.third_number)))
            return false;
        entries_[key] = name;
    }
}

bool PERSON_NAME_TABLE::write_records(vhcore::OUTPUT_STREAM& stream) const {
    for (const auto& [key, name] : entries_) {
        vhcore::write_string(stream, name);
        vhcore::write_string(stream, key.first);
        vhcore::write_string(stream, key.second);
        vhcore::write_string(stream, key.third);
        vhcore::write_int32(stream, key.number);
        vhcore::write_uint16(stream, key.second_number);
        vhcore::write_uint8(stream, key.third_number);
    }
    return good(vhcore::write_string(stream, STRING()));
}

const STRING* PERSON_NAME_TABLE::find(const PERSON_NAME_KEY& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace db
