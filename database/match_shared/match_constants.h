#pragma once
// The constants the match units share with the rest of the match side: the
// log channels of the match components, the extensions and folder names of
// match files, a few symbols and texts, and the debug match-scenario
// options. The tactic loader and the tactic file reader read ".tac",
// ".stra", "tactics" and "match_folder"; nothing in the editor reads the
// others yet.
#include "generic/core/string.h"
#include "generic/logging/log_manager.h"
#include "generic/object/symbol.h"

namespace vhmatchshared {

// Children of "_root_"; all but the critical, information-error and team
// selector channels write nothing until the log settings enable them.
extern vhcore::LOG_CHANNEL_DEFINITION physics_ball_log_channel;             // "PHYSICS_BALL_CHANNEL"
extern vhcore::LOG_CHANNEL_DEFINITION match_critical_error_log_channel;     // "MATCH_CRITICAL_ERROR_LOG", call stacks
extern vhcore::LOG_CHANNEL_DEFINITION match_information_errors_log_channel; // "match_information_errors"
extern vhcore::LOG_CHANNEL_DEFINITION match_information_debug_log_channel;  // "MATCH_INFORMATION_DEBUG"
extern vhcore::LOG_CHANNEL_DEFINITION match_manager_do_sub_log_channel;     // "MATCH_MANAGER_DO_SUB_CHANNEL"
extern vhcore::LOG_CHANNEL_DEFINITION subs_used_log_channel;                // "SUBS_USED_CHANNEL"
extern vhcore::LOG_CHANNEL_DEFINITION highlight_frames_handheld_log_channel;
// "HIGHLIGHT_FRAMES_HANDHELD_GENERATION_CHANNEL"
extern vhcore::LOG_CHANNEL_DEFINITION manager_on_the_touchline_log_channel;  // "MANAGER_ON_THE_TOUCHLINE_CHANNEL"
extern vhcore::LOG_CHANNEL_DEFINITION match_team_selector_file_log_channel;  // "MATCH_TEAM_SELECTOR_FILE_CHANNEL"

struct MATCH_FILE_NAMES {
    vhcore::SYMBOL match_extension;        // ".pkm"
    vhcore::SYMBOL recording_extension;    // ".rec"
    vhcore::STRING tactics_folder;         // "tactics", below the match folder
    vhcore::STRING matches_folder;         // "matches"
    vhcore::STRING highlight_folder;       // "highlight"
    vhcore::STRING automatic_folder;       // "automatic"
    vhcore::STRING second_automatic_folder;  // "automatic"
    vhcore::SYMBOL apm_extension;          // ".apm"
    vhcore::SYMBOL scm_extension;          // ".scm"
    vhcore::SYMBOL tsm_extension;          // ".tsm"
    vhcore::SYMBOL hif_extension;          // ".hif"
    vhcore::SYMBOL strategy_extension;     // ".stra"
    vhcore::SYMBOL tactic_extension;       // ".tac"
    // The file manager's location of the match data folder.
    vhcore::SYMBOL match_folder;           // "match_folder"
    vhcore::STRING one_letter;             // "one_letter"
    vhcore::STRING two_letter;             // "two_letter"
    vhcore::SYMBOL colour;                 // "colour", 'colr'
    vhcore::SYMBOL plus_one;               // "plus_one", 'PlOe'
    vhcore::SYMBOL temperature;            // "temperature"
};
// Built on first use; the start-up of the match side builds it before any
// other thread runs.
const MATCH_FILE_NAMES& match_file_names();

// The debug match-scenario options, each a symbol with its four-character
// code (the form of settings keys and command-line options).
struct DEBUG_MATCH_OPTION {
    const char* name;
    vhcore::FOUR_CHAR_CODE code;
};
constexpr int DEBUG_MATCH_OPTION_COUNT = 30;
extern const DEBUG_MATCH_OPTION debug_match_options[DEBUG_MATCH_OPTION_COUNT];
// Interns every option with its code (once; later calls do nothing).
void register_debug_match_options();

}  // namespace vhmatchshared
