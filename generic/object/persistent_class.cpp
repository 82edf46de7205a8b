#include "generic/object/persistent_class.h"

#include <algorithm>
#include <set>

#include "generic/object/class_registry.h"
#include "generic/object/data_buffer.h"
#include "generic/object/data_defined_class.h"
#include "generic/object/propertied_object.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

constexpr FOUR_CHAR_CODE CLASS_CODE_KEY = make_four_char_code("clas");
constexpr FOUR_CHAR_CODE FAMILY_CODE_KEY = make_four_char_code("kind");
constexpr FOUR_CHAR_CODE SAVED_STATE_KEY = make_four_char_code("prop");

CLASS_REGISTRY* g_registry = nullptr;

// The PROPERTIED side of a new object; an object without one is deleted.
PROPERTIED* propertied_side(PERSISTENT* object) {
    if (!object) return nullptr;
    PROPERTIED* side = dynamic_cast<PROPERTIED*>(object);
    if (!side) delete object;
    return side;
}

}  // namespace

// ---------------------------------------------------------------- registry

std::recursive_mutex& class_registry_mutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex();  // outlives every static info
    return *mutex;
}

CLASS_REGISTRY* CLASS_REGISTRY::get() { return g_registry; }

CLASS_REGISTRY& CLASS_REGISTRY::get_or_create() {
    if (!g_registry) g_registry = new CLASS_REGISTRY();
    return *g_registry;
}

void CLASS_REGISTRY::destroy() {
    delete g_registry;
    g_registry = nullptr;
}

CLASS_REGISTRY::~CLASS_REGISTRY() {
    for (CLASS_FAMILY* family : families) delete family;
}

CLASS_FAMILY* CLASS_REGISTRY::find_family(FOUR_CHAR_CODE code) {
    for (CLASS_FAMILY* family : families) {
        if (family->code == code) return family;
    }
    return nullptr;
}

CLASS_FAMILY& CLASS_REGISTRY::find_or_add_family(FOUR_CHAR_CODE code) {
    if (CLASS_FAMILY* family = find_family(code)) return *family;
    CLASS_FAMILY* family = new CLASS_FAMILY{{}, code};
    family->infos.reserve(256);
    families.push_back(family);
    return *family;
}

// ---------------------------------------------------------------- name map

bool SYMBOL_TO_PCI_MAP::add(SYMBOL name, const PERSISTENT_CLASS_INFO* info) { return map_.emplace(name, info).second; }

const PERSISTENT_CLASS_INFO* SYMBOL_TO_PCI_MAP::find(SYMBOL name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second;
}

void SYMBOL_TO_PCI_MAP::remove_info(const PERSISTENT_CLASS_INFO* info) {
    std::erase_if(map_, [info](const auto& entry) { return entry.second == info; });
}

// ---------------------------------------------------------------- PERSISTENT

PERSISTENT::~PERSISTENT() = default;

FOUR_CHAR_CODE PERSISTENT::get_class_code() const { return get_class_info().get_class_code(); }

STRING PERSISTENT::get_description() const {
    // Sixteen upper-case hex digits, the way the system prints addresses.
    const auto address = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this));
    return STRING::format("%s (%016llX)", get_class_info().get_name().c_str(), address);
}

void PERSISTENT::set_construction_context(void*) {}

SYMBOL PERSISTENT::get_class_name() const { return get_class_info().get_name(); }

FOUR_CHAR_CODE PERSISTENT::get_family_code() const { return get_class_info().get_family_code(); }

STRING PERSISTENT::get_family_text() const { return get_class_info().get_family_code_text(); }

bool PERSISTENT::is_of_class(const PERSISTENT_CLASS_INFO* info) const {
    return info && info->get_class_code() == get_class_code();
}

void PERSISTENT::to_record(const PERSISTENT_PROPERTIED& object, RECORD& record) {
    const PERSISTENT& persistent = object;
    record.set(CLASS_CODE_KEY, TYPED_VALUE(static_cast<unsigned>(persistent.get_class_code())));
    record.set(FAMILY_CODE_KEY, TYPED_VALUE(static_cast<unsigned>(persistent.get_family_code())));
    DATA_BUFFER buffer;
    persistent.save(*buffer.output);
    record.set_moved(SAVED_STATE_KEY, DATA_TYPED_TRAITS::make_value(buffer));
}

