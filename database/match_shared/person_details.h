#pragma once
// The person details that travel inside a person reference of saved match
// data, filled from the match database helper and turned back into the
// helper's person value; and the small versioned value forms the match data
// writers share. Times of the match side are milliseconds, stored in streams
// as whole minutes (rounded towards minus infinity).
#include <cstdint>
#include <vector>

#include "database/match_shared/entity_handles.h"
#include "generic/core/string.h"

namespace vhcore {
class RECORD;
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

class I_DATABASE_HELPERS;

struct MATCH_PERSON_DETAILS {
    int64_t date_of_birth = 0;  // milliseconds; 0 is unset
    vhcore::STRING first_name;
    vhcore::STRING second_name;
    vhcore::STRING common_name;
    int32_t first_name_id = -1;
    int32_t second_name_id = -1;
    int32_t common_name_id = -1;
    uint64_t person_flags = 0;
    int32_t random_id = 0;
    uint8_t ethnicity = 0;
    bool is_human = false;
    bool is_female = false;
};

// Milliseconds as whole minutes, rounded towards minus infinity.
int32_t milliseconds_to_minutes(int64_t milliseconds);

// From the helper's getters (the given helper, else the installed one),
// after its prepare_person_data.
void fill_person_details(MATCH_PERSON_DETAILS& details, PERSON_HANDLE person, I_DATABASE_HELPERS* helper);
bool write_person_details(const MATCH_PERSON_DETAILS& details, vhcore::OUTPUT_STREAM& stream);
// Before version 8 the person flags are 4 bytes, widened with their sign.
bool read_person_details(MATCH_PERSON_DETAILS& details, vhcore::INPUT_STREAM& stream, uint8_t version);
// Sets 'fsnm', 'scnm', 'cmnm', 'Ethn', 'PFla', 'RndI', 'dob ', 'IsHu',
// 'Pife', 'fnui', 'snui', 'cnui', replacing entries already there.
void person_details_to_record(const MATCH_PERSON_DETAILS& details, vhcore::RECORD* record);

// A version byte 1 and the eight bytes of the id.
bool write_id64(uint64_t id, vhcore::OUTPUT_STREAM& stream);
// A version byte 2 and the value; the readers skip the version byte.
bool write_int16_value(int16_t value, vhcore::OUTPUT_STREAM& stream);
bool read_int16_value(int16_t& value, vhcore::INPUT_STREAM& stream);
bool write_int32_value_v2(int32_t value, vhcore::OUTPUT_STREAM& stream);
bool read_int32_value(int32_t& value, vhcore::INPUT_STREAM& stream);

// One point noted during a match (two floats the stream never carries stay
// 0).
struct POINT_RECORD {
    uint32_t id = 0;
    float first_real = 0;
    float second_real = 0;
    float unstored_reals[2] = {0, 0};
    float third_real = 0;
    int32_t first_number = 0;
    int32_t second_number = 0;
    uint8_t flag_byte = 0;
};
using POINT_RECORD_LIST = std::vector<POINT_RECORD>;
// A 32-bit count, then per record its id, the first and second real, the
// third real, both numbers and the flag byte. False at the first error.
bool write_point_records(const POINT_RECORD_LIST& list, vhcore::OUTPUT_STREAM& stream);
// Appends to the list; before version 10 the first and second real are not
// in the stream and stay 0. Room is reserved only for as many records as
// the bytes left can hold.
bool read_point_records(POINT_RECORD_LIST& list, vhcore::INPUT_STREAM& stream, uint8_t version);

// Two linked persons or teams noted during a match (a match relationship).
struct ID_PAIR_RECORD {
    uint64_t first_id = 0;
    uint64_t second_id = 0;
    uint32_t code = 0;
    uint8_t second_byte = 0;
    uint8_t first_byte = 0;
};
// Version 3, the code from its most significant byte, then the ids each with
// its tag and followed by one byte.
bool write_id_pair_record(const ID_PAIR_RECORD& record, vhcore::OUTPUT_STREAM& stream);

}  // namespace vhmatchshared
