#include "database/match_shared/team_talks.h"

#include <algorithm>

namespace vhmatchshared {

VHMATCHSHARED_POOLED_DEFINITIONS(PLAYER_TEAM_TALK_ENTRY, "PLAYER_TEAM_TALK_ENTRY", 2048)
VHMATCHSHARED_POOLED_DEFINITIONS(TEAM_TALK_CONTEXTS, "TEAM_TALK", 256)

TEAM_TALK_CONTEXTS::TEAM_TALK_CONTEXTS(const TEAM_TALK_CONTEXTS& other)
    : context_first(other.context_first),
      context_second(other.context_second),
      context_value(other.context_value),
      context_flag(other.context_flag),
      groups(other.groups),
      kind(other.kind),
      talk_time(other.talk_time),
      value_a(other.value_a),
      value_b(other.value_b),
      legacy_code(other.legacy_code),
      code(other.code),
      flag(other.flag),
      version(other.version) {
    std::copy(std::begin(other.ids_a), std::end(other.ids_a), ids_a);
    std::copy(std::begin(other.ids_b), std::end(other.ids_b), ids_b);
    entries.reserve(other.entries.size());
    for (const PLAYER_TEAM_TALK_ENTRY* entry : other.entries)
        entries.push_back(entry ? new PLAYER_TEAM_TALK_ENTRY(*entry) : nullptr);
}

TEAM_TALK_CONTEXTS::~TEAM_TALK_CONTEXTS() {
    for (PLAYER_TEAM_TALK_ENTRY* entry : entries) free_player_team_talk_entry(entry);
}

void free_team_talk(TEAM_TALK_CONTEXTS* talk) { delete talk; }

void free_player_team_talk_entry(PLAYER_TEAM_TALK_ENTRY* entry) { delete entry; }

void destroy_team_talks(TEAM_TALK_LIST& list) {
    for (TEAM_TALK_CONTEXTS* talk : list) free_team_talk(talk);
    list.clear();
}

void copy_team_talks(TEAM_TALK_LIST& target, const TEAM_TALK_LIST& source, size_t count) {
    destroy_team_talks(target);
    const size_t n = std::min(count, source.size());
    for (size_t i = 0; i < n; ++i) {
        if (source[i]) target.push_back(new TEAM_TALK_CONTEXTS(*source[i]));
    }
}

}  // namespace vhmatchshared
