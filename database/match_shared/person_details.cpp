#include "database/match_shared/person_details.h"

#include <algorithm>

#include "database/match_shared/entity_keys.h"
#include "database/match_shared/match_database_helper.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::TYPED_VALUE;

int32_t milliseconds_to_minutes(int64_t milliseconds) {
    int64_t minutes = milliseconds / 60'000;
    if (milliseconds % 60'000 < 0) --minutes;
    return static_cast<int32_t>(minutes);
}

void fill_person_details(MATCH_PERSON_DETAILS& details, PERSON_HANDLE person, I_DATABASE_HELPERS* helper) {
    I_DATABASE_HELPERS* h = helper ? helper : get_match_database_helper();
    if (!h) return;
    h->prepare_person_data(person, h);
    details.first_name = h->get_first_name(person);
    details.second_name = h->get_second_name(person);
    details.common_name = h->get_common_name(person);
    details.first_name_id = h->get_first_name_id(person);
    details.second_name_id = h->get_second_name_id(person);
    details.common_name_id = h->get_common_name_id(person);
    details.ethnicity = static_cast<uint8_t>(h->get_ethnicity(person));
    details.person_flags = h->get_pfla(person);
    details.random_id = h->get_random_id(person);
    details.date_of_birth = h->get_date_of_birth(person);
    details.is_human = h->is_human(person);
    details.is_female = h->get_pife_flag(person);
}

bool write_person_details(const MATCH_PERSON_DETAILS& details, OUTPUT_STREAM& stream) {
    vhcore::write_string(stream, details.first_name);
    vhcore::write_string(stream, details.second_name);
    vhcore::write_string(stream, details.common_name);
    vhcore::write_uint8(stream, details.ethnicity);
    vhcore::write_uint64(stream, details.person_flags);
    vhcore::write_int32(stream, details.random_id);
    vhcore::write_int32(stream, milliseconds_to_minutes(details.date_of_birth));
    vhcore::write_bool(stream, details.is_human);
    vhcore::write_bool(stream, details.is_female);
    vhcore::write_int32(stream, details.first_name_id);
    vhcore::write_int32(stream, details.second_name_id);
    vhcore::write_int32(stream, details.common_name_id);
    return stream.is_good();
}

bool read_person_details(MATCH_PERSON_DETAILS& details, INPUT_STREAM& stream, uint8_t version) {
    vhcore::read_string(stream, details.first_name);
    vhcore::read_string(stream, details.second_name);
    vhcore::read_string(stream, details.common_name);
    vhcore::read_uint8(stream, details.ethnicity);
    if (version < 8) {
        int32_t narrow = 0;
        vhcore::read_int32(stream, narrow);
        details.person_flags = static_cast<uint64_t>(static_cast<int64_t>(narrow));
    } else {
        vhcore::read_uint64(stream, details.person_flags);
    }
    vhcore::read_int32(stream, details.random_id);
    int32_t minutes = 0;
    vhcore::read_int32(stream, minutes);
    if (stream.is_good()) details.date_of_birth = int64_t{minutes} * 60'000;
    vhcore::read_bool(stream, details.is_human);
    vhcore::read_bool(stream, details.is_female);
    vhcore::read_int32(stream, details.first_name_id);
    vhcore::read_int32(stream, details.second_name_id);
    vhcore::read_int32(stream, details.common_name_id);
    return stream.is_good();
}

void person_details_to_record(const MATCH_PERSON_DETAILS& details, vhcore::RECORD* record) {
    if (!record) return;
    record->set_moved(keys::FIRST_NAME, TYPED_VALUE(details.first_name));
    record->set_moved(keys::SECOND_NAME, TYPED_VALUE(details.second_name));
    record->set_moved(keys::COMMON_NAME, TYPED_VALUE(details.common_name));
    record->set_moved(keys::ETHNICITY, TYPED_VALUE(static_cast<int>(details.ethnicity)));
    record->set_moved(keys::PERSON_FLAGS, TYPED_VALUE(static_cast<unsigned long long>(details.person_flags)));
    record->set_moved(keys::RANDOM_ID, TYPED_VALUE(static_cast<int>(details.random_id)));
    record->set_moved(keys::DATE_OF_BIRTH, TYPED_VALUE::make_date_time(details.date_of_birth));
    record->set_moved(keys::IS_HUMAN, TYPED_VALUE(details.is_human));
    record->set_moved(keys::IS_FEMALE, TYPED_VALUE(details.is_female));
    record->set_moved(keys::FIRST_NAME_ID, TYPED_VALUE(static_cast<int>(details.first_name_id)));
    record->set_moved(keys::SECOND_NAME_ID, TYPED_VALUE(static_cast<int>(details.second_name_id)));
    record->set_moved(keys::COMMON_NAME_ID, TYPED_VALUE(static_cast<int>(details.common_name_id)));
}

bool write_id64(uint64_t id, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 1);
    vhcore::write_uint64(stream, id);
    return stream.is_good();
}

