#include "database/match_shared/formation_names.h"

#include <algorithm>
#include <vector>

#include "database/match_shared/match_texts.h"
#include "database/match_shared/position_mask.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace vhmatchshared {

using vhcore::STRING;
namespace bits = position_bits;

namespace {

struct LINE {
    float depth_sum = 0;
    int32_t count = 0;
    std::vector<POSITION_MASK> masks;

    bool empty() const { return count == 0; }
    float average() const { return count ? depth_sum / static_cast<float>(count) : 0.0f; }
    void clear() {
        depth_sum = 0;
        count = 0;
        masks.clear();
    }
    void take(LINE& other) {
        depth_sum += other.depth_sum;
        count += other.count;
        masks.insert(masks.end(), other.masks.begin(), other.masks.end());
        other.clear();
    }
};

// The line (and depth) a position code belongs to: goalkeeper 0, defence 2,
// wing-backs and defensive midfield 3, midfield 4, attacking midfield 5,
// attack 6; codes without a position count as line 6.
int32_t line_of_code(int32_t code) {
    if (code == -15) return 0;
    if (code >= -13 && code <= -9) return 2;
    if (code >= -8 && code <= -4) return 3;
    if (code >= -3 && code <= 1) return 4;
    if (code >= 2 && code <= 6) return 5;
    return 6;
}

// Left side 0, centre-left 1, centre 2, centre-right 3, right side 4.
int32_t column_of(POSITION_MASK mask) {
    if (mask & bits::LEFT_SIDE) return 0;
    if (mask & bits::RIGHT_SIDE) return 4;
    if (mask & bits::CENTRE_LEFT) return 1;
    if (mask & bits::CENTRE_RIGHT) return 3;
    return 2;
}

bool is_side(POSITION_MASK mask) { return (mask & bits::ALL_SIDES) != 0; }

bool is_pure_centre(POSITION_MASK mask) {
    return (mask & bits::CENTRE) && !(mask & (bits::CENTRE_LEFT | bits::CENTRE_RIGHT));
}

bool columns_disjoint(const LINE& a, const LINE& b) {
    for (const POSITION_MASK x : a.masks) {
        for (const POSITION_MASK y : b.masks) {
            if (column_of(x) == column_of(y)) return false;
        }
    }
    return true;
}

bool holds(const std::vector<POSITION_MASK>& masks, POSITION_MASK mask) {
    return std::find(masks.begin(), masks.end(), mask) != masks.end();
}

STRING text_of(uint32_t id) { return vhtranslation::render_translation_id(id); }

}  // namespace

