#include "database/records/kit_choice.h"

#include <algorithm>

#include "database/records/team_records.h"

namespace db {

vhcore::LOG_CHANNEL_DEFINITION kit_clash_scores_channel("KIT_CLASH_SCORES_CHANNEL", 0xE8, 0,
                                                       &vhcore::root_log_channel);

namespace {

constexpr uint8_t PART_SHIRT = 1;
constexpr uint8_t PART_2 = 2;
constexpr uint8_t PART_3 = 3;
constexpr uint8_t PART_SHORTS = 4;
constexpr uint8_t PART_SOCKS = 5;

bool similar(uint32_t a, uint32_t b, uint8_t mode) { return colours_clash(a, b, mode, 0, nullptr); }

bool same_part(const KIT_PART_COLOURS& a, const KIT_PART_COLOURS& b) {
    return a.foreground == b.foreground && a.background == b.background && a.outline == b.outline &&
           a.style == b.style;
}

KIT_PART_COLOURS absent_part() {
    KIT_PART_COLOURS part;
    part.style = 1;
    return part;
}

KIT_PART_COLOURS plain_part(uint32_t colour) {
    return KIT_PART_COLOURS{colour, colour, colour, colour, colour, 1};
}

bool full(const KIT_COMBINATION_LIST& list) { return list.size() > KIT_COMBINATION_LIST_LIMIT; }

TEAM_KIT_COMBINATION* copy_of(const TEAM_KIT_COMBINATION& combination) {
    TEAM_KIT_COMBINATION* copy = allocate_kit_combination();
    *copy = combination;
    return copy;
}

// Makes the foreground readable on the background: white or black when the
// two cannot be told apart.
void make_contrasting_colour(uint32_t& colour, uint32_t against) {
    if (!colours_clash(colour, against, 0, 0, nullptr)) return;
    colour = red_of(against) + green_of(against) + blue_of(against) < 384 ? WHITE_COLOUR : BLACK_COLOUR;
}

bool counts_for_kit_year(const TEAM_KIT_FOR_YEAR& kit, uint16_t kit_year) {
    return kit.year == 0 || kit.year == -1 || kit.year >= static_cast<int16_t>(kit_year);
}

// The candidate parts of one kit part of a kit: the kit's own part first,
// then the container's other records of that part for the kit year. No
// entry is flagged and every shirt has marker 0 until kit records carry
// them. False without in-game data.
struct KIT_PARTS {
    std::vector<KIT_PART_COLOURS> parts;
    std::vector<bool> flagged;
    std::vector<uint8_t> markers;
};

bool get_kit_parts(const TEAM_CONTAINER& owner, uint8_t kit_index, bool outfield, uint8_t kit_part,
                   const COMP* competition, KIT_PARTS& out) {
    out = {};
    if (!owner.in_game_data) return false;
    const uint16_t kit_year = get_current_kit_year();
    KIT_COLOURS own;
    if (owner.find_kit_for_year(kit_year, kit_index, outfield, own, kit_part, competition, true, true, nullptr))
        out.parts.push_back(own);
    for (const TEAM_KIT_FOR_YEAR* kit : owner.in_game_data->kits) {
        if (!kit || kit->kit_index != kit_index || (kit->outfield != 0) != outfield ||
            kit->kit_part() != static_cast<int8_t>(kit_part) || !counts_for_kit_year(*kit, kit_year))
            continue;
        if (std::none_of(out.parts.begin(), out.parts.end(),
                         [kit](const KIT_PART_COLOURS& part) { return part == kit->kit; }))
            out.parts.push_back(kit->kit);
    }
    out.flagged.assign(out.parts.size(), false);
    out.markers.assign(kit_part == PART_SHIRT ? out.parts.size() : 0, 0);
    return true;
}

KIT_PART_COLOURS first_or_absent(const TEAM_CONTAINER& owner, uint8_t kit_index, bool outfield, uint8_t kit_part) {
    KIT_PARTS parts;
    if (get_kit_parts(owner, kit_index, outfield, kit_part, nullptr, parts) && !parts.parts.empty())
        return parts.parts.front();
    return absent_part();
}

bool has_kit_index_2(const TEAM_CONTAINER& owner, bool outfield) {
    if (!owner.in_game_data) return false;
    const uint16_t kit_year = get_current_kit_year();
    for (const TEAM_KIT_FOR_YEAR* kit : owner.in_game_data->kits) {
        if (kit && kit->kit_index >= 2 && (kit->outfield != 0) == outfield && counts_for_kit_year(*kit, kit_year) &&
            kit->kit_part() != PART_SHORTS && kit->kit_part() != PART_SOCKS)
            return true;
    }
    return false;
}

struct KIT_BUILDER {
    const TEAM_CONTAINER& owner;
    const COMP* competition;
    KIT_COMBINATION_LIST& list;
    bool outfield;
    bool shirt_only;
    std::vector<KIT_PART_COLOURS> shorts_pool;

