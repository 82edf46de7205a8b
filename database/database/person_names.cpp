// Random person names: first names by nation, the weighted name picker with
// its fall-backs to related nations, name pairs that are not blocked and the
// nation whose names a person receives. Draws take the caller's generator
// or the calling thread's own; every loop that could run without end is
// bounded.
#include <algorithm>
#include <array>

#include "database/database/database.h"
#include "database/database/lookups.h"
#include "database/records/person_records.h"
#include "generic/core/unicode.h"

namespace db {

namespace {

using RNG = vhcore::RANDOM_NUMBER_GENERATOR;

constexpr uint8_t NAME_ABBREVIATED = 0x01;
constexpr uint8_t NAME_NOT_ABBREVIATED = 0x02;
constexpr uint8_t NAME_RESERVED = 0x04;
constexpr uint8_t NAME_BARRED = 0x08;
constexpr uint8_t NAME_LANGUAGE_BARRED = 0x80;
// Tries of a draw of nations "until one has a continent".
constexpr int NATION_DRAW_LIMIT = 1000;
// Restarts of the language fall-back of the name picker.
constexpr int PICK_DEPTH_LIMIT = 8;
constexpr int32_t FEW_NAMES = 25;
constexpr int32_t LOW_WEIGHT = 30;
constexpr std::array<int32_t, 11> REGION_EXCLUDED_NATIONS = {16, 107, 114, 115, 117, 120, 132, 133, 137, 143, 1662};
constexpr std::array<int32_t, 6> SPECIAL_LOCAL_REGIONS = {67023589, 67023591, 67023595, 67023605, 36011433, 36011440};

uint32_t scaled(RNG& random, uint32_t n) { return random.next_below(n); }

RNG& generator(RNG* random) { return random ? *random : vhcore::thread_random_number_generator(); }

bool is_excluded_pair(int32_t requested, int32_t entry) {
    const auto listed = [](int32_t id) {
        return std::find(REGION_EXCLUDED_NATIONS.begin(), REGION_EXCLUDED_NATIONS.end(), id) !=
               REGION_EXCLUDED_NATIONS.end();
    };
    return (entry == 775 && listed(requested)) || (requested == 775 && listed(entry));
}

int32_t id_of(const DATABASE_RECORD* record) { return record ? record->unique_id : -1; }

}  // namespace

bool is_abbreviated_name(PERSON_NAME& name) {
    if (name.flags & NAME_ABBREVIATED) return true;
    if (name.flags & NAME_NOT_ABBREVIATED) return false;
    const std::string_view text = name.text.view();
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    const bool abbreviated = characters <= 1 || text.find('.') != std::string_view::npos;
    name.flags |= abbreviated ? NAME_ABBREVIATED : NAME_NOT_ABBREVIATED;
    return abbreviated;
}

NATION* DATABASE::draw_nation_with_continent() const {
    const DATABASE_TABLE<NATION>* nations = nation_table();
    if (!nations || nations->get_count() == 0) return nullptr;
    RNG& random = vhcore::thread_random_number_generator();
    const uint32_t span = static_cast<uint32_t>(nations->get_count() - 1);
    for (int attempt = 0; attempt < NATION_DRAW_LIMIT; ++attempt) {
        NATION* nation = nations->get_typed_record(static_cast<int32_t>(scaled(random, span)));
        if (nation && nation->continent) return nation;
    }
    return nullptr;
}

bool DATABASE::is_name_language_barred(const PERSON_NAME& name) const {
    if (!(name.flags & NAME_LANGUAGE_BARRED) || database_languages.empty()) return false;
    const size_t slot = database_languages.size() >= 13 ? 12 : 0;
    return database_languages[slot] == 1000002;
}

PERSON_NAME* DATABASE::pick_first_name(NATION* nation, int32_t, RNG* random) {
    if (!nation) nation = draw_nation_with_continent();
    if (!nation) return nullptr;
    RNG& draws = generator(random);
    const std::vector<PERSON_NAME*>& names = sorted_person_names[0];

    struct COUNTS {
        int32_t nation_count = 0;
        int64_t nation_weight = 0;
        int32_t region_count = 0;
        int64_t region_weight = 0;
    };
    const auto count_for = [&](const NATION* target) {
        COUNTS counts;
        for (const PERSON_NAME* name : names) {
            if (!name || !(name->flags & NAME_RESERVED)) continue;
            const NATION* of = get_nation_by_index(name->nation_position);
            if (!of || of == target) {
                ++counts.nation_count;
                counts.nation_weight += name->frequency;
            }
            if (of && target->region && of->region == target->region) {
                ++counts.region_count;
                counts.region_weight += name->frequency;
            }
        }
        return counts;
    };
    COUNTS counts = count_for(nation);
    if (counts.nation_count < 3 && nation->unique_id == 114502) {
        // Without nation 796 the nation keeps its own names.
        if (NATION* borrowed = find_nation_by_id(796); borrowed && borrowed != nation) {
            nation = borrowed;
            counts = count_for(nation);
        }
    }
    bool region_mode = false;
    if (counts.nation_count < 4 || counts.nation_weight < 11) {
        if (!nation->region || counts.region_count < 4 || counts.region_weight < 11) return nullptr;
        region_mode = true;
    }
    uint32_t draw = draws.next();
    if (region_mode) draw = draws.next();
    const int64_t total = region_mode ? counts.region_weight : counts.nation_weight;
    int64_t target = static_cast<int64_t>((uint64_t{draw} * static_cast<uint64_t>(total)) >> 32);

    PERSON_NAME* best = nullptr;
    int64_t best_score = -1;
    for (PERSON_NAME* name : names) {
        if (!name || !(name->flags & NAME_RESERVED)) continue;
        const NATION* of = get_nation_by_index(name->nation_position);
        bool candidate = false;
        if (!region_mode) {
            candidate = !of || of == nation;
        } else {
            candidate = of && of->region && nation->region && of->region == nation->region &&
                        !is_excluded_pair(nation->unique_id, of->unique_id);
        }
        if (!candidate) continue;
        const int64_t score = scaled(draws, static_cast<uint32_t>(std::max(0, name->frequency + 100)));
        if (score > best_score && !is_abbreviated_name(*name)) {
            best_score = score;
            best = name;
        }
        if (name->frequency >= target) return name;
        target -= name->frequency;
    }
    return best;
}

NATION* DATABASE::choose_name_nation(NATION* nation, bool& mixed, RNG* random) {
    if (!nation) return nullptr;
    mixed = false;
    RNG& draws = generator(random);
    switch (nation->unique_id) {
        case 124: mixed = true; return nation;
        case 792: mixed = scaled(draws, 9) != 0; return nation;
        case 753: {
            mixed = true;
            const uint32_t p = scaled(draws, 100);
            const int32_t id = p <= 76 ? 796 : p <= 91 ? 788 : 769;
            NATION* chosen = find_nation_by_id(id);
            return chosen ? chosen : nation;
        }
        case 109:
        case 125:
        case 134: break;
        default: return nation;
    }
    mixed = true;
    const uint32_t p = scaled(draws, 100);
    const int32_t id = nation->unique_id;
    // The thresholds of each nation: 788999 below a, 100349 below b, 788980
    // below c, then the last percentages.
    int32_t chosen_id = 0;
    const auto last_percent = [&](int32_t when_q_zero, int32_t otherwise) {
        return scaled(draws, 100) == 0 ? when_q_zero : otherwise;
    };
    if (id == 109) {
        chosen_id = p <= 96 ? 788999 : p == 97 ? 100349 : p == 98 ? 788980 : last_percent(788987, 788995);
    } else if (id == 125) {
        chosen_id = p <= 82 ? 788999 : p <= 92 ? 100349 : p <= 95 ? 788980 : p <= 98 ? 788995 : 788987;
    } else {
        chosen_id = p <= 67 ? 788999 : p <= 76 ? 100349 : p <= 98 ? 788980 : last_percent(788995, 788987);
    }
    NATION* chosen = find_nation_by_id(chosen_id);
    if (!chosen && chosen_id == 100349) chosen = find_nation_by_id(chosen_id = 788980);
    if (chosen && chosen->name_counts[0] >= FEW_NAMES && chosen->name_counts[1] >= FEW_NAMES) return chosen;
    int32_t replacement = chosen_id;
    if (chosen_id == 788980) replacement = 110;
    if (chosen_id == 788987 || chosen_id == 100349) replacement = 112;
    if (chosen_id == 788995 || chosen_id == 788999) replacement = 125;
    NATION* replaced = find_nation_by_id(replacement);
    return replaced ? replaced : (chosen ? chosen : nation);
}

bool DATABASE::is_blocked_name_pair(const PERSON_NAME* first, const PERSON_NAME* second) const {
    static const vhcore::STRING none;
    return is_blocked_name(first ? first->text : none, second ? second->text : none);
}

bool DATABASE::is_unassigned_common_name(const PERSON_NAME* entry) const {
    if (!entry) return false;
    for (const COMMON_NAME_LINK* link : common_name_links.entries)
        if (link && !link->name.get() && link->common_name.get() == entry) return true;
    return false;
}

int64_t DATABASE::name_range_weight(int32_t start, int32_t count, int32_t kind) const {
    if (kind == 2 || start < 0) return 0;
    const std::vector<PERSON_NAME*>& names = sorted_person_names[static_cast<size_t>(kind)];
    int64_t weight = 0;
    for (int32_t position = start; position < start + count && static_cast<size_t>(position) < names.size();
         ++position)
        if (names[static_cast<size_t>(position)] && names[static_cast<size_t>(position)]->frequency >= 2)
            weight += names[static_cast<size_t>(position)]->frequency;
    return weight;
}

int64_t DATABASE::nation_name_weight(NATION& nation, int32_t kind) const {
    if (kind == 2) return 0;
    int32_t& cached = nation.cached_name_weights[static_cast<size_t>(kind)];
    if (cached < 0)
        cached = static_cast<int32_t>(std::min<int64_t>(
            INT32_MAX, name_range_weight(nation.name_starts[static_cast<size_t>(kind)],
                                         nation.name_counts[static_cast<size_t>(kind)], kind)));
    return cached;
}

int64_t DATABASE::region_name_weight(REGION& region, int32_t kind) const {
    if (kind == 2) return 0;
    int32_t& cached = region.cached_name_weights[static_cast<size_t>(kind)];
    if (cached < 0)
        cached = static_cast<int32_t>(std::min<int64_t>(
            INT32_MAX, name_range_weight(region.name_starts[static_cast<size_t>(kind)],
                                         region.name_counts[static_cast<size_t>(kind)], kind)));
    return cached;
}

bool DATABASE::is_special_local_region(const DATABASE_RECORD* record) const {
    const auto* region = dynamic_cast<const LOCAL_REGION*>(record);
    if (!region) return false;
    return region->flags != 0 || std::find(SPECIAL_LOCAL_REGIONS.begin(), SPECIAL_LOCAL_REGIONS.end(),
                                           region->unique_id) != SPECIAL_LOCAL_REGIONS.end();
}

const DATABASE_RECORD* DATABASE::name_local_region(const PERSON_NAME& name) const {
    const DATABASE_TABLE_BASE* regions = get_table(RECORD_TYPE_LOCAL_REGION);
    if (!regions || name.local_region_position < 0) return nullptr;
    return regions->get_record(name.local_region_position);
}

bool DATABASE::passes_name_checks(PERSON_NAME& name, const NATION* nation, int32_t kind) const {
    if (name.frequency < 0 || (name.flags & (NAME_RESERVED | NAME_BARRED)) || is_name_language_barred(name))
        return false;
    if (id_of(nation) == 796 && kind == 1 && std::count(name.text.view().begin(), name.text.view().end(), ' ') == 1)
        return false;
    return true;
}

PERSON_NAME* DATABASE::pick_person_name(NATION* nation, const DATABASE_RECORD* local_region, int8_t ethnicity,
                                        int32_t kind, uint32_t flags, RNG* random, int32_t depth) {
    if (kind < 0 || kind > 2) return nullptr;
    if (!nation) nation = draw_nation_with_continent();
    // No nation with a continent: nothing to draw for.
    if (!nation) return nullptr;
    RNG& draws = generator(random);
    const int32_t requested_id = id_of(nation);
    if (nation && nation->unique_id == 390 && scaled(draws, 3) == 0) nation = find_nation_by_id(765);
    const std::vector<PERSON_NAME*>& list = sorted_person_names[static_cast<size_t>(kind)];
    if (list.empty()) return nullptr;
    const size_t k = static_cast<size_t>(kind);
    const int32_t list_size = static_cast<int32_t>(list.size());
    bool region_mode = (flags & 1) != 0;

    // The whole-list draw and the fall-back draw over a range.
    const auto draw_in = [&](int32_t start, int32_t count, bool checked) -> PERSON_NAME* {
        if (start < 0 || count <= 0) return nullptr;
        for (int attempt = 0;; ++attempt) {
            PERSON_NAME* name = list[static_cast<size_t>(start + static_cast<int32_t>(scaled(draws, static_cast<uint32_t>(count))))];
            if (attempt >= 201) return name;
            if (!name || (attempt < 20 && name->frequency <= 1)) continue;
            if (checked ? (!(name->flags & NAME_RESERVED) && (!nation || passes_name_checks(*name, nation, kind)))
                        : (!(name->flags & (NAME_RESERVED | NAME_BARRED)) && !is_name_language_barred(*name)))
                return name;
        }
    };
    const auto whole_list_draw = [&] { return draw_in(0, list_size, false); };
    const auto fall_back_draw = [&]() -> PERSON_NAME* {
        auto* region = nation ? dynamic_cast<REGION*>(nation->region) : nullptr;
        if (region && region->name_counts[k] > 0) return draw_in(region->name_starts[k], region->name_counts[k], true);
        return draw_in(0, list_size, true);
    };

    if (!nation) return region_mode ? list[scaled(draws, static_cast<uint32_t>(list_size))] : fall_back_draw();

    int32_t start = nation->name_starts[k];
    int32_t count = nation->name_counts[k];
    int64_t weight = nation_name_weight(*nation, kind);
    const auto take = [&](NATION* other) {
        nation = other;
        start = other->name_starts[k];
        count = other->name_counts[k];
        weight = nation_name_weight(*other, kind);
        local_region = nullptr;
    };
    if (count < FEW_NAMES || weight < LOW_WEIGHT) {
        bool settled = false;
        if (count < FEW_NAMES && nation->unique_id == 114502) {
            if (NATION* borrowed = find_nation_by_id(796)) {
                nation = borrowed;
                start = borrowed->name_starts[k];
                count = borrowed->name_counts[k];
                weight = nation_name_weight(*borrowed, kind);
                settled = count >= FEW_NAMES && weight >= LOW_WEIGHT;
            }
        }
        if (!settled) {
            int32_t target_id = 0;
            switch (nation->unique_id) {
                case 12: case 5626837: target_id = 788; break;
                case 129: target_id = 135; break;
                case 130: target_id = 133; break;
                case 138: target_id = 110; break;
                case 380: target_id = 784; break;
                case 917496: target_id = 769; break;
                case 359: case 361: case 363: case 365: case 368: case 371: case 374: case 377: case 384:
                case 385: case 386: case 388: case 389: case 129514: case 129517: case 129520: case 129526:
                    target_id = 765;
                    break;
                case 1436: case 1437: case 1439: case 1440: case 1441: case 1442: case 1443: case 1444:
                case 129508: case 23008660:
                    target_id = count < FEW_NAMES ? 1435 : 1438;
                    break;
                default: break;
            }
            if (NATION* target = target_id ? find_nation_by_id(target_id) : nullptr; target && target->name_counts[k] > count)
                take(target);
            if (count < FEW_NAMES && (count <= 1 || scaled(draws, static_cast<uint32_t>(count)) == 0)) {
                NATION* candidate = nullptr;
                int32_t candidate_count = 0;
                for (size_t language = 0; language < nation->languages.size() && language < 3; ++language) {
                    const LANGUAGE* spoken = nation->languages[language].language;
                    candidate = spoken ? dynamic_cast<NATION*>(spoken->nation.get()) : nullptr;
                    if (!candidate) break;
                    candidate_count = candidate->name_counts[k];
                    if (candidate_count >= FEW_NAMES) break;
                }
                if (candidate && candidate_count > count) take(candidate);
            }
        }
    }

    if (!region_mode && count >= 11) {
        PERSON_NAME* best = nullptr;
        int accepted = 0;
        for (int attempt = 0; attempt < 100 && accepted < 4; ++attempt) {
            PERSON_NAME* name = list[static_cast<size_t>(start + static_cast<int32_t>(scaled(draws, static_cast<uint32_t>(count))))];
            if (!name || !passes_name_checks(*name, nation, kind) || (kind == 0 && is_abbreviated_name(*name))) continue;
            ++accepted;
            if (!best || name->frequency > best->frequency) best = name;
        }
        if (best) return best;
    }
    if (!region_mode) return fall_back_draw();

    bool region_range = false;
    if (!(count > FEW_NAMES && weight > LOW_WEIGHT) && nation->region) {
        if (auto* region = dynamic_cast<REGION*>(nation->region)) {
            start = region->name_starts[k];
            count = region->name_counts[k];
            weight = region_name_weight(*region, kind);
            local_region = nullptr;
            region_range = true;
        }
    }

    // Filters: the local region and the ethnicity, dropped when too few names match.
    bool filter_region = local_region != nullptr;
    bool filter_ethnicity = ethnicity != -1;
    int64_t pick_total = weight;
    int64_t cap = INT64_MAX;
    const auto matches = [&](const PERSON_NAME& name) {
        return (!filter_region || name_local_region(name) == local_region) &&
               (!filter_ethnicity || name.name_group == -1 || name.name_group == ethnicity);
    };
    if (filter_region || filter_ethnicity) {
        int64_t special = 0;
        int64_t matched_weight = 0;
        int32_t matched = 0;
        for (int32_t position = start; start >= 0 && position < start + count && position < list_size; ++position) {
            PERSON_NAME* name = list[static_cast<size_t>(position)];
            if (!name || (name->flags & NAME_RESERVED) || !passes_name_checks(*name, nation, kind)) continue;
            if (is_special_local_region(name_local_region(*name))) special += name->frequency;
            if (matches(*name)) {
                ++matched;
                matched_weight += name->frequency;
            }
        }
        if (matched_weight < LOW_WEIGHT || matched < FEW_NAMES) {
            filter_region = false;
            filter_ethnicity = false;
            pick_total = weight - special;
        } else {
            pick_total = std::min(weight, matched_weight);
            if (filter_region) {
                cap = std::max<int64_t>(1, static_cast<int64_t>(static_cast<float>(pick_total) / matched * 1.05f));
                int64_t capped = 0;
                for (int32_t position = start; position < start + count && position < list_size; ++position) {
                    const PERSON_NAME* name = list[static_cast<size_t>(position)];
                    if (name && matches(*name) && !(name->flags & NAME_RESERVED))
                        capped += std::min<int64_t>(name->frequency, cap);
                }
                pick_total = capped;
            }
        }
    }
    const bool region_in_force = filter_region;
    if (start >= 0 && count >= 26 && weight >= 31 && pick_total > 0) {
        int64_t target = static_cast<int64_t>((uint64_t{draws.next()} * static_cast<uint64_t>(pick_total)) >> 32);
        for (int32_t position = start; position < start + count && position < list_size; ++position) {
            PERSON_NAME* name = list[static_cast<size_t>(position)];
            if (!name || (name->flags & NAME_RESERVED)) continue;
            const NATION* of = get_nation_by_index(name->nation_position);
            if (region_range && is_excluded_pair(requested_id, id_of(of))) continue;
            if (!matches(*name)) continue;
            if (!filter_region && is_special_local_region(name_local_region(*name))) continue;
            const int64_t w = std::min<int64_t>(name->frequency, cap);
            if (target < w && !is_abbreviated_name(*name) && passes_name_checks(*name, nation, kind)) return name;
            target -= w;
        }
    }
    if (depth == 0 && region_in_force)
        return pick_person_name(nation, nullptr, -1, kind, 1, random, depth + 1);
    if (depth >= PICK_DEPTH_LIMIT) return fall_back_draw();

    // Fall back through the nation's first language.
    const LANGUAGE* first_language = nation->languages.empty() ? nullptr : nation->languages.front().language;
    if (!first_language) return whole_list_draw();
    NATION* candidate = dynamic_cast<NATION*>(first_language->nation.get());
    if (!candidate || candidate->name_counts[k] < static_cast<int32_t>(15 + scaled(draws, 20))) {
        const DATABASE_TABLE<NATION>* nations = nation_table();
        candidate = nullptr;
        const uint32_t records = nations ? static_cast<uint32_t>(nations->get_count()) : 0;
        for (int attempt = 0; attempt < 40 && records > 0; ++attempt) {
            NATION* drawn = nations->get_typed_record(static_cast<int32_t>(scaled(draws, records)));
            if (!drawn) continue;  // an empty slot is no nation
            candidate = drawn;
            const LANGUAGE* language = drawn->languages.empty() ? nullptr : drawn->languages.front().language;
            if (language == first_language && drawn->name_counts[k] > 5) break;
        }
    }
    if (!candidate || candidate->name_counts[k] < 5) return whole_list_draw();
    if (candidate == nation) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            PERSON_NAME* name = list[static_cast<size_t>(start + static_cast<int32_t>(scaled(draws, static_cast<uint32_t>(std::max(count, 1)))))];
            if (name && name->frequency > 1 && !(name->flags & (NAME_RESERVED | NAME_BARRED)) &&
                !is_name_language_barred(*name))
                return name;
        }
        return count > 0 ? list[static_cast<size_t>(start + static_cast<int32_t>(scaled(draws, static_cast<uint32_t>(count))))]
                         : nullptr;
    }
    return pick_person_name(candidate, nullptr, -1, kind, 1, random, depth + 1);
}

