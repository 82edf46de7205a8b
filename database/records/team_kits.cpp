// The kits clubs and nations wear by year and competition: the kit chosen
// for a request, the number of kits shown and the kit set as values.
#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"

namespace db {

using vhcore::make_four_char_code;

namespace {

// Foreground and background closer than this score take the fall-back's
// fourth colour as their first.
constexpr int32_t FALL_BACK_CLASH_SCORE = 34;

bool tied_to_other_competition(const TEAM_KIT_FOR_YEAR& kit, const COMP* competition) {
    if (!kit.is_tied_to_competition()) return false;
    if (!competition) return true;
    const RECORD_KEY wanted{competition->unique_id, competition->random_id != 0 ? competition->random_id
                                                                                 : competition->unique_id};
    const int32_t kit_original = kit.competition.random_id != 0 ? kit.competition.random_id : kit.competition.unique_id;
    if (kit.competition.unique_id == wanted.unique_id) return kit_original != wanted.random_id;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* comps = database ? database->get_table(RECORD_TYPE_COMP) : nullptr;
    return !comps || !comps->keys_refer_to_same_record(kit.competition, wanted);
}

bool counts_for_kit_year(const TEAM_KIT_FOR_YEAR& kit, uint16_t kit_year) {
    return kit.outfield != 0 && (kit.year == 0 || kit.year >= kit_year) && kit.kit_part() != 4 &&
           kit.kit_part() != 5;
}

// Defaults of containers without a kit, by unique id.
constexpr uint32_t DEFAULT_KIT_COLOURS[6] = {0xFF008030, 0xFFFFF000, 0xFFE00000, WHITE_COLOUR, 0xFF800040,
                                             BLACK_COLOUR};

uint32_t contrast_of(uint32_t colour) {
    return red_of(colour) + green_of(colour) + blue_of(colour) < 384 ? WHITE_COLOUR : BLACK_COLOUR;
}

}  // namespace

bool TEAM_CONTAINER::find_kit_for_year(uint16_t year, uint8_t kit_index, bool outfield, KIT_COLOURS& out,
                                       uint8_t kit_part, const COMP* competition, bool prefer_found, bool strict,
                                       int8_t* out_style) const {
    const uint16_t kit_year = get_current_kit_year();
    if (year > 1900 && year < kit_year) year = kit_year;
    if (!in_game_data) return false;
    const TEAM_KIT_FOR_YEAR* match = nullptr;
    bool fall_back = false;
    int8_t style = 0;
    for (int pass = 0; pass < 2 && !match && !fall_back; ++pass) {
        for (const TEAM_KIT_FOR_YEAR* kit : in_game_data->kits) {
            if (!kit) continue;
            if (pass == 0 && kit->year != static_cast<int16_t>(year) && kit->year != 0 && kit->year != -1) continue;
            if ((kit->outfield != 0) != outfield || kit->kit_index != kit_index) continue;
            if (tied_to_other_competition(*kit, competition)) {
                if (!match && !fall_back) {
                    out = kit->kit;
                    style = kit->style_nibble();
                    fall_back = true;
                }
                continue;
            }
            if (match && match->is_tied_to_competition()) break;
            const int8_t part = kit->kit_part();
            if (part != static_cast<int8_t>(kit_part)) {
                if (match) continue;
                const bool part_1_for_2 = part == 1 && !outfield && kit_part == 2;
                const bool part_1_for_2_or_3 = part == 1 && outfield && (kit_part == 2 || kit_part == 3);
                if (part == 0 || part_1_for_2 || part_1_for_2_or_3) {
                    out = kit->kit;
                    style = kit->style_nibble();
                    fall_back = true;
                    if (part_1_for_2_or_3) {
                        int32_t score = 100;
                        colours_clash(out.foreground, out.background, 0, 0, &score);
                        if (score < FALL_BACK_CLASH_SCORE) out.foreground = out.number_colour;
                    }
                }
                continue;
            }
            const bool better = !match || kit->priority < match->priority ||
                                (kit->year == static_cast<int16_t>(year) && match->year != static_cast<int16_t>(year)) ||
                                kit->is_tied_to_competition();
            if (better) {
                match = kit;
                out = kit->kit;
                style = kit->style_nibble();
            }
            if (kit->year == static_cast<int16_t>(year) && match) break;
        }
    }
    if (out_style) *out_style = style;
    if (!strict) return match || fall_back;
    if (!match && !fall_back) return false;
    return match ? true : !prefer_found;
}

uint8_t TEAM_CONTAINER::count_kit_indices(bool at_least_two, bool plain_kits_only) const {
    uint8_t count = at_least_two ? 2 : 0;
    if (!in_game_data) return count;
    const uint16_t kit_year = get_current_kit_year();
    for (const TEAM_KIT_FOR_YEAR* kit : in_game_data->kits) {
        if (!kit || !counts_for_kit_year(*kit, kit_year)) continue;
        if (plain_kits_only &&
            (kit->is_tied_to_competition() || kit->priority != 0 || (kit->year >= 1900 && kit->year <= 2100)))
            continue;
        count = std::max<uint8_t>(count, static_cast<uint8_t>(kit->kit_index + 1));
    }
    return count;
}

uint32_t TEAM_CONTAINER::get_kit_colour(uint8_t kit_index, uint8_t kit_part, bool main,
                                        const COMP* competition) const {
    KIT_COLOURS kit;
    if (find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, true, nullptr))
        return kit.background;
    uint32_t colour = DEFAULT_KIT_COLOURS[static_cast<uint32_t>(unique_id) % 6];
    KIT_COLOURS shorts;
    // The default differs from the shorts' colour.
    if (find_kit_for_year(get_current_kit_year(), kit_index, main, shorts, 2, competition, false, false, nullptr) &&
        shorts.background == colour)
        colour = DEFAULT_KIT_COLOURS[(static_cast<uint32_t>(unique_id) + 1) % 6];
    return colour;
}