    // False once the list is full.
    bool add(const TEAM_KIT_COMBINATION& combination) {
        list.push_back(copy_of(combination));
        return !full(list);
    }

    KIT_PART_COLOURS part_3(uint8_t k) const {
        KIT_PART_COLOURS slot;
        if (!owner.find_kit_for_year(get_current_kit_year(), k, outfield, slot, PART_3, nullptr, false, true,
                                     nullptr)) {
            slot = KIT_PART_COLOURS{};
            slot.foreground = owner.get_kit_foreground_colour(k, PART_3, true, outfield, competition);
            slot.background = owner.get_kit_colour(k, PART_3, outfield, competition);
            slot.outline = owner.get_kit_outline_colour(k, PART_3, outfield, competition);
            slot.number_outline = owner.get_kit_number_outline_colour(k, PART_3, outfield, competition, false);
            slot.style = static_cast<uint8_t>(owner.get_kit_style(k, PART_3, outfield, competition));
        }
        make_contrasting_colour(slot.foreground, slot.background);
        slot.number_colour = slot.foreground;
        return slot;
    }

    // One run over the kit's shirts, shorts and socks with fixed slots 0
    // and 1; false once the list is full.
    bool add_runs(uint8_t k, const KIT_PART_COLOURS& slot_0, const KIT_PART_COLOURS& slot_1, const KIT_PARTS& shirts,
                  const KIT_PARTS& shorts, const KIT_PARTS& socks, const KIT_PART_COLOURS& main_shirt,
                  const KIT_PART_COLOURS& main_shorts, const KIT_PART_COLOURS& main_socks) {
        const auto kit_of = [k](size_t i) { return i == 0 ? static_cast<int8_t>(k) : int8_t{-1}; };
        for (size_t i = 0; i < shirts.parts.size(); ++i) {
            TEAM_KIT_COMBINATION combination;
            combination.parts[TEAM_KIT_COMBINATION::SLOT_PART_3] = slot_0;
            combination.parts[TEAM_KIT_COMBINATION::SLOT_PART_2] = slot_1;
            combination.parts[TEAM_KIT_COMBINATION::SLOT_SHIRT] = shirts.parts[i];
            combination.kit_index = static_cast<int8_t>(k);
            combination.shirt_kit_index = kit_of(i);
            combination.shirt_emphasis = i < shirts.markers.size() ? shirts.markers[i] : 0;
            combination.main_shirt = same_part(shirts.parts[i], main_shirt) && !shirts.flagged[i];
            combination.bias = shirts.flagged[i] ? 80 : 0;
            if (shirt_only) {
                combination.shorts_kit_index = static_cast<int8_t>(k);
                combination.socks_kit_index = static_cast<int8_t>(k);
                if (!add(combination)) return false;
                continue;
            }
            const KIT_PART_COLOURS& shirt = shirts.parts[i];
            for (size_t j = 0; j < shorts.parts.size(); ++j) {
                combination.parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = shorts.parts[j];
                combination.shorts_kit_index = kit_of(j);
                combination.main_shorts = same_part(shorts.parts[j], main_shorts) && !shorts.flagged[j];
                bool socks_like_shorts = false;
                bool socks_like_shirt = false;
                for (size_t l = 0; l < socks.parts.size(); ++l) {
                    combination.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = socks.parts[l];
                    combination.socks_kit_index = kit_of(l);
                    combination.main_socks = same_part(socks.parts[l], main_socks) && !socks.flagged[l];
                    // A goalkeeper's socks go with anything.
                    socks_like_shorts |= !outfield || socks.parts[l].background == shorts.parts[j].background;
                    socks_like_shirt |= !outfield || socks.parts[l].background == shirt.background;
                    if (!add(combination)) return false;
                }
                combination.socks_kit_index = -1;
                combination.main_socks = false;
                if (!socks_like_shorts) {
                    combination.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = shorts.parts[j];
                    if (!add(combination)) return false;
                }
                if (!socks_like_shirt) {
                    combination.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = shirt;
                    if (!add(combination)) return false;
                }
            }
        }
        return true;
    }

