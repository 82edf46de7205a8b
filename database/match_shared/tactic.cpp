#include "database/match_shared/tactic.h"

#include <algorithm>

#include "database/match_shared/formation_names.h"
#include "generic/translation/translation_manager.h"

namespace vhmatch {

using vhcore::STRING;
using namespace vhmatchshared;

namespace {

// "[formation] ([name])" in the loaded language.
constexpr uint32_t TITLE_WITH_NAME_TEXT = 515873;

}  // namespace

TACTIC::TACTIC(const VERSION_STAMP& stamp, bool reset) : routines(false) {
    set_all_stamps(stamp);
    if (reset) reset_to_defaults();
}

void TACTIC::set_all_stamps(const VERSION_STAMP& stamp) {
    header.header_stamp = stamp;
    slot_stamp = stamp;
    tactic_stamp = stamp;
}

void TACTIC::copy_from(const TACTIC& other, bool copy_stamps) {
    if (&other == this) return;
    built_flag = other.built_flag;
    state_flag = other.state_flag;
    title = other.title;
    for (int i = 0; i < 3; ++i) texts[i] = other.texts[i];
    header = other.header;
    for (int i = 0; i < TACTIC_SLOTS; ++i) slots[i] = other.slots[i];
    slot_lists = other.slot_lists;
    code_lists = other.code_lists;
    routines = other.routines;
    extra = other.extra;
    if (copy_stamps) set_all_stamps(other.tactic_stamp);
}

void TACTIC::reset_to_defaults() {
    built_flag = 0;
    routines.reset();
    header.position_set = POSITION_SET();
    header.first_setting = 2;
    header.second_setting = 4;
    header.name = STRING();
    header.style_id = NO_STYLE_ID;
    for (TACTIC_PLAYER_SLOT& slot : slots) {
        slot.role_flags = 0;
        slot.position_flags = 0;
        slot.slot_byte_a = 255;
        slot.slot_byte_b = 0;
    }
    set_from_formation(3, false, true, true);
}

void TACTIC::set_from_formation(FORMATION_CODE code, bool order_slots, bool reset_header, bool with_title) {
    FORMATION_SETUP layout;
    std::fill(std::begin(layout.slots), std::end(layout.slots), EMPTY_FORMATION_SLOT);
    layout.mentality = 4;
    layout.second_value = 2;
    get_formation_setup(layout, code, tactic_stamp.packed());
    apply_layout(layout, reset_header, false);
    if (order_slots) order_slots_canonically();
    built_flag = 1;
    for (int slot = 0; slot < TACTIC_SLOTS; ++slot) check_slot_role(slot);
    state_flag = 0;
    if (with_title) title = build_title(layout, true);
}

void TACTIC::apply_layout(const FORMATION_SETUP& layout, bool reset_header, bool with_title) {
    if (reset_header) {
        header.position_set = POSITION_SET();
        header.name = STRING();
        header.style_id = NO_STYLE_ID;
        header.first_setting = static_cast<int32_t>(layout.second_value);
        header.second_setting = static_cast<int32_t>(layout.mentality);
    }
    POSITION_MASK flags[TACTIC_SLOTS];
    for (int i = 0; i < TACTIC_SLOTS; ++i) {
        const FORMATION_SLOT code = layout.slots[i];
        slots[i].position_flags = position_mask_from_code(slot_position_code(code));
        slots[i].role_flags = role_flags_from_code(slot_role_code(code)) | duty_flags_from_code(slot_duty_code(code));
        flags[i] = slots[i].position_flags;
    }
    assign_default_set_pieces(routines, tactic_stamp, flags);
    state_flag = 0;
    if (with_title) title = build_title(layout, true);
}

void TACTIC::order_slots_canonically() {
    // Insertion sort keeps slots of equal keys in their order.
    auto key = [](const TACTIC_PLAYER_SLOT& slot) { return position_sort_key(slot.position_flags, -1, false); };
    for (int i = 1; i < TACTIC_SLOTS; ++i) {
        TACTIC_PLAYER_SLOT moving = std::move(slots[i]);
        const int32_t moving_key = key(moving);
        int j = i - 1;
        while (j >= 0 && moving_key < key(slots[j])) {
            slots[j + 1] = std::move(slots[j]);
            --j;
        }
        slots[j + 1] = std::move(moving);
    }

    int place_of[TACTIC_SLOTS];
    bool taken[TACTIC_SLOTS] = {};
    for (int i = 0; i < TACTIC_SLOTS; ++i) {
        const POSITION_MASK f = slots[i].position_flags;
        int wanted = -1;
        if (f == 0x1)
            wanted = 0;
        else if (f & 0x24)
            wanted = 1;
        else if (f & 0x48)
            wanted = 2;
        else if (f & 0x900)
            wanted = 6;
        else if (f & 0x1200)
            wanted = 10;
        else if (f & 0x4000)
            wanted = 8;
        place_of[i] = -1;
        if (wanted >= 0 && !taken[wanted]) {
            place_of[i] = wanted;
            taken[wanted] = true;
        }
    }
    for (int i = 0; i < TACTIC_SLOTS; ++i) {
        if (place_of[i] >= 0) continue;
        int place = 0;
        while (taken[place]) ++place;
        place_of[i] = place;
        taken[place] = true;
    }
    TACTIC_PLAYER_SLOT ordered[TACTIC_SLOTS];
    for (int i = 0; i < TACTIC_SLOTS; ++i) ordered[place_of[i]] = std::move(slots[i]);
    for (int i = 0; i < TACTIC_SLOTS; ++i) slots[i] = std::move(ordered[i]);
}

STRING TACTIC::build_title(const FORMATION_SETUP& layout, bool with_name) const {
    STRING text = get_setup_name(layout);
    // Without a translation manager (tools) the formation text alone.
    if (!with_name || header.name.is_empty() || !vhtranslation::TRANSLATION_MANAGER::exists()) return text;
    return vhtranslation::render_translation_id(
        TITLE_WITH_NAME_TEXT, {{1, vhtranslation::make_string_translatable(text)},
                               {2, vhtranslation::make_string_translatable(header.name)}});
}

FORMATION_LAYOUT TACTIC::formation_layout() const {
    POSITION_MASK masks[TACTIC_SLOTS];
    for (int i = 0; i < TACTIC_SLOTS; ++i) masks[i] = slots[i].position_flags;
    FORMATION_LAYOUT layout;
    formation_layout_from_masks(layout, masks);
    return layout;
}

}  // namespace vhmatch