uint32_t TEAM_CONTAINER::get_kit_foreground_colour(uint8_t kit_index, uint8_t kit_part, bool contrast, bool main,
                                                   const COMP* competition) const {
    KIT_COLOURS kit;
    if (find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, true, nullptr) &&
        kit.foreground != NO_COLOUR && !(contrast && colours_clash(kit.foreground, kit.background, 0, 0, nullptr)))
        return kit.foreground;
    return contrast_of(get_kit_colour(kit_index, kit_part, main, competition));
}

uint32_t TEAM_CONTAINER::get_kit_outline_colour(uint8_t kit_index, uint8_t kit_part, bool main,
                                                const COMP* competition) const {
    KIT_COLOURS kit;
    if (find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, false, nullptr))
        return kit.outline;
    return BLACK_COLOUR;
}

uint32_t TEAM_CONTAINER::get_kit_number_colour(uint8_t kit_index, uint8_t kit_part, bool main,
                                               const COMP* competition, bool adjust) const {
    KIT_COLOURS kit;
    if (!find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, true, nullptr))
        return contrast_of(get_kit_colour(kit_index, kit_part, main, competition));
    if (adjust) kit.fix_number_colour(1, 0);
    return kit.number_colour;
}

uint32_t TEAM_CONTAINER::get_kit_number_outline_colour(uint8_t kit_index, uint8_t kit_part, bool main,
                                                       const COMP* competition, bool adjust) const {
    KIT_COLOURS kit;
    if (!find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, true, nullptr))
        return BLACK_COLOUR;
    if (adjust) kit.fix_number_colour(1, 0);
    return kit.number_outline;
}

int32_t TEAM_CONTAINER::get_kit_style(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition) const {
    KIT_COLOURS kit;
    if (!find_kit_for_year(get_current_kit_year(), kit_index, main, kit, kit_part, competition, false, true, nullptr))
        return 1;
    return static_cast<int8_t>(kit.style);
}

void TEAM_CONTAINER::get_kit_values(uint8_t kit_index, vhcore::TYPED_LIST& out) const {
    const uint16_t year = get_current_kit_year();
    const auto rgba = [](uint32_t colour) { return vhcore::RGBA_TYPED_TRAITS::make_value(colour); };
    int8_t body_style = 0;
    KIT_COLOURS body;
    if (in_game_data) find_kit_for_year(year, kit_index, true, body, 1, nullptr, false, false, &body_style);
    for (uint8_t part = 1; part <= 5; ++part) {
        vhcore::RECORD values;
        values.add(make_four_char_code("ktpr"), vhcore::TYPED_VALUE(static_cast<int>(part)));
        KIT_COLOURS strict_kit;
        KIT_COLOURS loose_kit;
        const bool strict_found =
            in_game_data && find_kit_for_year(year, kit_index, true, strict_kit, part, nullptr, false, true, nullptr);
        const bool loose_found =
            in_game_data && find_kit_for_year(year, kit_index, true, loose_kit, part, nullptr, false, false, nullptr);
        const int kit_byte = strict_found && static_cast<int8_t>(strict_kit.style) >= 1
                                 ? static_cast<int8_t>(strict_kit.style)
                                 : 1;
        values.add(make_four_char_code("kits"), vhcore::TYPED_VALUE(kit_byte));
        values.add(make_four_char_code("bost"), vhcore::TYPED_VALUE(in_game_data ? int{body_style} : 0));
        values.add(make_four_char_code("ksfg"), rgba(get_kit_foreground_colour(kit_index, part, true, true, nullptr)));
        values.add(make_four_char_code("ksbg"), rgba(get_kit_colour(kit_index, part, true, nullptr)));
        values.add(make_four_char_code("ksou"), rgba(loose_found ? loose_kit.outline : BLACK_COLOUR));
        values.add(make_four_char_code("nmcl"), rgba(get_kit_number_colour(kit_index, part, true, nullptr, true)));
        values.add(make_four_char_code("nmoc"), rgba(strict_found ? strict_kit.number_outline : BLACK_COLOUR));
        out.push_back_moved(vhcore::TYPED_VALUE(std::move(values)));
    }
}

}  // namespace db