    // False once the list is full.
    bool add_kit(uint8_t k) {
        KIT_PARTS shirts;
        KIT_PARTS shorts;
        KIT_PARTS socks;
        KIT_PARTS part_2;
        if (!get_kit_parts(owner, k, outfield, PART_2, competition, part_2)) return true;
        if (!get_kit_parts(owner, k, outfield, PART_SHIRT, competition, shirts)) return true;
        if (!shirt_only) {
            if (!get_kit_parts(owner, k, outfield, PART_SHORTS, competition, shorts)) return true;
            get_kit_parts(owner, k, outfield, PART_SOCKS, competition, socks);
            shorts_pool.insert(shorts_pool.end(), shorts.parts.begin(), shorts.parts.end());
        }
        const KIT_PART_COLOURS main_shirt = first_or_absent(owner, k, outfield, PART_SHIRT);
        const KIT_PART_COLOURS main_shorts = first_or_absent(owner, k, outfield, PART_SHORTS);
        const KIT_PART_COLOURS main_socks = first_or_absent(owner, k, outfield, PART_SOCKS);
        const KIT_PART_COLOURS slot_0 = part_3(k);
        const KIT_PART_COLOURS slot_1 = part_2.parts.empty() ? absent_part() : part_2.parts.front();
        if (!add_runs(k, slot_0, slot_1, shirts, shorts, socks, main_shirt, main_shorts, main_socks)) return false;
        if (outfield && slot_1.background != slot_0.background)
            return add_runs(k, slot_0, slot_0, shirts, shorts, socks, main_shirt, main_shorts, main_socks);
        return true;
    }

    // Shorts of any of the team's kits in the shirt's colours.
    bool add_shorts_variants() {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            const TEAM_KIT_COMBINATION base = *list[i];
            const KIT_PART_COLOURS& shirt = base.shirt();
            if (shirt.background == base.shorts().background) continue;
            for (const KIT_PART_COLOURS& shorts : shorts_pool) {
                if (shorts.background != shirt.background && shorts.background != shirt.foreground) continue;
                TEAM_KIT_COMBINATION copy = base;
                copy.parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = shorts;
                copy.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = shorts;
                copy.parts[TEAM_KIT_COMBINATION::SLOT_SOCKS].style = 1;
                copy.shorts_kit_index = -1;
                copy.socks_kit_index = -1;
                if (!add(copy)) return false;
            }
        }
        return true;
    }

    // The further parts taken from the shirt.
    bool add_part_variants() {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            TEAM_KIT_COMBINATION& original = *list[i];
            if (original.socks_kit_index == -1) original.bias = static_cast<int16_t>(original.bias + 10);
            const TEAM_KIT_COMBINATION base = original;
            const KIT_PART_COLOURS& shirt = base.shirt();
            if (shirt.background == base.parts[TEAM_KIT_COMBINATION::SLOT_PART_3].background) continue;
            const bool two = shirt.uses_second_colour(KIT_USE_SHIRT);
            TEAM_KIT_COMBINATION copy = base;
            KIT_PART_COLOURS slot_0 = shirt;
            if (!two && !is_narrow_pattern_style(shirt) && similar(shirt.background, shirt.number_colour, 1))
                slot_0.foreground = shirt.number_colour;
            KIT_PART_COLOURS slot_1 = shirt;
            slot_1.number_colour = shirt.foreground;
            copy.parts[TEAM_KIT_COMBINATION::SLOT_PART_3] = slot_0;
            copy.parts[TEAM_KIT_COMBINATION::SLOT_PART_2] = slot_1;
            copy.bias = 30;
            if (!similar(shirt.background, shirt.foreground, 2) && !similar(slot_0.background, slot_0.foreground, 1)) {
                if (!add(copy)) return false;
            }
            if (two && !similar(shirt.foreground, shirt.background, 1)) {
                TEAM_KIT_COMBINATION swapped = base;
                for (size_t slot : {TEAM_KIT_COMBINATION::SLOT_PART_3, TEAM_KIT_COMBINATION::SLOT_PART_2}) {
                    KIT_PART_COLOURS& part = swapped.parts[slot];
                    part.foreground = shirt.background;
                    part.background = shirt.foreground;
                    part.number_colour = shirt.background;
                }
                swapped.bias = 20;
                if (!add(swapped)) return false;
            }
        }
        return true;
    }
};

