#pragma once
// The record property hook: one object, made at database set-up from the
// class registry ('eDBr', family 'dbhl'), that the record base consults for
// codes it does not answer itself. The editor registers its own.
#include "generic/object/persistent_class.h"
#include "generic/object/propertied_object.h"
#include "generic/object/property_record.h"

namespace db {

class DATABASE_RECORD;

inline constexpr vhcore::FOUR_CHAR_CODE RECORD_HOOK_CLASS_CODE = vhcore::make_four_char_code("eDBr");
inline constexpr vhcore::FOUR_CHAR_CODE HUMAN_SERVICE_CLASS_CODE = vhcore::make_four_char_code("ehnp");
inline constexpr vhcore::FOUR_CHAR_CODE DATABASE_HOOK_FAMILY = vhcore::make_four_char_code("dbhl");

class EXTERN_DATABASE_RECORD : public vhcore::PERSISTENT_PROPERTIED {
public:
    bool get_property(vhcore::FOUR_CHAR_CODE, vhcore::TYPED_VALUE&) const override { return false; }
    bool set_property(vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) override { return false; }

    // True: set_property does not offer changes to the hook.
    virtual bool skips_set_hook() const { return false; }
    // True when the hook answered the code.
    virtual bool get_property_hook(const DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code,
                                   vhcore::TYPED_VALUE& out) const;
    // True when the hook handled the change.
    virtual bool set_property_hook(DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code,
                                   const vhcore::TYPED_VALUE& value);
    // Adds what lets a record's name in a text act as a link.
    virtual bool add_link_data(const DATABASE_RECORD& record, vhcore::RECORD& out) const;
    virtual vhcore::FOUR_CHAR_CODE map_property_code(const DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code) const;
};

// The hook made at database set-up; null before (the base then answers alone).
EXTERN_DATABASE_RECORD* record_property_hook();
// Takes ownership; null removes it.
void set_record_property_hook(EXTERN_DATABASE_RECORD* hook);

// Makes the hook and the human service from the class registry, replacing
// the ones installed; a class that is not registered leaves none.
void create_database_hooks();
void destroy_database_hooks();

}  // namespace db
