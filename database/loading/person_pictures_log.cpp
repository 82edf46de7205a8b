#include "database/loading/person_pictures_log.h"

#include "database/jobs/job.h"
#include "database/records/comp_records.h"
#include "database/records/start_data_records.h"
#include "database/records/team_records.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation_group.h"
#include "generic/translation/translation_manager.h"

namespace db {

// Flags without the enabled bit (0 would take the parent's): off until the
// log settings turn it on.
vhcore::LOG_CHANNEL_DEFINITION person_pictures_log_channel("person pictures", vhcore::LOG_DISPLAY | vhcore::LOG_STORE_TEXT, vhcore::LOG_LEVEL_DEBUG,
                                                           &vhcore::root_log_channel);

namespace {

using vhcore::STRING;
using vhtranslation::TRANSLATABLE_REFERENCE;

// The value presented as the placeholder kind, so that each argument binds
// to its own placeholder whatever its own type.
TRANSLATABLE_REFERENCE as_kind(const TRANSLATABLE_REFERENCE& value, const char* kind) {
    vhcore::REFERENCE_COUNTER<vhtranslation::TRANSLATABLE_ADAPTER> adapter(
        new vhtranslation::TRANSLATABLE_ADAPTER(value));
    adapter->type = vhcore::SYMBOL::intern(kind);
    return TRANSLATABLE_REFERENCE(adapter.get());
}

// A club, competition or nation; "-" when there is none.
TRANSLATABLE_REFERENCE translatable_or_dash(const DATABASE_RECORD* record, const char* kind) {
    return as_kind(record ? record->get_translatable() : vhtranslation::make_string_translatable(STRING("-")), kind);
}

void write_line(const PERSON& person, const CLUB* club, const STRING& picture, bool loan) {
    vhtranslation::TRANSLATION message = vhtranslation::TRANSLATION_MANAGER::make_translation(
        STRING(loan ? "[%number#1], [%person#1], [%club#1](loan), [%comp#1], [%nation#1], [%job#1], [%string#1]"
                    : "[%number#1], [%person#1], [%club#1], [%comp#1], [%nation#1], [%job#1], [%string#1]"));
    const int32_t unique_id = person.unique_id;
    const auto* first_team = dynamic_cast<const TEAM*>(club ? club->get_first_team() : nullptr);
    const COMP* comp = first_team ? first_team->get_division() : nullptr;
    const DATABASE_RECORD* nation = comp ? comp->nation : nullptr;
    vhcore::REFERENCE_COUNTER<JOB> job(new JOB());
    job->job_code = person.get_job_code();
    message.set_argument(1, vhtranslation::make_integer_translatable(unique_id));
    message.set_argument(1, as_kind(person.get_translatable(), "person"));
    message.set_argument(1, translatable_or_dash(club, "club"));
    message.set_argument(1, translatable_or_dash(comp, "comp"));
    message.set_argument(1, translatable_or_dash(nation, "nation"));
    message.set_argument(1, TRANSLATABLE_REFERENCE(job.get()));
    message.set_argument(1, as_kind(vhtranslation::make_string_translatable(picture), "string"));
    const STRING text = message.get_string();
    vhcore::log_submit_pieces(&person_pictures_log_channel, "..\\..\\code\\database", 9012,
                              "output_person_to_person_pictures_log", 0, text.c_str());
}

// The club of the person's first starting loan, unless the loan is with a
// nation's team.
const CLUB* loan_club_of(const DATABASE& database, const PERSON& person) {
    const DATABASE_TABLE_BASE* loans = database.get_table(RECORD_TYPE_STARTING_LOAN);
    if (!loans) return nullptr;
    for (uint64_t slot = 0; slot < loans->get_count(); ++slot) {
        const auto* loan = dynamic_cast<const STARTING_LOAN*>(loans->get_record(static_cast<int32_t>(slot)));
        if (!loan) continue;
        const DATABASE_RECORD* loaned = loan->person.get();
        const int32_t index = loaned ? loaned->table_index : loan->person_index;
        if (index != person.table_index) continue;
        const auto* team = dynamic_cast<const TEAM_BASE*>(loan->team.get());
        if (!team || team->is_national()) return nullptr;
        return dynamic_cast<const CLUB*>(team->get_container());
    }
    return nullptr;
}

}  // namespace

bool is_person_pictures_log_enabled() {
    return vhcore::is_log_channel_enabled(&person_pictures_log_channel, vhcore::LOG_LEVEL_NORMAL);
}

void output_person_to_person_pictures_log(DATABASE& database, const PERSON* person, const STRING& picture) {
    if (!person || !is_person_pictures_log_enabled()) return;
    const auto* contract_club = dynamic_cast<const CLUB*>(person->get_contract_club());
    write_line(*person, contract_club, picture, false);
    const CLUB* loan_club = loan_club_of(database, *person);
    if (loan_club && loan_club != contract_club) write_line(*person, loan_club, picture, true);
}

}  // namespace db
