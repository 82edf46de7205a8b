#include "generic/object/propertied_object.h"

#include <utility>

#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

PROPERTIED::~PROPERTIED() = default;

bool PROPERTIED::has_property(FOUR_CHAR_CODE code) const {
    TYPED_VALUE discarded;
    return get_property(code, discarded);
}

TYPED_VALUE PROPERTIED::get_property_value(FOUR_CHAR_CODE code) const {
    TYPED_VALUE value;
    if (!get_property(code, value)) return TYPED_VALUE();
    return value;
}

bool PROPERTIED::get_property_bool(FOUR_CHAR_CODE code) const {
    TYPED_VALUE value;
    return get_property(code, value) && value.get_bool();
}

bool PROPERTIED::property_contains(FOUR_CHAR_CODE code, const TYPED_VALUE& value) const {
    TYPED_VALUE property;
    if (!get_property(code, property)) return false;
    if (property.is_list()) return property.get_list().contains_value(value, true, false);
    if (property.is_record()) return property.get_record().contains_value(value, true, false);
    return false;
}

bool PROPERTIED::get_properties(RECORD& out, const TYPED_LIST& codes) const {
    out.reserve(out.size() + codes.size());
    for (uint32_t i = 0; i < codes.size(); ++i) {
        const FOUR_CHAR_CODE code = static_cast<FOUR_CHAR_CODE>(codes.at(i).get_unsigned());
        TYPED_VALUE value;
        if (get_property(code, value)) out.set_moved(code, std::move(value));
    }
    return true;
}

bool PROPERTIED::set_properties(const RECORD& record) {
    bool all = true;
    for (uint32_t i = 0; i < record.size(); ++i) {
        if (!set_property(record.code_at(i), record.value_at(i))) all = false;
    }
    return all;
}

bool PROPERTIED::copy_properties_from(const PROPERTIED& source, const TYPED_LIST& codes) {
    for (uint32_t i = 0; i < codes.size(); ++i) {
        const FOUR_CHAR_CODE code = static_cast<FOUR_CHAR_CODE>(codes.at(i).get_unsigned());
        TYPED_VALUE value;
        if (source.get_property(code, value) && !value.is_null()) set_property(code, value);
    }
    return true;
}

bool PERSISTENT_PROPERTIED::save(OUTPUT_STREAM& stream) const {
    if (write_uint8(stream, 1) != STREAM_STATUS_GOOD) return false;
    RECORD properties;
    TYPED_VALUE codes;
    if (get_property(PERSISTENT_PROPERTIES_CODE, codes)) get_properties(properties, codes.get_list());
    return write_record(stream, properties) == STREAM_STATUS_GOOD;
}

bool PERSISTENT_PROPERTIED::load(INPUT_STREAM& stream) {
    uint8_t version = 0;
    if (read_uint8(stream, version) != STREAM_STATUS_GOOD) return false;
    RECORD properties;
    if (read_record(stream, properties) != STREAM_STATUS_GOOD) return false;
    for (uint32_t i = 0; i < properties.size(); ++i) set_property(properties.code_at(i), properties.value_at(i));
    return true;
}

}  // namespace vhcore
