#include "generic/object/data_defined_class.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "generic/object/typed_stream.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

constexpr FOUR_CHAR_CODE CLASS_NAME_KEY = make_four_char_code("clas");
constexpr FOUR_CHAR_CODE PARENT_NAME_KEY = make_four_char_code("prnt");

using LOCK = std::lock_guard<std::recursive_mutex>;

struct NAMED_CLASS {
    CLASS_FAMILY* family = nullptr;
    const PERSISTENT_CLASS_INFO* info = nullptr;
};

// Definitions match names as symbols exactly as given (not through the name
// map): the first info of that name in registry order.
NAMED_CLASS find_named(CLASS_REGISTRY& registry, SYMBOL name) {
    for (CLASS_FAMILY* family : registry.families) {
        for (const PERSISTENT_CLASS_INFO* info : family->infos) {
            if (info->get_name() == name) return {family, info};
        }
    }
    return {};
}

// True when `info` is `ancestor` or derives from it through data-defined classes.
bool descends_from(const PERSISTENT_CLASS_INFO* info, const PERSISTENT_CLASS_INFO* ancestor) {
    for (size_t steps = 0; info; ++steps) {
        if (info == ancestor || steps > 100'000) return true;
        auto* sub = dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(info);
        info = sub ? sub->get_parent() : nullptr;
    }
    return false;
}

void remove_class_keys(RECORD& defaults) {
    defaults.remove(CLASS_NAME_KEY);
    defaults.remove(PARENT_NAME_KEY);
}

}  // namespace

const PERSISTENT_CLASS_INFO& DUMMY_PERSISTENT_CLASS::class_info() {
    static const CLASS_INFO_TEMPLATE<DUMMY_PERSISTENT_CLASS> info(make_four_char_code("DUMM"), UNKNOWN_FAMILY_CODE,
                                                                  "DUMMY_PERSISTENT_CLASS");
    return info;
}

PERSISTENT_SUBCLASS_INFO::PERSISTENT_SUBCLASS_INFO(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code,
                                                   const STRING& name, const PERSISTENT_CLASS_INFO* parent,
                                                   RECORD&& defaults)
    : PERSISTENT_CLASS_INFO(class_code, family_code, name.c_str()), parent_(parent), defaults_(std::move(defaults)) {
    remove_class_keys(defaults_);
}

PERSISTENT_SUBCLASS_INFO::~PERSISTENT_SUBCLASS_INFO() = default;

bool PERSISTENT_SUBCLASS_INFO::is_placeholder() const { return parent_ == &DUMMY_PERSISTENT_CLASS::class_info(); }

PERSISTENT* PERSISTENT_SUBCLASS_INFO::create_instance(void* context) const {
    const PERSISTENT_CLASS_INFO* parent;
    RECORD defaults;
    FOUR_CHAR_CODE class_code;
    {
        // The parent's constructor runs outside the lock; what it needs of
        // this info is taken first.
        LOCK lock(class_registry_mutex());
        parent = parent_;
        if (!parent) return nullptr;
        const FOUR_CHAR_CODE family = get_family_code();
        if (family == UNKNOWN_FAMILY_CODE || family != parent->get_family_code()) return nullptr;
        defaults = defaults_;
        class_code = get_class_code();
    }
    PERSISTENT* object = parent->create_instance(context);
    if (auto* propertied = dynamic_cast<PERSISTENT_PROPERTIED*>(object)) {
        propertied->set_properties(defaults);
        propertied->set_property(CLASS_ID_CODE, TYPED_VALUE(static_cast<unsigned>(class_code)));
    }
    return object;
}

void PERSISTENT_SUBCLASS_INFO::register_property_names() const {
    if (parent_) parent_->register_property_names();
}

void PERSISTENT_SUBCLASS_INFO::redefine(FOUR_CHAR_CODE class_code, FOUR_CHAR_CODE family_code, const STRING& name,
                                        const PERSISTENT_CLASS_INFO* parent, RECORD&& defaults) {
    LOCK lock(class_registry_mutex());
    set_names(class_code, family_code, name);
    parent_ = parent;
    if (defaults_.equals(defaults)) return;
    defaults_ = std::move(defaults);
    remove_class_keys(defaults_);
}

PERSISTENT_SUBCLASS_INFO* PERSISTENT_SUBCLASS_INFO::create_in_family(SYMBOL name, const PERSISTENT_CLASS_INFO* parent,
                                                                     CLASS_FAMILY& family, RECORD&& defaults) {
    LOCK lock(class_registry_mutex());
    auto* info = new PERSISTENT_SUBCLASS_INFO(name.get_code(), parent->get_family_code(), name.get_name(), parent,
                                              std::move(defaults));
    family.infos.push_back(info);
    return info;
}

void PERSISTENT_SUBCLASS_INFO::move_to_own_family(const PERSISTENT_CLASS_INFO* info, CLASS_FAMILY& holding_family) {
    LOCK lock(class_registry_mutex());
    CLASS_REGISTRY* registry = CLASS_REGISTRY::get();
    CLASS_FAMILY* target = registry ? registry->find_family(info->get_family_code()) : nullptr;
    if (!target || target == &holding_family) return;
    auto& infos = holding_family.infos;
    auto it = std::find(infos.begin(), infos.end(), info);
    if (it != infos.end()) infos.erase(it);
    target->infos.push_back(info);
}