uint8_t type_seen_from(const TEAM_BASE& team, const TEAM_CONTAINER* container) {
    if (const auto* full_team = dynamic_cast<const TEAM*>(&team))
        return full_team->get_type_seen_from_club(container);
    return team.team_type;
}

constexpr uint8_t NO_TEAM_TYPE = 255;

struct PASS {
    int32_t threshold;
    bool first_pass_0_filter;  // else kit_index <= 0 only, or the pass-4 rule
    bool second_all;
};

bool first_pass_0(const TEAM_KIT_COMBINATION& u) {
    if (u.kit_index > 0) return false;
    return u.kit_index != 0 || (u.shorts_kit_index == 0 && u.socks_kit_index == 0);
}

}  // namespace

void release_kit_combinations(KIT_COMBINATION_LIST& list) {
    for (TEAM_KIT_COMBINATION* combination : list) free_kit_combination(combination);
    list.clear();
}

TEAM_KIT_COMBINATION* make_default_kit_combination(uint32_t main, uint32_t trim) {
    TEAM_KIT_COMBINATION* combination = allocate_kit_combination();
    const KIT_PART_COLOURS detailed{trim, main, main, trim, trim, 1};
    combination->parts = {detailed, detailed, detailed, plain_part(main), plain_part(main)};
    combination->bias = 0;
    combination->kit_index = 0;
    combination->shirt_kit_index = TEAM_KIT_COMBINATION::DEFAULT_KIT_INDEX;
    combination->shorts_kit_index = TEAM_KIT_COMBINATION::DEFAULT_KIT_INDEX;
    combination->socks_kit_index = TEAM_KIT_COMBINATION::DEFAULT_KIT_INDEX;
    combination->shirt_emphasis = 0;
    combination->main_shirt = combination->main_shorts = combination->main_socks = true;
    return combination;
}

void build_team_kit_combinations(const TEAM_BASE& team, const COMP* competition, KIT_COMBINATION_LIST& list,
                                 bool outfield, bool first_kit_only, bool shirt_only, const TEAM_BASE* other_team) {
    const TEAM_CONTAINER* owner = team.get_kit_owner(255);
    if (!owner) return;
    if (list.capacity() < 96) list.reserve(96);

    bool give_up_first = false;
    if (other_team && other_team->get_kit_owner(255) == owner) {
        const uint8_t own = type_seen_from(team, owner);
        const uint8_t theirs = type_seen_from(*other_team, owner);
        if (theirs != NO_TEAM_TYPE)
            give_up_first = own == NO_TEAM_TYPE || get_team_type_order(own) >= get_team_type_order(theirs);
    }

    KIT_BUILDER builder{*owner, competition, list, outfield, shirt_only, {}};
    if (!give_up_first && !builder.add_kit(0)) return;
    if (!first_kit_only) {
        if (!builder.add_kit(1)) return;
        if (has_kit_index_2(*owner, outfield) && !builder.add_kit(2)) return;
    }
    if (!shirt_only && !builder.add_shorts_variants()) return;
    if (outfield) builder.add_part_variants();
}

