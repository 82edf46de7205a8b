#include "database/setup/register_database_types.h"

#include <atomic>

#include "database/database/helper_stand_ins.h"
#include "database/jobs/job.h"
#include "database/loading/change_file_parser.h"
#include "database/match_shared/distance_translatable.h"
#include "database/match_shared/formations.h"
#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_singletons.h"
#include "database/match_shared/match_texts.h"
#include "database/match_shared/match_translatables.h"
#include "database/match_shared/position_mask.h"
#include "database/match_shared/tactical_styles.h"
#include "database/records/database.h"
#include "database/records/record_classes.h"
#include "database/records/team_records.h"
#include "database/services/match_translatables.h"
#include "database/services/transfer_infos.h"

namespace db {

namespace {
std::atomic<bool> registered{false};
}

void register_database_types() {
    if (registered.exchange(true))
        return;
    // The job formatters themselves register with the translation manager
    // when the first job is made; their names are interned here.
    register_job_formatter_names();
    // The match side's names and the XML names of the tactical styles; its
    // formatters register with the first value of each type.
    vhmatchshared::register_position_format_words();
    vhmatchshared::formation_type_symbol();
    vhmatchshared::long_distance_scale_setting();
    vhmatchshared::short_distance_scale_setting();
    vhmatchshared::register_tactical_style_symbols();
    vhmatch::init_match_text_symbols();
    // Until the database installs its own match database helper the match
    // side answers from detached values.
    if (!vhmatchshared::get_match_database_helper()) vhmatchshared::install_match_hooks({}, nullptr);
    register_record_classes();
    // Clubs and nations stream their transfer infos through the infos' own
    // forms.
    install_transfer_info_streams({read_info_list, write_info_list});
    register_team_symbols();
    // Every database helper class (family 'dbhl') a database sets up, as a
    // headless stand-in until a higher layer registers its own.
    register_database_helper_stand_ins();
    // Match texts get the database's translatables in place of the match
    // side's plain ones; the record classes install their formatter families
    // with it as they come.
    vhmatch::install_translatable_helper(new MATCH_TRANSLATABLE_HELPER());
    // The loaders read change files with the change-file language.
    install_change_file_parser();
}

// The registrations undone in the reverse order.
void unregister_database_types() {
    if (!registered.exchange(false))
        return;
    // The match side's plain translatable helper comes back on its next use.
    vhmatch::install_translatable_helper(nullptr);
    set_config_parser_factory(nullptr);
    install_change_command_runner(nullptr);
    clear_record_class_registry();
    install_transfer_info_streams({});
    // Deletes the match database helper with the other match singletons.
    vhmatch::release_match_singletons();
}

bool are_database_types_registered() { return registered.load(); }

}  // namespace db