bool DATABASE::pick_name_pair(PERSON_NAME*& first, PERSON_NAME*& second, NATION* nation,
                              const DATABASE_RECORD* second_local_region, int8_t ethnicity, uint32_t flags,
                              bool reserved_first_names, RNG* random, NATION* second_nation, PERSON_NAME* given_second,
                              const DATABASE_RECORD* first_local_region) {
    first = nullptr;
    second = nullptr;
    if (nation && nation->unique_id == 364)
        if (NATION* replaced = find_nation_by_id(765)) nation = replaced;
    const auto belongs_to = [](const DATABASE_RECORD* local, const NATION* owner) {
        const auto* region = dynamic_cast<const LOCAL_REGION*>(local);
        return region && owner && region->nation.get() == owner;
    };
    for (int round = 0; round < PAIR_ROUND_LIMIT; ++round) {
        NATION* second_name_nation = nation;
        if (second_nation) {
            const int32_t a = id_of(nation);
            const int32_t b = id_of(second_nation);
            if ((a == 775 && b == 1662) || (a == 1662 && b == 775)) {
                second_local_region = nullptr;
            } else {
                second_name_nation = second_nation;
                if (second_local_region && !belongs_to(second_local_region, second_nation)) second_local_region = nullptr;
            }
        }
        second = round < 100 && given_second
                     ? given_second
                     : pick_person_name(second_name_nation, second_local_region, ethnicity, 1, flags, random, 0);
        const int8_t second_ethnicity = second ? second->name_group : int8_t{-1};
        const DATABASE_RECORD* first_region = second_local_region;
        if (first_local_region) {
            if (belongs_to(first_local_region, nation)) {
                first_region = first_local_region;
            } else {
                first_local_region = nullptr;
                first_region = nullptr;
            }
        }
        first = reserved_first_names ? pick_first_name(nation, 0, random)
                                     : pick_person_name(nation, first_region, second_ethnicity, 0, flags, random, 0);
        if (!is_blocked_name_pair(first, second)) return first && second;
    }
    return false;
}

}  // namespace db

