#pragma once
// The editor's record property hook ('eDBr', family 'dbhl'): it answers the
// editor's own person value ('EDap'), lets record names in texts act as links
// to the record, and never takes property changes for itself.
#include <cstdint>
#include <unordered_map>

#include "database/records/record_hook.h"

namespace editor {

// The editor's event that opens a record: 'eddr'.
inline constexpr vhcore::FOUR_CHAR_CODE EDIT_RECORD_EVENT = vhcore::make_four_char_code("eddr");

class EDITOR_DATABASE_RECORD final : public db::EXTERN_DATABASE_RECORD {
public:
    static const vhcore::PERSISTENT_CLASS_INFO& class_info();
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }

    bool skips_set_hook() const override { return true; }
    // 'EDap' of a person: the editor's value for it, null when it has none.
    bool get_property_hook(const db::DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code,
                           vhcore::TYPED_VALUE& out) const override;
    // 'clke': the event {'id  ': 'eddr', 'duni', 'dtty'} that opens the record.
    bool add_link_data(const db::DATABASE_RECORD& record, vhcore::RECORD& out) const override;
};

// The editor's values of persons by unique id, behind 'EDap'. The competition
// editor keeps them.
std::unordered_map<int32_t, int32_t>& person_value_map();

// A random id for a record the editor adds: the next draw of the shared
// generator scaled to 0 - 999,999,999.
int32_t new_record_random_id();
int32_t record_random_id_from_draw(uint32_t draw);

}  // namespace editor