void PERSISTENT_SUBCLASS_INFO::refresh_descendants(const PERSISTENT_CLASS_INFO* info) {
    LOCK lock(class_registry_mutex());
    CLASS_REGISTRY* registry = CLASS_REGISTRY::get();
    if (!registry) return;
    // Children are listed first (last family first, last info first), since
    // moving them changes the arrays being walked.
    std::vector<std::pair<CLASS_FAMILY*, PERSISTENT_SUBCLASS_INFO*>> children;
    for (size_t f = registry->families.size(); f-- > 0;) {
        CLASS_FAMILY* family = registry->families[f];
        for (size_t i = family->infos.size(); i-- > 0;) {
            auto* sub = dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(family->infos[i]);
            if (sub && sub->parent_ == info) children.emplace_back(family, const_cast<PERSISTENT_SUBCLASS_INFO*>(sub));
        }
    }
    for (auto& [family, child] : children) {
        child->redefine(child->get_class_code(), info->get_family_code(), child->get_name().get_name(), info,
                        RECORD(child->defaults_));
        move_to_own_family(child, *family);
        refresh_descendants(child);
    }
}

void PERSISTENT_SUBCLASS_INFO::define_from_record(RECORD& definition) { define(definition, nullptr); }

void PERSISTENT_SUBCLASS_INFO::define(RECORD& definition, const FOUR_CHAR_CODE* saved_class_code) {
    const PERSISTENT_CLASS_INFO& dummy = DUMMY_PERSISTENT_CLASS::class_info();  // made before the lock is taken
    LOCK lock(class_registry_mutex());
    CLASS_REGISTRY* registry = CLASS_REGISTRY::get();
    if (!registry) return;
    const SYMBOL class_name = definition.get(CLASS_NAME_KEY).get_symbol();
    const SYMBOL parent_name = definition.get(PARENT_NAME_KEY).get_symbol();

    const PERSISTENT_CLASS_INFO* parent = find_named(*registry, parent_name).info;
    if (!parent) {
        CLASS_FAMILY& unknown = registry->find_or_add_family(UNKNOWN_FAMILY_CODE);
        // The placeholder itself is the parent: its lower-cased name need not
        // be the name as given.
        parent = create_in_family(parent_name, &dummy, unknown, RECORD());
    }

    const NAMED_CLASS found = find_named(*registry, class_name);
    const FOUR_CHAR_CODE class_code = saved_class_code ? *saved_class_code : class_name.get_code();
    if (!found.info) {
        CLASS_FAMILY& family = registry->find_or_add_family(parent->get_family_code());
        PERSISTENT_SUBCLASS_INFO* info = create_in_family(class_name, parent, family, std::move(definition));
        if (saved_class_code) info->set_names(class_code, info->get_family_code(), info->get_name().get_name());
        refresh_descendants(info);
        return;
    }
    auto* sub = const_cast<PERSISTENT_SUBCLASS_INFO*>(dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(found.info));
    if (!sub) return;  // compiled classes are not redefined
    // A class may not become its own ancestor: creating or refreshing it
    // would never end.
    if (descends_from(parent, sub)) return;
    sub->redefine(class_code, parent->get_family_code(), class_name.get_name(), parent, std::move(definition));
    move_to_own_family(sub, *found.family);
    refresh_descendants(sub);
}

bool PERSISTENT_SUBCLASS_INFO::write_definitions(OUTPUT_STREAM& stream) {
    LOCK lock(class_registry_mutex());
    if (CLASS_REGISTRY* registry = CLASS_REGISTRY::get()) {
        for (CLASS_FAMILY* family : registry->families) {
            for (const PERSISTENT_CLASS_INFO* info : family->infos) {
                auto* sub = dynamic_cast<const PERSISTENT_SUBCLASS_INFO*>(info);
                // Placeholders have no definition: reading a class that names
                // them as parent makes them again.
                if (!sub || sub->is_placeholder() || !sub->parent_) continue;
                RECORD definition(sub->defaults_);
                definition.set(CLASS_NAME_KEY, TYPED_VALUE(sub->get_name()));
                definition.set(PARENT_NAME_KEY, TYPED_VALUE(sub->parent_->get_name()));
                // Read back, the code would otherwise become the hash of the
                // lower-cased name.
                definition.set(CLASS_ID_CODE, TYPED_VALUE(static_cast<unsigned>(sub->get_class_code())));
                if (write_record(stream, definition) != STREAM_STATUS_GOOD) return false;
            }
        }
    }
    write_uint32(stream, 0);
    return stream.status == STREAM_STATUS_GOOD;
}

bool PERSISTENT_SUBCLASS_INFO::read_definitions(INPUT_STREAM& stream, bool skip) {
    for (;;) {
        RECORD definition;
        if (read_record(stream, definition) != STREAM_STATUS_GOOD || definition.is_empty()) break;
        if (skip) continue;
        const TYPED_VALUE* saved = definition.find_value(CLASS_ID_CODE);
        if (!saved) {
            define(definition, nullptr);
            continue;
        }
        const FOUR_CHAR_CODE class_code = static_cast<FOUR_CHAR_CODE>(saved->get_unsigned());
        definition.remove(CLASS_ID_CODE);
        define(definition, &class_code);
    }
    return true;
}

}  // namespace vhcore