bool PERSISTENT::write_object(const PERSISTENT& object, OUTPUT_STREAM& stream) {
    if (write_uint8(stream, 1) != STREAM_STATUS_GOOD) return false;
    const FOUR_CHAR_CODE family_code = object.get_family_code();
    if (PERSISTENT_CLASS_INFO::find_by_code(object.get_class_code(), family_code)) {
        if (write_uint32(stream, object.get_class_code()) != STREAM_STATUS_GOOD) return false;
        if (write_uint32(stream, family_code) != STREAM_STATUS_GOOD) return false;
        return object.save(stream);
    }
    write_uint32(stream, NULL_FOUR_CHAR_CODE);
    write_uint32(stream, NULL_FOUR_CHAR_CODE);
    return stream.status == STREAM_STATUS_GOOD;
}

PERSISTENT* PERSISTENT::read_object(INPUT_STREAM& stream, void* context) {
    uint8_t version = 0;
    uint32_t class_code = 0;
    uint32_t family_code = 0;
    if (read_uint8(stream, version) != STREAM_STATUS_GOOD || read_uint32(stream, class_code) != STREAM_STATUS_GOOD ||
        read_uint32(stream, family_code) != STREAM_STATUS_GOOD) {
        return nullptr;
    }
    const PERSISTENT_CLASS_INFO* info = PERSISTENT_CLASS_INFO::find_by_code(class_code, family_code);
    if (!info) return nullptr;
    PERSISTENT* object = info->create_instance(context);
    if (!object) return nullptr;
    if (object->load(stream)) return object;
    delete object;
    return nullptr;
}

// ---------------------------------------------------------------- PERSISTENT_CLASS_INFO

PERSISTENT_CLASS_INFO::PERSISTENT_CLASS_INFO(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const char* name) {
    set_names(class_code, family_code, STRING(name));
}

PERSISTENT_CLASS_INFO::~PERSISTENT_CLASS_INFO() = default;

SYMBOL PERSISTENT_CLASS_INFO::lower_case_name(const STRING& name) {
    return SYMBOL::intern(name.to_lower(false).c_str());
}

void PERSISTENT_CLASS_INFO::set_names(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const STRING& name) {
    std::lock_guard<std::recursive_mutex> lock(class_registry_mutex());
    if (class_code != class_code_) {
        class_code_ = class_code;
        code_to_string(class_code, class_code_text_);
    }
    if (family_code != family_code_) {
        family_code_ = family_code;
        code_to_string(family_code, family_code_text_);
    }
    const SYMBOL lowered = lower_case_name(name);
    if (lowered == name_) return;
    name_ = lowered;
    SYMBOL_TO_PCI_MAP::get_instance().add(lowered, this);
}

void PERSISTENT_CLASS_INFO::pass_construction_context(PERSISTENT* object, void* context) {
    if (object) object->set_construction_context(context);
}

void PERSISTENT_CLASS_INFO::register_class(const PERSISTENT_CLASS_INFO& info) {
    {
        std::lock_guard<std::recursive_mutex> lock(class_registry_mutex());
        CLASS_FAMILY& family = CLASS_REGISTRY::get_or_create().find_or_add_family(info.get_family_code());
        const bool known =
            std::any_of(family.infos.begin(), family.infos.end(), [&info](const PERSISTENT_CLASS_INFO* i) {
                return i->get_class_code() == info.get_class_code() && i->get_family_code() == info.get_family_code();
            });
        if (!known) family.infos.push_back(&info);
    }
    info.register_property_names();
}

const PERSISTENT_CLASS_INFO* PERSISTENT_CLASS_INFO::find_by_code(FOUR_CHAR_CODE class_code,
                                                                 FOUR_CHAR_CODE family_code) {
    std::lock_guard<std::recursive_mutex> lock(class_registry_mutex());
    CLASS_REGISTRY* registry = CLASS_REGISTRY::get();
    CLASS_FAMILY* family = registry ? registry->find_family(family_code) : nullptr;
    if (!family) return nullptr;
    for (const PERSISTENT_CLASS_INFO* info : family->infos) {
        if (info->get_class_code() == class_code && info->get_family_code() == family_code) return info;
    }
    return nullptr;
}

