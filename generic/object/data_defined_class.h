#pragma once
// Classes defined by data (widget files, skins): a definition record names
// the new class ('clas'), its parent ('prnt') and default property values.
// Creating such a class creates the parent and applies the defaults. A parent
// named before it is defined is stood in for by a placeholder in the family
// 'UNKN'; when its real definition arrives, it and its subclasses move to the
// real family.
#include <cstdint>

#include "generic/object/class_registry.h"
#include "generic/object/persistent_class.h"
#include "generic/object/propertied_object.h"
#include "generic/object/property_record.h"

namespace vhcore {

inline constexpr FOUR_CHAR_CODE UNKNOWN_FAMILY_CODE = make_four_char_code("UNKN");
// Set on every instance of a data-defined class to that class's code.
inline constexpr FOUR_CHAR_CODE CLASS_ID_CODE = make_four_char_code("Clid");

// An object without properties: the root of placeholder classes. Its info
// ('DUMM', 'UNKN', "dummy_persistent_class") is never registered.
class DUMMY_PERSISTENT_CLASS : public PERSISTENT_PROPERTIED {
public:
    static const PERSISTENT_CLASS_INFO& class_info();
    const PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
    bool get_property(FOUR_CHAR_CODE, TYPED_VALUE&) const override { return false; }
    bool set_property(FOUR_CHAR_CODE, const TYPED_VALUE&) override { return false; }
};

class PERSISTENT_SUBCLASS_INFO : public PERSISTENT_CLASS_INFO {
public:
    // 'clas' and 'prnt' are removed from the defaults.
    PERSISTENT_SUBCLASS_INFO(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const STRING& name,
                             const PERSISTENT_CLASS_INFO* parent, RECORD&& defaults);
    ~PERSISTENT_SUBCLASS_INFO() override;

    // The parent's instance with the defaults and 'Clid' set; null for a
    // placeholder, for a class under one, and for a class outside its
    // parent's family.
    PERSISTENT* create_instance(void* context) const override;
    void register_property_names() const override;

    // New names and parent; the defaults are replaced unless equal to `defaults`.
    void redefine(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const STRING& name,
                  const PERSISTENT_CLASS_INFO* parent, RECORD&& defaults);

    const PERSISTENT_CLASS_INFO* get_parent() const { return parent_; }
    const RECORD& get_defaults() const { return defaults_; }
    bool is_placeholder() const;

    // Defines or redefines the class of a definition record (whose entries may
    // be taken over). Compiled classes are never redefined, and a definition
    // that would make a class its own ancestor is refused. Nothing happens
    // while no registry exists.
    static void define_from_record(RECORD& definition);
    static PERSISTENT_SUBCLASS_INFO* create_in_family(SYMBOL name, const PERSISTENT_CLASS_INFO* parent,
                                                      CLASS_FAMILY& family, RECORD&& defaults);
    static void move_to_own_family(const PERSISTENT_CLASS_INFO* info, CLASS_FAMILY& holding_family);
    static void refresh_descendants(const PERSISTENT_CLASS_INFO* info);

    // Every definition as a record ('clas', 'prnt', 'Clid' and the defaults),
    // then an empty record. Classes waiting for their parent are written too
    // and stay registered. True when the stream reports no error.
    static bool write_definitions(OUTPUT_STREAM& stream);
    // Reads definitions up to the empty record or the first stream error and,
    // unless `skip`, applies them. Always true.
    static bool read_definitions(INPUT_STREAM& stream, bool skip);

private:
    static void define(RECORD& definition, const FOUR_CHAR_CODE* saved_class_code);

    const PERSISTENT_CLASS_INFO* parent_;
    RECORD defaults_;
};

}  // namespace vhcore
