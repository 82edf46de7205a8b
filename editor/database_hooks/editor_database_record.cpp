#include "editor/database_hooks/editor_database_record.h"

#include "database/records/database_record.h"
#include "generic/object/random_number_generator.h"

namespace editor {

using vhcore::make_four_char_code;

namespace {

const vhcore::CLASS_REGISTRATION registration(EDITOR_DATABASE_RECORD::class_info());

}  // namespace

const vhcore::PERSISTENT_CLASS_INFO& EDITOR_DATABASE_RECORD::class_info() {
    static const vhcore::CLASS_INFO_TEMPLATE<EDITOR_DATABASE_RECORD> info(
        db::RECORD_HOOK_CLASS_CODE, db::DATABASE_HOOK_FAMILY, "EDITOR_DATABASE_RECORD");
    return info;
}

bool EDITOR_DATABASE_RECORD::get_property_hook(const db::DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code,
                                               vhcore::TYPED_VALUE& out) const {
    if (code != make_four_char_code("EDap") || record.get_record_type() != db::RECORD_TYPE_PERSON) return false;
    const auto& values = person_value_map();
    const auto found = values.find(record.unique_id);
    out = found == values.end() ? vhcore::TYPED_VALUE() : vhcore::TYPED_VALUE(found->second);
    return true;
}

bool EDITOR_DATABASE_RECORD::add_link_data(const db::DATABASE_RECORD& record, vhcore::RECORD& out) const {
    vhcore::RECORD event(make_four_char_code("id  "), vhcore::TYPED_VALUE(EDIT_RECORD_EVENT));
    event.add_moved(make_four_char_code("duni"), vhcore::TYPED_VALUE(record.unique_id));
    event.add_moved(make_four_char_code("dtty"), vhcore::TYPED_VALUE(record.get_record_type()));
    out.set_moved(make_four_char_code("clke"), vhcore::TYPED_VALUE(std::move(event)));
    return true;
}

std::unordered_map<int32_t, int32_t>& person_value_map() {
    static std::unordered_map<int32_t, int32_t> values;
    return values;
}

int32_t record_random_id_from_draw(uint32_t draw) {
    return static_cast<int32_t>((static_cast<uint64_t>(draw) * 1000000000ull) >> 32);
}

int32_t new_record_random_id() {
    return record_random_id_from_draw(vhcore::thread_random_number_generator().next());
}

}  // namespace editor