STRING get_setup_name(const FORMATION_SETUP& setup) {
    int32_t dm_count = 0, m_count = 0, amc_count = 0, wide_am = 0, wide = 0, wing_backs_in_defence = 0;
    for (const FORMATION_SLOT slot : setup.slots) {
        const int8_t code = slot_position_code(slot);
        if (code >= -7 && code <= -5) ++dm_count;
        if (code >= -3 && code <= 1) ++m_count;
        if (code >= 3 && code <= 5) ++amc_count;
    }

    LINE lines[7];
    std::vector<POSITION_MASK> candidates;  // of a diamond
    std::vector<POSITION_MASK> unpaired;
    for (const FORMATION_SLOT slot : setup.slots) {
        const int8_t code = slot_position_code(slot);
        const POSITION_MASK mask = position_mask_from_code(code);
        const int32_t group_line = line_of_code(code);
        int32_t line = group_line;
        if ((code == -8 || code == -4) && dm_count < 2) {
            line = 2;
            ++wing_backs_in_defence;
        }
        if (code != GOALKEEPER_CODE && mask != 0) {
            const bool diamond_place = code == -3 || code == 1 || code == -2 || code == 0 ||
                                       mask == bits::DEFENSIVE_MIDFIELDER || mask == bits::ATTACKING_MIDFIELDER_CENTRE;
            if (diamond_place) candidates.push_back(mask);
            if (is_side(mask)) {
                if (mask & (bits::ATTACKING_MIDFIELDER_LEFT | bits::ATTACKING_MIDFIELDER_RIGHT)) ++wide_am;
                if (!(mask & bits::GROUP_DEFENDER)) ++wide;
            }
            if (!is_pure_centre(mask)) {
                const POSITION_MASK mirror = position_mask_for_line_and_lane(group_line, 4 - column_of(mask));
                const auto found = std::find(unpaired.begin(), unpaired.end(), mirror);
                if (found != unpaired.end())
                    unpaired.erase(found);
                else
                    unpaired.push_back(mask);
            }
        }
        lines[line].masks.push_back(mask);
        lines[line].depth_sum += static_cast<float>(group_line);
        ++lines[line].count;
    }

    std::sort(unpaired.begin(), unpaired.end(), [](POSITION_MASK a, POSITION_MASK b) {
        return position_sort_key(a, -1, true) < position_sort_key(b, -1, true);
    });
    const bool asymmetric = !unpaired.empty();

    bool diamond = false, is_wide = false;
    if (candidates.size() == 4 && lines[3].count + lines[4].count + lines[5].count == 4) {
        diamond = holds(candidates, bits::DEFENSIVE_MIDFIELDER) && holds(candidates, bits::ATTACKING_MIDFIELDER_CENTRE) &&
                  (holds(candidates, bits::MIDFIELDER_LEFT) || holds(candidates, 0x100400)) &&
                  (holds(candidates, bits::MIDFIELDER_RIGHT) || holds(candidates, 0x200400));
    }
    if (diamond) {
        lines[4].take(lines[3]);
        lines[4].take(lines[5]);
        is_wide = holds(candidates, bits::MIDFIELDER_LEFT) && holds(candidates, bits::MIDFIELDER_RIGHT);
    } else {
        is_wide = lines[5].count >= 2 && wide_am == 2;
    }
    const bool narrow = wide == 0;

    // A wide attacking pair joins the nearer line.
    if (lines[5].count == 2 && wide_am == 2) {
        const float above = lines[6].average() - lines[5].average();
        const float below = lines[5].average() - lines[4].average();
        (above > below ? lines[4] : lines[6]).take(lines[5]);
    }

    bool dm_line = false, dm_count_flag = false, am_merged = false;
    // Wing-backs into the defence.
    if (!lines[2].empty() && !lines[3].empty()) {
        bool shared = false;
        for (const POSITION_MASK d : lines[2].masks) {
            if (!is_side(d)) continue;
            for (const POSITION_MASK m : lines[3].masks) shared = shared || column_of(d) == column_of(m);
        }
        if (!shared) {
            std::vector<POSITION_MASK> kept;
            for (const POSITION_MASK m : lines[3].masks) {
                if (is_side(m)) {
                    lines[2].masks.push_back(m);
                    ++lines[2].count;
                    --lines[3].count;
                    ++wing_backs_in_defence;
                } else {
                    kept.push_back(m);
                }
            }
            lines[3].masks = kept;
        }
    }
    if (!lines[3].empty()) {
        dm_line = true;
        if (lines[3].count > 1) wing_backs_in_defence = 0;
        if (lines[3].count >= 3) dm_count_flag = true;
    } else {
        lines[3].depth_sum = 0;
    }

    bool to_step_9 = false;
    if (!asymmetric) {
        if (!lines[3].empty() && lines[4].count >= 1 && lines[4].count <= 3 && columns_disjoint(lines[3], lines[4])) {
            lines[4].take(lines[3]);
            dm_line = dm_count_flag = true;
        }
        to_step_9 = !narrow;
    }
    if (!to_step_9 && lines[4].count >= 1 && lines[4].count <= 2 && lines[5].count >= 1 && lines[5].count <= 2 &&
        columns_disjoint(lines[4], lines[5])) {
        lines[4].take(lines[5]);
        am_merged = true;
    }
    if (is_wide && !lines[5].empty() && lines[6].count >= 1 && lines[6].count <= 2 &&
        columns_disjoint(lines[5], lines[6])) {
        lines[6].take(lines[5]);
        am_merged = true;
    }

    lines[0].clear();
    STRING name;
    for (int i = 0; i <= 6; ++i) {
        if (lines[i].empty() && i != 6) continue;
        if (!name.is_empty()) name.append_char('-');
        name.append_string(STRING::from_int32(lines[i].count));
    }

    if (vhtranslation::TRANSLATION_MANAGER::exists()) {
        auto word = [&](uint32_t id) {
            name.append_char(' ');
            name.append_string(text_of(id));
        };
        auto counted_word = [&](bool show_count, int32_t count, uint32_t id) {
            name.append_char(' ');
            if (show_count) name.append_string(STRING::from_int32(count));
            name.append_string(text_of(id));
        };
        const bool dm_number = dm_line && dm_count_flag && dm_count > 1;
        if (diamond) {
            word(359446);
        } else if (dm_count == 0) {
            if (amc_count > 0 && am_merged) word(317886);
        } else if (amc_count > 0 && (narrow || m_count == 0)) {
            counted_word(dm_number, dm_count, 317881);
            counted_word(am_merged && amc_count > 1, amc_count, 317886);
        } else {
            counted_word(dm_number, dm_count, 317881);
        }
        if (wing_backs_in_defence > 0) word(259410);
        if (is_wide)
            word(359764);
        else if (narrow)
            word(359635);
        if (asymmetric) {
            word(359403);
            vhtranslation::TRANSLATION position =
                vhtranslation::TRANSLATION_MANAGER::make_translation(STRING("[%position#1-short-accuratecentre]"));
            position.set_argument(1, make_position_mask_translatable(unpaired.back()));
            name.append_char(' ');
            name.append_string(position.get_string(false));
        }
    }

    if (setup.mentality != 4) {
        vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
        if (!manager) return name;
        vhtranslation::TRANSLATION wrapped = manager->get_translation(493802);
        bind_formation_mentality_argument(wrapped, 1, setup.mentality, vhtranslation::EMBEDDED_DATA_NONE);
        wrapped.set_argument(1, vhtranslation::make_string_translatable(name));
        return wrapped.get_string(false);
    }
    return name;
}