// ---- generated common names

namespace db {

namespace {

int32_t spaces_in(const PERSON_NAME* name) {
    if (!name) return 0;
    const std::string_view text = name->text.view();
    return static_cast<int32_t>(std::count(text.begin(), text.end(), ' '));
}

int32_t characters_in(const PERSON_NAME* name) {
    if (!name) return 0;
    int32_t characters = 0;
    for (const char c : name->text.view())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    return characters;
}

bool texts_equal(std::string_view a, std::string_view b) {
    const std::string left(a);
    const std::string right(b);
    return vhcore::compare_utf8(left.c_str(), right.c_str()) == 0;
}

}  // namespace

void DATABASE::generate_common_name(PERSON_DESCRIPTION& person, RNG* random, const PERSON_NAME* given,
                                    bool any_nation) {
    RNG& draws = generator(random);
    const auto chance = [&](uint32_t n) { return scaled(draws, n) == 0; };
    person.common_name = nullptr;
    const int32_t nation_id = id_of(person.nation);
    const int32_t second_id = id_of(person.second_nation);
    const auto* birth = dynamic_cast<const LOCAL_REGION*>(person.birth_local_region);
    if (birth && birth->nation.get() != person.nation && birth->nation.get() != person.second_nation) birth = nullptr;
    PERSON_NAME* first = person.first_name;
    PERSON_NAME* second = person.second_name;
    const auto nation_of_name = [](const PERSON_NAME* name) -> const NATION* {
        return name ? get_nation_by_index(name->nation_position) : nullptr;
    };
    const auto is_of = [&](const PERSON_NAME* name, int32_t id) {
        const NATION* of = nation_of_name(name);
        return of && of->unique_id == id;
    };
    const auto set_answer = [&](PERSON_NAME* name, uint8_t kind) {
        // The given entry is never the answer.
        if (name == given) return;
        person.common_name = name;
        person.common_name_kind = kind;
    };

    // Composed names: the second name, then the first.
    if ((nation_id == 129 || nation_id == 135) && first && second) {
        const std::string text = std::string(second->text.view()) + " " + std::string(first->text.view());
        PERSON_NAME_LIST& commons = person_name_lists[2];
        PERSON_NAME* composed = allocate_record<PERSON_NAME>();
        composed->text = vhcore::STRING(text.c_str());
        composed->nation_position = person.nation ? person.nation->table_index : -1;
        composed->local_region_position = birth ? birth->table_index : -1;
        composed->name_group = first->name_group;
        composed->flags = 0;
        composed->frequency = 1;
        composed->position = static_cast<int32_t>(commons.entries.size());
        commons.entries.push_back(composed);
        ++commons.count;
        set_answer(composed, 1);
        return;
    }

    // The special cases are checked one after another.
    bool special = false, rare = false, first_only = false, second_only = false, shared = false, prefer_first = false,
         first_switch = false;
    if (nation_id == 1651 && (!person.second_nation || second_id == 788) && is_of(first, 1651) &&
        is_of(second, 1651)) {
        special = true;
        rare = chance(100);
    }
    if (nation_id == 1651 && person.second_nation && is_of(first, 1651)) {
        special = first_only = first_switch = true;
        rare = chance(200) || rare;
    }
    if (second_id == 1651 && nation_id != 1651) {
        const NATION* first_nation = nation_of_name(first);
        const NATION* second_nation = nation_of_name(second);
        if (first_nation && second_nation && first_nation->unique_id != 1651 && second_nation->unique_id != 1651)
            return;
        if (is_of(first, 1651) && !is_of(second, 1651)) first_only = true;
        if (!is_of(first, 1651) && is_of(second, 1651)) second_only = true;
        special = true;
        rare = chance(200) || rare;
    }
    if (nation_id == 796 && is_of(first, 796) && is_of(second, 796)) {
        shared = true;
        if (scaled(draws, 10) < 3) prefer_first = special = true;
    }
    if (nation_id == 1652 && second_id == 1651) return;

    const bool gated_second = is_of(second, 759) || is_of(second, 776) || is_of(second, 781) || is_of(second, 802) ||
                              is_of(second, 62002127) || (is_of(second, 796) && scaled(draws, 5) != 0);
    if (gated_second && !special) return;
    if (given && chance(50)) rare = true;

    int32_t words = 1;
    int32_t first_spaces = 2;
    int32_t second_spaces = 1;
    bool exclusive = false;
    if (!first || !second) {
        if (prefer_first) return;
    } else {
        first_spaces = spaces_in(first);
        second_spaces = spaces_in(second);
        words = first_spaces + second_spaces + 1;
        const int32_t characters = characters_in(first) + characters_in(second);
        if (first_only && first_spaces >= 2) rare = true;
        exclusive = special;
        if (words == 1 || (words == 2 && chance(5))) {
            if (!special || (characters < 21 && scaled(draws, 200) != 0)) {
                if (!first_switch && !prefer_first && !chance(700)) return;
            }
        }
        if (prefer_first) {
            if (first_spaces <= 1 && first != given) set_answer(first, 2);
            return;
        }
    }

    const bool many_first_words = first_spaces >= 2;
    const bool plain = (!shared || second_spaces == 0) && !exclusive;
    if (!many_first_words && !rare && !plain) {
        const bool search = first_spaces == 1 ? chance(100) : chance(2);
        if (!search) {
            set_answer(first, 2);
            return;
        }
    }
    if (first_only && second_only) {
        const uint32_t p = scaled(draws, 100);
        first_only = p < 40;
        second_only = p >= 40 && p <= 98;
        if (p == 99) rare = true;
    }

    // Candidates from the links of the person's names.
    std::vector<PERSON_NAME*> candidates;
    int64_t total_weight = 0;
    int32_t tied_to_birth = 0;
    int32_t without_region = 0;
    const auto name_passes = [&](const PERSON_NAME* name) {
        if (any_nation) return true;
        const NATION* of = nation_of_name(name);
        if (!of) return !person.nation || !person.second_nation;
        return of == person.nation || of == person.second_nation;
    };
    const auto collect = [&](std::string_view text) {
        for (COMMON_NAME_LINK* link : common_name_links.entries) {
            const PERSON_NAME* named = link ? link->name.get() : nullptr;
            if (!named || !texts_equal(named->text.view(), text)) continue;
            PERSON_NAME* common = link->common_name.get();
            if (!common) continue;
            if (static_cast<int8_t>(link->weight) <= 4) link->weight = 5;
            if (common->frequency < 2 || common == given) continue;
            if (!name_passes(common)) continue;
            if (!nation_of_name(common) && !name_passes(named)) continue;
            if (candidates.size() >= 5 && scaled(draws, 50) >= link->weight) continue;
            candidates.push_back(common);
            total_weight += common->frequency;
            const DATABASE_RECORD* tied = name_local_region(*common);
            if (birth && tied == birth) ++tied_to_birth;
            if (!tied) ++without_region;
        }
    };
    if (first && !second_only) collect(first->text.view());
    if (second && !first_only) collect(second->text.view());
    if (words > 1 && first && second) {
        const std::string_view first_text = first->text.view();
        const size_t first_space = first_text.find(' ');
        if (first_spaces >= 2 && first_space != 0 && first_space != std::string_view::npos && !second_only)
            collect(first_text.substr(0, first_space));
        const std::string_view second_text = second->text.view();
        const size_t last_space = second_text.rfind(' ');
        if (last_space != std::string_view::npos && last_space != 0 && !first_only)
            collect(second_text.substr(last_space + 1));
    }

    if (!(rare || many_first_words || !candidates.empty() || plain || first == given || chance(6))) {
        set_answer(first, 2);
        return;
    }
    const auto of_person_nation = [&](const PERSON_NAME* name) {
        const NATION* of = nation_of_name(name);
        return of && of == person.nation;
    };
    if (rare || (!plain && tied_to_birth == 0 && without_region == 0)) {
        COMMON_NAME_LINK* best = nullptr;
        int64_t best_score = -1;
        for (COMMON_NAME_LINK* link : common_name_links.entries) {
            if (!link || link->name.get()) continue;
            PERSON_NAME* common = link->common_name.get();
            if (!common || common == given || !of_person_nation(common)) continue;
            const DATABASE_RECORD* tied = name_local_region(*common);
            if (birth && tied && tied != birth) continue;
            if (link->weight == 0 || link->weight > 100) link->weight = 5;
            const int64_t score = chance(125) ? 600 + scaled(draws, 100) : scaled(draws, link->weight + 300u);
            if (score >= best_score) {
                best_score = score;
                best = link;
            }
        }
        if (best) {
            set_answer(best->common_name.get(), 1);
            return;
        }
    }
    if (!candidates.empty()) {
        int64_t target = static_cast<int64_t>((uint64_t{draws.next()} * static_cast<uint64_t>(total_weight)) >> 32);
        PERSON_NAME* remembered = nullptr;
        for (PERSON_NAME* candidate : candidates) {
            target -= candidate->frequency;
            const DATABASE_RECORD* tied = name_local_region(*candidate);
            if (birth && tied && tied != birth) continue;
            if (target >= 0) {
                remembered = candidate;
                continue;
            }
            set_answer(candidate, 1);
            return;
        }
        set_answer(remembered ? remembered : candidates.back(), 1);
        return;
    }
    if (plain) return;
    if (second_spaces > 0 && first_spaces < 2) {
        set_answer(first, 2);
    } else if (first_spaces >= 2 && second_spaces == 0 && !first_only) {
        set_answer(second, 3);
    } else if (first_spaces < 2 && second_spaces == 0) {
        if (chance(2) || first_only) {
            set_answer(first, 2);
        } else {
            set_answer(second, 3);
        }
    } else {
        COMMON_NAME_LINK* chosen = nullptr;
        bool chosen_free = false;
        for (COMMON_NAME_LINK* link : common_name_links.entries) {
            PERSON_NAME* common = link ? link->common_name.get() : nullptr;
            if (!common || !of_person_nation(common) || common == given) continue;
            const bool free_link = !link->name.get();
            if (free_link) {
                if (!chosen_free || chance(10)) chosen = link;
                chosen_free = true;
            } else if (!chosen_free && (!chosen || chance(5))) {
                chosen = link;
            }
        }
        if (chosen) set_answer(chosen->common_name.get(), 1);
    }
}

PERSON_NAME* DATABASE::give_generated_common_name(PERSON& person, RNG* random, const PERSON_NAME* given) {
    PERSON_DESCRIPTION description;
    description.nation = dynamic_cast<NATION*>(person.nation.get());
    description.second_nation = dynamic_cast<NATION*>(person.second_nation.get());
    if (const ACTUAL_PERSON_BASE* base = person.as_actual_person_base())
        if (const auto* city = dynamic_cast<const CITY*>(base->birth_place))
            description.birth_local_region = city->local_region.get();
    description.first_name = person.first_name;
    description.second_name = person.second_name;
    description.common_name = person.common_name;
    generate_common_name(description, random, given, false);
    if (description.common_name == given) description.common_name = nullptr;
    person.set_generated_common_name(description.common_name,
                                     description.common_name ? description.common_name_kind : uint8_t{0});
    return description.common_name;
}

}  // namespace db
