#include "database/records/relationships.h"

#include <algorithm>
#include <cstdlib>

#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {

namespace {

constexpr uint8_t KIND_KEPT_M = 'm';
constexpr uint8_t KIND_KEPT_BAR = '|';
// Above this many entries an opinion that has no entry yet first makes room.
constexpr size_t OPINION_CROWDED = 100;
constexpr int OPINION_MAKE_ROOM = 10;
constexpr int32_t MAX_OPINION = 100;

bool is_removed(const DATABASE_RECORD* record) { return record && record->table_index < 0; }

// The first entry of a kind about the person (by unique id).
int32_t find_opinion(const RELATIONSHIP_LIST& list, const PERSON& person, uint8_t kind) {
    for (size_t i = 0; i < list.size(); ++i) {
        const RELATIONSHIP& entry = list[i];
        if (entry.target_type() == RELATIONSHIP::TARGET_PERSON && entry.kind() == kind && entry.record &&
            entry.record->unique_id == person.unique_id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Likes and dislikes for different reasons meet as reason 5.
uint8_t converted_reason(uint8_t held, uint8_t given) {
    if ((held == 1 && given == 2) || (held == 2 && given == 1)) return 5;
    return given;
}

RELATIONSHIP opinion_entry(PERSON* person, uint8_t reason, int32_t level, uint8_t info, uint8_t flag_byte) {
    RELATIONSHIP entry;
    entry.record = person;
    entry.value = -1;
    entry.set_reason(reason);
    entry.set_target_type(RELATIONSHIP::TARGET_PERSON);
    entry.set_kind(RELATIONSHIP::KIND_FAVOURED_PERSON);
    entry.set_level(level);
    entry.set_info(info);
    entry.set_flag_byte(flag_byte);
    entry.data[7] = 0xFF;
    return entry;
}

bool has_first_team(const DATABASE_RECORD* record) {
    const auto* container = dynamic_cast<const TEAM_CONTAINER*>(record);
    return container && container->get_first_team() != nullptr;
}

}  // namespace

int8_t relationship_target_type(const DATABASE_RECORD* target, bool game_mode) {
    if (!target) return RELATIONSHIP::TARGET_NONE;
    switch (target->get_record_type()) {
        case RECORD_TYPE_TEAM: return game_mode ? RELATIONSHIP::TARGET_TEAM : RELATIONSHIP::TARGET_NONE;
        case RECORD_TYPE_CLUB: return RELATIONSHIP::TARGET_CLUB;
        case RECORD_TYPE_PERSON: return RELATIONSHIP::TARGET_PERSON;
        case RECORD_TYPE_NATION: return RELATIONSHIP::TARGET_NATION;
        case RECORD_TYPE_STADIUM: return RELATIONSHIP::TARGET_STADIUM;
        case RECORD_TYPE_COMP: return RELATIONSHIP::TARGET_COMP;
        default: return RELATIONSHIP::TARGET_NONE;
    }
}

void add_relationship(RELATIONSHIP_LIST& list, uint8_t kind, int8_t level, DATABASE_RECORD* target, bool game_mode) {
    if (list.size() >= RELATIONSHIP_LIST_LIMIT) return;
    RELATIONSHIP entry;
    entry.record = target;
    entry.data = {0, 0, 0, kind, static_cast<uint8_t>(level), 0xFF, 0, 0xFF};
    entry.set_target_type(relationship_target_type(target, game_mode));
    list.push_back(entry);
}

RELATIONSHIP* append_relationship_entry(RELATIONSHIP_LIST& list, const RELATIONSHIP& entry, bool force) {
    const int8_t type = entry.target_type();
    const bool acceptable = type == 0 || type == 51 || type == 54 || entry.record || force;
    if (!acceptable || list.size() >= RELATIONSHIP_LIST_LIMIT) return nullptr;
    list.push_back(entry);
    return &list.back();
}

void remove_relationship_entry(RELATIONSHIP_LIST& list, size_t index) {
    if (index >= list.size()) return;
    if (index + 1 != list.size()) list[index] = list.back();
    list.pop_back();
}

int8_t get_rivalry_level(const RELATIONSHIP_LIST& list, const DATABASE_RECORD* target) {
    for (const RELATIONSHIP& entry : list) {
        if (entry.kind() != RELATIONSHIP::KIND_RIVAL && entry.kind() != RELATIONSHIP::KIND_NATIONAL_RIVAL) continue;
        const int8_t type = entry.target_type();
        const bool container = type == RELATIONSHIP::TARGET_CLUB || type == RELATIONSHIP::TARGET_NATION;
        if (container ? entry.record == target : target == nullptr) return entry.signed_level();
    }
    return 0;
}

bool is_permanent_favourite(const RELATIONSHIP_LIST& list, const PERSON* person, uint8_t* reason) {
    for (const RELATIONSHIP& entry : list) {
        if (entry.kind() == RELATIONSHIP::KIND_FAVOURED_PERSON && person && entry.record == person &&
            entry.signed_level() > 0 && entry.is_permanent()) {
            if (reason) *reason = entry.reason();
            return true;
        }
    }
    if (reason) *reason = 1;
    return false;
}

void adjust_opinion_of_person(RELATIONSHIP_LIST& list, PERSON* person, uint8_t reason, int8_t amount, uint8_t info,
                              uint8_t flag_byte) {
    if (!person || person->is_virtual_player()) return;
    const int32_t favoured = find_opinion(list, *person, RELATIONSHIP::KIND_FAVOURED_PERSON);
    const int32_t disliked = find_opinion(list, *person, RELATIONSHIP::KIND_DISLIKED_PERSON);
    int32_t change = amount;

    if (favoured < 0 && disliked >= 0) {
        RELATIONSHIP& dislike = list[static_cast<size_t>(disliked)];
        const uint8_t new_reason = converted_reason(dislike.reason(), reason);
        if (dislike.is_permanent()) change /= 5;
        // In int: a worse opinion of a strong dislike must not wrap.
        const int32_t level = std::min(dislike.signed_level() - change, MAX_OPINION);
        if (level > 0) {
            dislike.set_level(level);
            return;
        }
        if (level < 0) append_relationship_entry(list, opinion_entry(person, new_reason, -level, info, 0), false);
        // The entry may have moved when the list grew.
        remove_relationship_entry(list, static_cast<size_t>(disliked));
        return;
    }

    if (favoured >= 0) {
        RELATIONSHIP& like = list[static_cast<size_t>(favoured)];
        const uint8_t new_reason = converted_reason(like.reason(), reason);
        if (like.is_permanent()) {
            if (change > 19 && like.signed_level() > 49) {
                like.set_reason(new_reason);
                change /= 5;
            }
        } else if (like.signed_level() < change) {
            like.set_reason(new_reason);
        }
        const int32_t level = std::min(like.signed_level() + change, MAX_OPINION);
        like.set_level(level);
        if (disliked < 0) return;
        const int32_t against = list[static_cast<size_t>(disliked)].signed_level();
        if (level == against) {
            // Remove the later one first so the earlier index stays valid.
            remove_relationship_entry(list, static_cast<size_t>(std::max(favoured, disliked)));
            remove_relationship_entry(list, static_cast<size_t>(std::min(favoured, disliked)));
        } else if (level > against) {
            like.set_level(level - against);
            remove_relationship_entry(list, static_cast<size_t>(disliked));
        } else {
            list[static_cast<size_t>(disliked)].set_level(against - level);
            remove_relationship_entry(list, static_cast<size_t>(favoured));
        }
        return;
    }

    if (list.size() > OPINION_CROWDED) {
        int removed = 0;
        for (size_t i = 0; i < list.size() && removed < OPINION_MAKE_ROOM;) {
            const RELATIONSHIP& entry = list[i];
            const bool opinion = entry.kind() == RELATIONSHIP::KIND_FAVOURED_PERSON ||
                                 entry.kind() == RELATIONSHIP::KIND_DISLIKED_PERSON;
            if (opinion && !entry.is_permanent()) {
                remove_relationship_entry(list, i);
                ++removed;
            } else {
                ++i;
            }
        }
        if (list.size() > OPINION_CROWDED) return;
    }
    if (list.size() >= RELATIONSHIP_LIST_LIMIT || change == 0) return;
    // A first opinion that is bad is a dislike, never a liking below 0.
    RELATIONSHIP entry = opinion_entry(person, reason, std::min(std::abs(change), MAX_OPINION), info, flag_byte);
    if (change < 0) entry.set_kind(RELATIONSHIP::KIND_DISLIKED_PERSON);
    list.push_back(entry);
}

void prune_removed_relationship_targets(RELATIONSHIP_LIST& list) {
    for (size_t i = list.size(); i-- > 0;) {
        const RELATIONSHIP& entry = list[i];
        if (entry.target_type() == RELATIONSHIP::TARGET_CLUB && entry.kind() != KIND_KEPT_M &&
            entry.kind() != KIND_KEPT_BAR && is_removed(entry.record))
            remove_relationship_entry(list, i);
        if (i < list.size() && list[i].target_type() == RELATIONSHIP::TARGET_TEAM && is_removed(list[i].record))
            remove_relationship_entry(list, i);
    }
}

size_t collect_rivals(const RELATIONSHIP_LIST& list, bool of_nation, std::vector<const RELATIONSHIP*>& out,
                      int8_t min_level, bool high_band) {
    out.reserve(out.size() + 5);
    const size_t first = out.size();
    for (const RELATIONSHIP& entry : list) {
        if (of_nation) {
            if (entry.kind() != RELATIONSHIP::KIND_NATIONAL_RIVAL || !has_first_team(entry.record)) continue;
        } else {
            if (entry.kind() != RELATIONSHIP::KIND_RIVAL || entry.target_type() != RELATIONSHIP::TARGET_CLUB) continue;
            const auto* club = dynamic_cast<const CLUB*>(entry.record);
            if (!club || !club->get_first_team() || !club->nation) continue;
        }
        const int32_t level = entry.signed_level();
        const bool wanted = min_level >= 0 ? level >= min_level : (high_band ? level >= 85 : level >= 50 && level <= 84);
        if (wanted) out.push_back(&entry);
    }
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const RELATIONSHIP* a, const RELATIONSHIP* b) {
                         if (a->signed_level() != b->signed_level()) return a->signed_level() > b->signed_level();
                         return a->reason() < b->reason();
                     });
    return out.size() - first;
}

}  // namespace db