int32_t get_best_kits(KIT_COMBINATION_LIST& first, KIT_COMBINATION_LIST& second, bool allow_both_first_shirts,
                      bool first_has_priority, int16_t& first_index, int16_t& second_index, bool keep_first_kit,
                      bool no_default_kits, bool neutral_venue, bool strong_relationship) {
    first_index = -1;
    second_index = -1;
    if (neutral_venue) {
        int16_t a_first = -1, a_second = -1, b_first = -1, b_second = -1;
        const int32_t a = get_best_kits(first, second, allow_both_first_shirts, true, a_first, a_second,
                                        keep_first_kit, false, false, true);
        const int32_t b = get_best_kits(second, first, allow_both_first_shirts, true, b_first, b_second,
                                        keep_first_kit, false, false, true);
        if (a < b) {
            first_index = a_first;
            second_index = a_second;
            return a;
        }
        first_index = b_second;
        second_index = b_first;
        return b;
    }

    KIT_COMBINATION_LIST* l1 = &first;
    KIT_COMBINATION_LIST* l2 = &second;
    int16_t* o1 = &first_index;
    int16_t* o2 = &second_index;
    if (!first_has_priority) {
        std::swap(l1, l2);
        std::swap(o1, o2);
        strong_relationship = false;
    }

    // Whether the second team's own first and second shirts are far apart.
    bool kit_check = false;
    int32_t t2 = 149;
    if (!strong_relationship) {
        t2 = 19;
        const auto find_shirt = [l2](int8_t index) -> const TEAM_KIT_COMBINATION* {
            for (const TEAM_KIT_COMBINATION* c : *l2)
                if (c->shirt_kit_index == index) return c;
            return nullptr;
        };
        const TEAM_KIT_COMBINATION* x = find_shirt(0);
        const TEAM_KIT_COMBINATION* y = find_shirt(1);
        kit_check = x && y && x->get_clash_score(*y, true, false, true, true, false, true, true, nullptr) >= 151;
    }
    const auto two_coloured_first = [](const KIT_COMBINATION_LIST& list) {
        return !list.empty() && list.front()->shirt().uses_second_colour(KIT_USE_SHIRT);
    };
    const int32_t t1 =
        !strong_relationship && (two_coloured_first(*l1) || two_coloured_first(*l2)) ? 50 : 125;

    int32_t best = FORBIDDEN_CLASH_SCORE;
    int32_t best_sub = 0;
    for (int pass = 0; pass <= 4; ++pass) {
        if (pass == 1 && !kit_check) continue;
        const int32_t threshold = pass == 0 ? 0 : pass == 1 ? t1 : pass == 2 ? t2 : 149;
        if (best <= threshold) break;
        for (size_t i = 0; i < l1->size(); ++i) {
            const TEAM_KIT_COMBINATION& u = *(*l1)[i];
            bool first_ok = false;
            if (pass <= 2)
                first_ok = first_pass_0(u);
            else if (pass == 3 || keep_first_kit)
                first_ok = u.kit_index <= 0;
            else
                first_ok = u.kit_index != 0;
            if (!first_ok) continue;
            for (size_t j = 0; j < l2->size(); ++j) {
                const TEAM_KIT_COMBINATION& v = *(*l2)[j];
                if (pass <= 1 && v.kit_index > 0) continue;
                int32_t sub = 0;
                const int32_t score =
                    u.get_clash_score(v, allow_both_first_shirts, true, false, false, true, true, true, &sub);
                VHCORE_LOG(kit_clash_scores_channel, 0, "Score: ", score, ",Sub score: ", sub, ", Pass: ", pass,
                           ", Home index: ", i, ", Away index: ", j, ", Home shirt kit index: ",
                           int{u.shirt_kit_index}, ", Away shirt kit index: ", int{v.shirt_kit_index});
                bool take = score < best;
                if (!take && score == best && sub > best_sub && *o1 != -1 && *o2 != -1) {
                    const TEAM_KIT_COMBINATION& chosen_u = *(*l1)[static_cast<size_t>(*o1)];
                    const TEAM_KIT_COMBINATION& chosen_v = *(*l2)[static_cast<size_t>(*o2)];
                    take = (chosen_u.shirt_kit_index != 0 || u.shirt_kit_index <= 0) &&
                           v.shirt_kit_index <= chosen_v.shirt_kit_index;
                }
                if (take) {
                    *o1 = static_cast<int16_t>(i);
                    *o2 = static_cast<int16_t>(j);
                    best = score;
                    best_sub = sub;
                }
            }
        }
    }

    if (best >= 140 && keep_first_kit)
        return get_best_kits(*l1, *l2, allow_both_first_shirts, true, *o1, *o2, false, no_default_kits, false,
                             false);
    if (*o1 == -1 && !no_default_kits) {
        if (l1->empty()) l1->push_back(make_default_kit_combination(WHITE_COLOUR, BLACK_COLOUR));
        l2->push_back(make_default_kit_combination(WHITE_COLOUR, BLACK_COLOUR));
        l2->push_back(make_default_kit_combination(BLACK_COLOUR, WHITE_COLOUR));
        l2->push_back(make_default_kit_combination(DARK_RED_COLOUR, WHITE_COLOUR));
        return get_best_kits(*l1, *l2, allow_both_first_shirts, true, *o1, *o2, keep_first_kit, true, false, false);
    }
    return best;
}

