#pragma once
// The match side's text layer: the hooks and the database helper installed
// at start-up, and the operations that bind a competition, team, stage-name,
// formation-mentality or person text into a message, each first offered to
// its hook.
#include <cstdint>

#include "database/match_shared/entity_handles.h"
#include "generic/core/string.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {
class TRANSLATION;
}

namespace vhmatchshared {

class I_DATABASE_HELPERS;
class MATCH_STATS;
class MATCH_PLAYER_STATS;
class MATCH_TEAM_STATS;
class FIXTURE;

using vhtranslation::EMBEDDED_DATA_FLAGS;

// Optional hooks, all null by default, in the order of the match side's hook
// table (the unused entries are kept so the table keeps its shape).
struct MATCH_HOOKS {
    MATCH_STATS* (*make_match_stats)() = nullptr;
    MATCH_PLAYER_STATS* (*make_player_stats)() = nullptr;
    MATCH_TEAM_STATS* (*make_team_stats)() = nullptr;
    FIXTURE* (*make_fixture)() = nullptr;
    void* unused_4 = nullptr;
    void* unused_5 = nullptr;
    void (*competition_name_argument)(vhtranslation::TRANSLATION& translation, uint32_t number, COMP_HANDLE comp,
                                      EMBEDDED_DATA_FLAGS flags) = nullptr;
    void (*team_name_argument)(vhtranslation::TRANSLATION& translation, uint32_t number, TEAM_HANDLE team,
                               EMBEDDED_DATA_FLAGS flags) = nullptr;
    void* unused_8 = nullptr;
    void (*stage_name_argument)(vhtranslation::TRANSLATION& translation, uint32_t number,
                                STAGE_NAME_HANDLE stage_name, EMBEDDED_DATA_FLAGS flags) = nullptr;
    void* unused_10 = nullptr;
    void* unused_11 = nullptr;
    void (*person_text)(vhcore::STRING& out, PERSON_HANDLE person, EMBEDDED_DATA_FLAGS flags,
                        const char* name_format) = nullptr;
    void (*formation_mentality_argument)(vhtranslation::TRANSLATION& translation, uint32_t number, uint32_t mentality,
                                         EMBEDDED_DATA_FLAGS flags) = nullptr;
};

using MATCH_DATABASE_HELPER_FACTORY = I_DATABASE_HELPERS* (*)();

// Copies the hooks and installs the helper the factory makes, or a plain
// MATCH_DATABASE_HELPER without one (a helper installed before is deleted).
// Called once at start-up, before any match text is built.
void install_match_hooks(const MATCH_HOOKS& hooks, MATCH_DATABASE_HELPER_FACTORY factory);
const MATCH_HOOKS& get_match_hooks();

// Wraps the text in a string translatable bound to the placeholder.
void bind_string_argument(vhtranslation::TRANSLATION& translation, uint32_t number, const vhcore::STRING& text);

// The text of a formation mentality 1 to 7; empty for any other.
vhcore::STRING get_formation_mentality_text(uint32_t mentality);

// Bind the name of the entity (the installed helper's name of it) under the
// placeholder, with the embedded-data type "comp", "team", "stage_name" or
// "formation_mentality".
void bind_competition_name_argument(vhtranslation::TRANSLATION& translation, uint32_t number, COMP_HANDLE comp,
                                    EMBEDDED_DATA_FLAGS flags);
void bind_team_name_argument(vhtranslation::TRANSLATION& translation, uint32_t number, TEAM_HANDLE team,
                             EMBEDDED_DATA_FLAGS flags);
void bind_stage_name_argument(vhtranslation::TRANSLATION& translation, uint32_t number, STAGE_NAME_HANDLE stage_name,
                              EMBEDDED_DATA_FLAGS flags);
void bind_formation_mentality_argument(vhtranslation::TRANSLATION& translation, uint32_t number, uint32_t mentality,
                                       EMBEDDED_DATA_FLAGS flags);
// "[%person#1]" rendered with the person's display name in the format.
void make_person_text(vhcore::STRING& out, PERSON_HANDLE person, EMBEDDED_DATA_FLAGS flags, const char* name_format);

}  // namespace vhmatchshared
