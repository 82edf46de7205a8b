#pragma once
// Classes whose objects are made from data. Each such class has one
// PERSISTENT_CLASS_INFO (class code, family code, lower-case name) that can
// build an instance; infos are registered in families and in a name map, and
// objects are found and created by code, name, typed value or record.
//
// A class T typically has:
//   static const CLASS_INFO_TEMPLATE<T>& class_info() {
//       static const CLASS_INFO_TEMPLATE<T> info(make_four_char_code("clCA"), make_four_char_code("widg"),
//                                                "ADJUSTABLE_BAR");
//       return info;
//   }
//   const PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
// and is registered from a static initialiser:
//   const CLASS_REGISTRATION g_register_bar(ADJUSTABLE_BAR::class_info());
#include <cstdint>
#include <map>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/symbol.h"

namespace vhcore {

class INPUT_STREAM;
class OUTPUT_STREAM;
class PERSISTENT_CLASS_INFO;
class PERSISTENT_PROPERTIED;
class PROPERTIED;
class RECORD;
class TYPED_VALUE;

// An object that can be saved and made again from its class code.
class PERSISTENT {
public:
    virtual ~PERSISTENT();

    virtual const PERSISTENT_CLASS_INFO& get_class_info() const = 0;
    // The object's own data; true when the stream reports no error.
    virtual bool save(OUTPUT_STREAM& stream) const = 0;
    virtual bool load(INPUT_STREAM& stream) = 0;
    virtual FOUR_CHAR_CODE get_class_code() const;
    // "<name> (<address>)" for logs.
    virtual STRING get_description() const;
    // Widgets keep the context they are built for; others ignore it.
    virtual void set_construction_context(void* context);

    SYMBOL get_class_name() const;
    FOUR_CHAR_CODE get_family_code() const;
    STRING get_family_text() const;
    bool is_of_class(const PERSISTENT_CLASS_INFO* info) const;

    // Record form: 'clas' (class code), 'kind' (family code) and 'prop' (the
    // bytes of `save` as a data value).
    static void to_record(const PERSISTENT_PROPERTIED& object, RECORD& record);
    // Version byte 1, class code, family code, then the object's data; an
    // object of an unregistered class writes 'NULL' twice and no data.
    static bool write_object(const PERSISTENT& object, OUTPUT_STREAM& stream);
    // A new object (owned by the caller), or null; an object whose load fails
    // is deleted.
    static PERSISTENT* read_object(INPUT_STREAM& stream, void* context);
};

class PERSISTENT_CLASS_INFO {
public:
    PERSISTENT_CLASS_INFO(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const char* name);
    virtual ~PERSISTENT_CLASS_INFO();
    PERSISTENT_CLASS_INFO(const PERSISTENT_CLASS_INFO&) = delete;
    PERSISTENT_CLASS_INFO& operator=(const PERSISTENT_CLASS_INFO&) = delete;

    // A new object (owned by the caller) or null.
    virtual PERSISTENT* create_instance(void* context) const = 0;
    // Interns the class's property-name symbols with their codes.
    virtual void register_property_names() const = 0;

    // Stores the codes and the lower-cased name; the name map learns the name
    // unless another info holds it already.
    void set_names(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const STRING& name);

    const SYMBOL& get_name() const { return name_; }
    FOUR_CHAR_CODE get_class_code() const { return class_code_; }
    FOUR_CHAR_CODE get_family_code() const { return family_code_; }
    const STRING& get_class_code_text() const { return class_code_text_; }
    const STRING& get_family_code_text() const { return family_code_text_; }

    static void pass_construction_context(PERSISTENT* object, void* context);

    // Registry. The first info registered with a class code in a family wins.
    static void register_class(const PERSISTENT_CLASS_INFO& info);
    static const PERSISTENT_CLASS_INFO* find_by_code(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code);
    static const PERSISTENT_CLASS_INFO* find_by_name(SYMBOL name);
    // A symbol by exact name, a pointer value as an info, other values by
    // their lower-cased text, and four-character text as a class code.
    static const PERSISTENT_CLASS_INFO* find_by_value(const TYPED_VALUE& value, FOUR_CHAR_CODE family_code);
    static const PERSISTENT_CLASS_INFO* find_from_record(const RECORD& record);
    // Both answer the new object's PROPERTIED side (owned by the caller) or
    // null. create_from_record answers null when the saved state cannot be
    // loaded.
    static PROPERTIED* create_with_properties(const PERSISTENT_CLASS_INFO* info, const RECORD& record, void* context);
    static PROPERTIED* create_from_record(const RECORD& record, void* context);
    // Deletes the data-defined infos and forgets every family and name.
    static void destroy_registry();

    // Simple per-character lower-casing of class names.
    static SYMBOL lower_case_name(const STRING& name);

private:
    STRING class_code_text_;
    STRING family_code_text_;
    SYMBOL name_;
    FOUR_CHAR_CODE class_code_ = NULL_FOUR_CHAR_CODE;
    FOUR_CHAR_CODE family_code_ = NULL_FOUR_CHAR_CODE;
};

// The info of a compiled class T (default-constructible).
template <class T>
class CLASS_INFO_TEMPLATE : public PERSISTENT_CLASS_INFO {
public:
    using REGISTER_NAMES = void (*)();
    CLASS_INFO_TEMPLATE(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const char* name,
                        REGISTER_NAMES register_names = nullptr)
        : PERSISTENT_CLASS_INFO(class_code, family_code, name), register_names_(register_names) {}

    PERSISTENT* create_instance(void* context) const override {
        T* object = new T();
        pass_construction_context(object, context);
        return object;
    }
    void register_property_names() const override {
        if (register_names_) register_names_();
    }

private:
    REGISTER_NAMES register_names_;
};

// Registers an info from a static initialiser.
struct CLASS_REGISTRATION {
    explicit CLASS_REGISTRATION(const PERSISTENT_CLASS_INFO& info) { PERSISTENT_CLASS_INFO::register_class(info); }
};

// Class names to infos; the first info given a name keeps it.
class SYMBOL_TO_PCI_MAP : public AUTOMATIC_SINGLETON<SYMBOL_TO_PCI_MAP> {
public:
    virtual ~SYMBOL_TO_PCI_MAP() = default;
    // False when the name is taken already.
    bool add(SYMBOL name, const PERSISTENT_CLASS_INFO* info);
    const PERSISTENT_CLASS_INFO* find(SYMBOL name) const;
    void remove_info(const PERSISTENT_CLASS_INFO* info);

private:
    std::map<SYMBOL, const PERSISTENT_CLASS_INFO*> map_;
};

}  // namespace vhcore