int16_t choose_kit_combination_against(const KIT_COMBINATION_LIST& candidates, const KIT_COMBINATION_LIST& opponents,
                                       bool shirt_only, bool two_colour_detail, bool soften_socks,
                                       bool forbid_part2_clash, int8_t skip_index) {
    if (candidates.empty()) return -1;
    if (opponents.empty()) return 0;
    int16_t chosen = -1;
    int32_t chosen_worst = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        int32_t worst = 0;
        bool dropped = false;
        for (size_t j = 0; j < opponents.size(); ++j) {
            int32_t score = 0;
            if (!(i == 0 && skip_index >= 0 && static_cast<size_t>(skip_index) == j &&
                  opponents[j]->shirt_kit_index == 0))
                score = candidates[i]->get_clash_score(*opponents[j], true, true, soften_socks, shirt_only, false,
                                                       two_colour_detail, forbid_part2_clash, nullptr);
            if (score > 149) {
                dropped = true;
                break;
            }
            worst = std::max(worst, score);
        }
        if (dropped) continue;
        if (worst < 50) return static_cast<int16_t>(i);
        if (chosen == -1 || worst < chosen_worst) {
            chosen = static_cast<int16_t>(i);
            chosen_worst = worst;
        }
    }
    return chosen;
}

void add_plain_colour_kit_combinations(KIT_COMBINATION_LIST& list) {
    for (const uint32_t colour : {0xFF808080u, 0xFFFFF000u, 0xFFFF7000u, 0xFF60C0FFu, 0xFF00C800u, BLACK_COLOUR,
                                  WHITE_COLOUR, RED_COLOUR, 0xFFD9B128u}) {
        const uint32_t trim = similar(colour, WHITE_COLOUR, 2) ? BLACK_COLOUR : WHITE_COLOUR;
        list.push_back(make_default_kit_combination(colour, trim));
    }
}

void add_official_colour_kit_combinations(KIT_COMBINATION_LIST& list,
                                          const std::function<uint32_t(const char* name)>& colour_of) {
    static const char* const NAMES[] = {"official colour 1", "official colour 2",  "official colour 3",
                                        "official colour 4", "official colour 5",  "official colour 6",
                                        "official colour 7", "official colour 8",  "official colour 9",
                                        "official colour 10", "official colour 11"};
    for (const char* name : NAMES) {
        const uint32_t colour = colour_of(name);
        const uint32_t trim = similar(colour, WHITE_COLOUR, 2) ? BLACK_COLOUR : WHITE_COLOUR;
        TEAM_KIT_COMBINATION* dark = make_default_kit_combination(colour, trim);
        dark->parts[TEAM_KIT_COMBINATION::SLOT_SHORTS] = plain_part(BLACK_COLOUR);
        dark->parts[TEAM_KIT_COMBINATION::SLOT_SOCKS] = plain_part(BLACK_COLOUR);
        list.push_back(dark);
        list.push_back(make_default_kit_combination(colour, trim));
    }
}

}  // namespace db
