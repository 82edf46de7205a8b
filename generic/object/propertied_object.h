#pragma once
// Objects that expose their state as properties: typed values read and
// written by four-character code through one pair of virtual operations.
// PERSISTENT_PROPERTIED saves the properties that its 'pspr' list names and
// sets them again on load.
#include <cstdint>

#include "generic/dates/four_char_code.h"
#include "generic/object/persistent_class.h"

namespace vhcore {

class TYPED_LIST;

// 'pspr' ("persistent_properties"): the codes of the properties an object saves.
inline constexpr FOUR_CHAR_CODE PERSISTENT_PROPERTIES_CODE = make_four_char_code("pspr");

class PROPERTIED {
public:
    virtual ~PROPERTIED();

    virtual bool has_property(FOUR_CHAR_CODE code) const;
    // True and the value in `out` when the object has the property.
    virtual bool get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const = 0;
    // True when the object accepted the value.
    virtual bool set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) = 0;

    // The property, or a null value when the object does not have it.
    TYPED_VALUE get_property_value(FOUR_CHAR_CODE code) const;
    bool get_property_bool(FOUR_CHAR_CODE code) const;
    // True when the property is a record or list holding an equal value at
    // any depth.
    bool property_contains(FOUR_CHAR_CODE code, const TYPED_VALUE& value) const;
    // Every listed property the object has goes into `out`.
    bool get_properties(RECORD& out, const TYPED_LIST& codes) const;
    // Sets every entry, also after a refusal; true when all were accepted.
    bool set_properties(const RECORD& record);
    // Sets here every listed property that `source` has and that is not null.
    bool copy_properties_from(const PROPERTIED& source, const TYPED_LIST& codes);
};

class PERSISTENT_PROPERTIED : public PROPERTIED, public PERSISTENT {
public:
    // Version byte 1, then the record of the properties named by 'pspr'.
    bool save(OUTPUT_STREAM& stream) const override;
    // Reads that form and sets each property; nothing is set after a stream
    // error.
    bool load(INPUT_STREAM& stream) override;
};

}  // namespace vhcore