void get_setup_name_into(const FORMATION_SETUP& setup, STRING& out) { out = get_setup_name(setup); }

bool get_formation_name(FORMATION_CODE code, STRING& out) {
    if (code == 0 || code == 65) {
        out = text_of(254477);
        return false;
    }
    FORMATION_SETUP setup;
    get_formation_setup(setup, code);
    out = get_setup_name(setup);
    return true;
}

STRING get_positions_name(const FORMATION_LAYOUT& codes) {
    STRING out;
    if (const FORMATION_CODE code = find_formation_for_layout(codes)) {
        get_formation_name(code, out);
        return out;
    }
    if (is_describable_formation_layout(codes)) {
        FORMATION_SETUP setup;
        build_formation_setup(setup, codes);
        return get_setup_name(setup);
    }
    return text_of(450847);
}

namespace {

void register_layout_formatter(vhtranslation::TRANSLATION_MANAGER& manager) {
    manager.register_formatter(vhtranslation::FORMATTER_REFERENCE(new FORMATION_LAYOUT_DEFAULT_FORMATTER()));
}

}  // namespace

FORMATION_LAYOUT_TRANSLATABLE::FORMATION_LAYOUT_TRANSLATABLE(const FORMATION_LAYOUT& formation_layout)
    : layout(formation_layout) {
    static const vhcore::SYMBOL key = vhtranslation::make_formatter_key(formation_type_symbol().get_name(),
                                                                        vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_layout_formatter);
}

void FORMATION_LAYOUT_DEFAULT_FORMATTER::format(const vhtranslation::TRANSLATABLE_REFERENCE& target,
                                                const vhtranslation::VARIABLE&, vhcore::STRING_BUILDER& out) const {
    out.reset(1024);
    const auto* formation = dynamic_cast<const FORMATION_LAYOUT_TRANSLATABLE*>(target.get());
    if (formation) out.append_string(get_positions_name(formation->layout));
}

}  // namespace vhmatchshared
