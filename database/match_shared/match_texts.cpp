#include "database/match_shared/match_texts.h"

#include <mutex>

#include "database/match_shared/match_database_helper.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_group.h"
#include "generic/translation/translation_manager.h"

namespace vhmatchshared {

using vhcore::STRING;
using vhtranslation::TRANSLATION;

namespace {

// Written once at start-up, before any match text is built; read after.
MATCH_HOOKS g_hooks;

void bind_named(TRANSLATION& translation, uint32_t number, const STRING& text, EMBEDDED_DATA_FLAGS flags,
                const char* type) {
    TRANSLATION::ADAPTER_BIND bind(number, translation, flags, vhtranslation::make_string_translatable(text));
    bind.set_type(type);
}

constexpr uint32_t MENTALITY_TEXTS[7] = {465557, 298012, 465558, 465559, 465560, 298016, 465561};

}  // namespace

void install_match_hooks(const MATCH_HOOKS& hooks, MATCH_DATABASE_HELPER_FACTORY factory) {
    g_hooks = hooks;
    I_DATABASE_HELPERS* helper = factory ? factory() : new MATCH_DATABASE_HELPER();
    delete exchange_match_database_helper(helper);
}

const MATCH_HOOKS& get_match_hooks() { return g_hooks; }

void bind_string_argument(TRANSLATION& translation, uint32_t number, const STRING& text) {
    translation.set_argument(number, vhtranslation::make_string_translatable(text));
}

STRING get_formation_mentality_text(uint32_t mentality) {
    if (mentality < 1 || mentality > 7) return STRING();
    return vhtranslation::render_translation_id(MENTALITY_TEXTS[mentality - 1]);
}

void bind_competition_name_argument(TRANSLATION& translation, uint32_t number, COMP_HANDLE comp,
                                    EMBEDDED_DATA_FLAGS flags) {
    if (g_hooks.competition_name_argument) return g_hooks.competition_name_argument(translation, number, comp, flags);
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    bind_named(translation, number, helper ? helper->get_name(comp) : STRING(), flags, "comp");
}

void bind_team_name_argument(TRANSLATION& translation, uint32_t number, TEAM_HANDLE team, EMBEDDED_DATA_FLAGS flags) {
    if (g_hooks.team_name_argument) return g_hooks.team_name_argument(translation, number, team, flags);
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    bind_named(translation, number, helper ? helper->get_name(team) : STRING(), flags, "team");
}

void bind_stage_name_argument(TRANSLATION& translation, uint32_t number, STAGE_NAME_HANDLE stage_name,
                              EMBEDDED_DATA_FLAGS flags) {
    if (g_hooks.stage_name_argument) return g_hooks.stage_name_argument(translation, number, stage_name, flags);
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    bind_named(translation, number, helper ? helper->get_name(stage_name) : STRING(), flags, "stage_name");
}

void bind_formation_mentality_argument(TRANSLATION& translation, uint32_t number, uint32_t mentality,
                                       EMBEDDED_DATA_FLAGS flags) {
    if (g_hooks.formation_mentality_argument)
        return g_hooks.formation_mentality_argument(translation, number, mentality, flags);
    bind_named(translation, number, get_formation_mentality_text(mentality), flags, "formation_mentality");
}

void make_person_text(STRING& out, PERSON_HANDLE person, EMBEDDED_DATA_FLAGS flags, const char* name_format) {
    if (g_hooks.person_text) return g_hooks.person_text(out, person, flags, name_format);
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    out = helper ? helper->get_person_display_name(person, name_format) : STRING();
    if (!vhtranslation::TRANSLATION_MANAGER::exists()) return;
    TRANSLATION translation = vhtranslation::TRANSLATION_MANAGER::make_translation(STRING("[%person#1]"));
    bind_named(translation, 1, out, flags, "person");
    bind_named(translation, 1, out, flags, "male");
    out = translation.get_string(false);
}

}  // namespace vhmatchshared
