#include "database/records/record_hook.h"

#include <memory>

#include "database/records/human_part.h"

namespace db {

namespace {

std::unique_ptr<EXTERN_DATABASE_RECORD>& installed_hook() {
    static std::unique_ptr<EXTERN_DATABASE_RECORD> hook;
    return hook;
}

template <class T>
T* create_from_registry(vhcore::FOUR_CHAR_CODE class_code) {
    const vhcore::PERSISTENT_CLASS_INFO* info =
        vhcore::PERSISTENT_CLASS_INFO::find_by_code(class_code, DATABASE_HOOK_FAMILY);
    if (!info) return nullptr;
    vhcore::PERSISTENT* made = info->create_instance(nullptr);
    T* typed = dynamic_cast<T*>(made);
    if (!typed) delete made;
    return typed;
}

}  // namespace

bool EXTERN_DATABASE_RECORD::get_property_hook(const DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE,
                                               vhcore::TYPED_VALUE&) const {
    return false;
}

bool EXTERN_DATABASE_RECORD::set_property_hook(DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) {
    return false;
}

bool EXTERN_DATABASE_RECORD::add_link_data(const DATABASE_RECORD&, vhcore::RECORD&) const { return false; }

vhcore::FOUR_CHAR_CODE EXTERN_DATABASE_RECORD::map_property_code(const DATABASE_RECORD&,
                                                                 vhcore::FOUR_CHAR_CODE code) const {
    return code;
}

EXTERN_DATABASE_RECORD* record_property_hook() { return installed_hook().get(); }

void set_record_property_hook(EXTERN_DATABASE_RECORD* hook) { installed_hook().reset(hook); }

void create_database_hooks() {
    set_record_property_hook(create_from_registry<EXTERN_DATABASE_RECORD>(RECORD_HOOK_CLASS_CODE));
    set_human_service(create_from_registry<EXTERN_HUMAN_NON_PLAYER>(HUMAN_SERVICE_CLASS_CODE));
}

void destroy_database_hooks() {
    set_record_property_hook(nullptr);
    set_human_service(nullptr);
}

}  // namespace db