const PERSISTENT_CLASS_INFO* PERSISTENT_CLASS_INFO::find_by_name(SYMBOL name) {
    std::lock_guard<std::recursive_mutex> lock(class_registry_mutex());
    if (!CLASS_REGISTRY::get()) return nullptr;
    return SYMBOL_TO_PCI_MAP::get_instance().find(name);
}

const PERSISTENT_CLASS_INFO* PERSISTENT_CLASS_INFO::find_by_value(const TYPED_VALUE& value,
                                                                  FOUR_CHAR_CODE family_code) {
    const uint8_t kind = value.get_kind();
    if (kind == TYPED_KIND_SYMBOL) return find_by_name(value.get_symbol());
    // Pointer values never come from files (their stream form carries no
    // payload), so they can only hold an info that this process made.
    if (kind == TYPED_KIND_POINTER) return value.payload_pointer<const PERSISTENT_CLASS_INFO>();
    const STRING lowered = value.get_string().to_lower(false);
    // A name nobody interned cannot be in the map: look it up without adding.
    SYMBOL name;
    if (get_symbol_manager().find(lowered, name)) {
        if (const PERSISTENT_CLASS_INFO* info = find_by_name(name)) return info;
    }
    if (kind == TYPED_KIND_STRING && lowered.character_count() == 4) {
        return find_by_code(static_cast<FOUR_CHAR_CODE>(value.get_unsigned()), family_code);
    }
    return nullptr;
}

const PERSISTENT_CLASS_INFO* PERSISTENT_CLASS_INFO::find_from_record(const RECORD& record) {
    const TYPED_VALUE* family = record.find_value(FAMILY_CODE_KEY);
    const TYPED_VALUE* class_code = record.find_value(CLASS_CODE_KEY);
    if (!family || !class_code) return nullptr;
    return find_by_code(static_cast<FOUR_CHAR_CODE>(class_code->get_unsigned()),
                        static_cast<FOUR_CHAR_CODE>(family->get_unsigned()));
}

PROPERTIED* PERSISTENT_CLASS_INFO::create_with_properties(const PERSISTENT_CLASS_INFO* info, const RECORD& record,
                                                          void* context) {
    if (!info) return nullptr;
    PROPERTIED* object = propertied_side(info->create_instance(context));
    if (!object) return nullptr;
    for (uint32_t i = 0; i < record.size(); ++i) object->set_property(record.code_at(i), record.value_at(i));
    return object;
}

PROPERTIED* PERSISTENT_CLASS_INFO::create_from_record(const RECORD& record, void* context) {
    const PERSISTENT_CLASS_INFO* info = find_from_record(record);
    if (!info) return nullptr;
    PERSISTENT* object = info->create_instance(context);
    if (!object) return nullptr;
    DATA_BUFFER buffer;
    DATA_TYPED_TRAITS::get_data_buffer(record.get(SAVED_STATE_KEY), buffer);
    buffer.set_position(0);
    // A state that cannot be read back gives no object rather than one
    // half set up.
    if (!object->load(*buffer.input)) {
        delete object;
        return nullptr;
    }
    return propertied_side(object);
}

void PERSISTENT_CLASS_INFO::destroy_registry() {
    std::lock_guard<std::recursive_mutex> lock(class_registry_mutex());
    CLASS_REGISTRY* registry = CLASS_REGISTRY::get();
    if (!registry) return;
    std::set<const PERSISTENT_SUBCLASS_INFO*> made_from_data;
    for (CLASS_FAMILY* family : registry->families) {
        for (const PERSISTENT_CLASS_INFO* info : family->infos) {
            if (auto* sub = dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(info)) made_from_data.insert(sub);
        }
    }
    CLASS_REGISTRY::destroy();
    // The names of deleted infos leave the map, so a registry made later
    // cannot find them.
    SYMBOL_TO_PCI_MAP& names = SYMBOL_TO_PCI_MAP::get_instance();
    for (const PERSISTENT_SUBCLASS_INFO* info : made_from_data) {
        names.remove_info(info);
        delete info;
    }
}

}  // namespace vhcore
