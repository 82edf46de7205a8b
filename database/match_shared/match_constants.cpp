#include "database/match_shared/match_constants.h"

#include <mutex>

#include "generic/dates/four_char_code.h"

namespace vhmatchshared {

using vhcore::LOG_CHANNEL_DEFINITION;
using vhcore::make_four_char_code;
using vhcore::root_log_channel;

// 0xE8: registered, writing nothing until the log settings enable it.
LOG_CHANNEL_DEFINITION physics_ball_log_channel("PHYSICS_BALL_CHANNEL", 0xE8, 0, &root_log_channel);
LOG_CHANNEL_DEFINITION match_critical_error_log_channel("MATCH_CRITICAL_ERROR_LOG", 0x20FB, 1, &root_log_channel);
LOG_CHANNEL_DEFINITION match_information_errors_log_channel("match_information_errors", 0x39, 1, &root_log_channel);
LOG_CHANNEL_DEFINITION match_information_debug_log_channel("MATCH_INFORMATION_DEBUG", 0xE8, 0, &root_log_channel);
LOG_CHANNEL_DEFINITION match_manager_do_sub_log_channel("MATCH_MANAGER_DO_SUB_CHANNEL", 0xE8, 0, &root_log_channel);
LOG_CHANNEL_DEFINITION subs_used_log_channel("SUBS_USED_CHANNEL", 0xE8, 0, &root_log_channel);
LOG_CHANNEL_DEFINITION highlight_frames_handheld_log_channel("HIGHLIGHT_FRAMES_HANDHELD_GENERATION_CHANNEL", 0xE8, 0,
                                                             &root_log_channel);
LOG_CHANNEL_DEFINITION manager_on_the_touchline_log_channel("MANAGER_ON_THE_TOUCHLINE_CHANNEL", 0xE8, 0,
                                                            &root_log_channel);
LOG_CHANNEL_DEFINITION match_team_selector_file_log_channel("MATCH_TEAM_SELECTOR_FILE_CHANNEL", 0x1028, 1,
                                                            &root_log_channel);

const MATCH_FILE_NAMES& match_file_names() {
    using vhcore::STRING;
    using vhcore::SYMBOL;
    static const MATCH_FILE_NAMES names{
        SYMBOL::intern(".pkm"),
        SYMBOL::intern(".rec"),
        STRING("tactics"),
        STRING("matches"),
        STRING("highlight"),
        STRING("automatic"),
        STRING("automatic"),
        SYMBOL::intern(".apm"),
        SYMBOL::intern(".scm"),
        SYMBOL::intern(".tsm"),
        SYMBOL::intern(".hif"),
        SYMBOL::intern(".stra"),
        SYMBOL::intern(".tac"),
        SYMBOL::intern("match_folder"),
        STRING("one_letter"),
        STRING("two_letter"),
        SYMBOL::intern_with_code("colour", make_four_char_code("colr")),
        SYMBOL::intern_with_code("plus_one", make_four_char_code("PlOe")),
        SYMBOL::intern("temperature"),
    };
    return names;
}

const DEBUG_MATCH_OPTION debug_match_options[DEBUG_MATCH_OPTION_COUNT] = {
    {"debug_match_scenarios_disallow_all_goals", make_four_char_code("DMdg")},
    {"debug_match_scenarios_send_off_keeper", make_four_char_code("DMsk")},
    {"debug_match_scenarios_send_off_player", make_four_char_code("DMsp")},
    {"debug_match_scenarios_injure_keeper", make_four_char_code("DMik")},
    {"debug_match_scenarios_injure_player", make_four_char_code("DMip")},
    {"debug_match_scenarios_enable_flares", make_four_char_code("DMef")},
    {"debug_match_scenarios_instant_pen", make_four_char_code("DMpn")},
    {"debug_match_scenarios_abba", make_four_char_code("DMab")},
    {"debug_match_scenarios_short_halves", make_four_char_code("DMsh")},
    {"debug_match_scenarios_injure_just_human", make_four_char_code("DMjh")},
    {"debug_match_scenarios_dodgy_keepers", make_four_char_code("DMdk")},
    {"debug_match_scenario_all_fouls_are_pens", make_four_char_code("DMfp")},
    {"debug_match_scenarios_slight_injure_player", make_four_char_code("DMsi")},
    {"debug_match_scenario_uses_var", make_four_char_code("DMvr")},
    {"debug_match_scenario_uses_var_stand", make_four_char_code("DMvs")},
    {"debug_match_scenarios_bad_decisions", make_four_char_code("DMbo")},
    {"debug_match_scenarios_show_offsides", make_four_char_code("DMos")},
    {"debug_match_has_hawkeye", make_four_char_code("DMhw")},
    {"debug_match_disable_ball_error", make_four_char_code("DMer")},
    {"debug_match_all_female_cast", make_four_char_code("DMfm")},
    {"debug_match_no_skipping_dead_time", make_four_char_code("DMnd")},
    {"debug_pens_given", make_four_char_code("DMpg")},
    {"debug_pens_given_but_not", make_four_char_code("DGbn")},
    {"debug_var_makes_mistakes", make_four_char_code("DVmm")},
    {"debug_match_shoot_from_kickoff", make_four_char_code("DMso")},
    {"debug_match_try_to_force_home_win", make_four_char_code("DMfw")},
    {"debug_match_scenario_reduce_errors", make_four_char_code("DMre")},
    {"debug_match_scenario_all_goals_show_var", make_four_char_code("DMgv")},
    {"debug_match_scenario_all_offences_are_in_out_penalty_checks", make_four_char_code("DMio")},
    {"debug_match_scenario_all_pens_taken_are_vormic_style", make_four_char_code("DMpp")},
};

void register_debug_match_options() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const DEBUG_MATCH_OPTION& option : debug_match_options)
            vhcore::SYMBOL::intern_with_code(option.name, option.code);
    });
}

namespace {

// The options are symbols from start-up on, as settings keys are.
[[maybe_unused]] const bool g_options_registered = (register_debug_match_options(), true);

}  // namespace

}  // namespace vhmatchshared