bool write_int16_value(int16_t value, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 2);
    vhcore::write_int16(stream, value);
    return stream.is_good();
}

bool read_int16_value(int16_t& value, INPUT_STREAM& stream) {
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    vhcore::read_int16(stream, value);
    return stream.is_good();
}

bool write_int32_value_v2(int32_t value, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 2);
    vhcore::write_int32(stream, value);
    return stream.is_good();
}

bool read_int32_value(int32_t& value, INPUT_STREAM& stream) {
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    vhcore::read_int32(stream, value);
    return stream.is_good();
}

bool write_point_records(const POINT_RECORD_LIST& list, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.size()));
    if (!stream.is_good()) return false;
    for (const POINT_RECORD& record : list) {
        vhcore::write_uint32(stream, record.id);
        vhcore::write_float(stream, record.first_real);
        vhcore::write_float(stream, record.second_real);
        vhcore::write_float(stream, record.third_real);
        vhcore::write_int32(stream, record.first_number);
        vhcore::write_int32(stream, record.second_number);
        vhcore::write_uint8(stream, record.flag_byte);
        if (!stream.is_good()) return false;
    }
    return true;
}

bool read_point_records(POINT_RECORD_LIST& list, INPUT_STREAM& stream, uint8_t version) {
    uint32_t count = 0;
    vhcore::read_uint32(stream, count);
    if (!stream.is_good()) return false;
    const bool with_reals = version >= 10;
    const int64_t record_size = with_reals ? 25 : 17;
    const int64_t remaining = vhcore::get_remaining_size(stream);
    const int64_t fit = remaining >= 0 ? remaining / record_size : 64;
    list.reserve(list.size() + static_cast<size_t>(std::min<int64_t>(count, fit)));
    for (uint32_t i = 0; i < count; ++i) {
        POINT_RECORD record;
        vhcore::read_uint32(stream, record.id);
        if (with_reals) {
            vhcore::read_float(stream, record.first_real);
            vhcore::read_float(stream, record.second_real);
        }
        vhcore::read_float(stream, record.third_real);
        vhcore::read_int32(stream, record.first_number);
        vhcore::read_int32(stream, record.second_number);
        vhcore::read_uint8(stream, record.flag_byte);
        if (!stream.is_good()) return false;
        list.push_back(record);
    }
    return true;
}

bool write_id_pair_record(const ID_PAIR_RECORD& record, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 3);
    const uint8_t code[4] = {static_cast<uint8_t>(record.code >> 24), static_cast<uint8_t>(record.code >> 16),
                             static_cast<uint8_t>(record.code >> 8), static_cast<uint8_t>(record.code)};
    stream.write(code, 4);
    if (!write_id64(record.first_id, stream)) return false;
    vhcore::write_uint8(stream, record.first_byte);
    if (!write_id64(record.second_id, stream)) return false;
    vhcore::write_uint8(stream, record.second_byte);
    return stream.is_good();
}

}  // namespace vhmatchshared
