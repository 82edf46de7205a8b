#pragma once
// What the database needs from the layers above it: the engine's comp-error
// list, the editor's switches, the loaded game type and the current human
// manager. Each answer has a headless default, so the database works without
// an engine or an editor; a higher layer installs its own host at start-up.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/typed_value.h"

namespace cvdate {
class VH_DATE;
}

namespace db {

class ATTACHED_FIXTURE;
class DATABASE_RECORD;
class HUMAN_PART;
class NATION;

// The data version of the rules of this program: stored record keys carry
// their key format byte from FIRST_KEY_FORMAT_DATA_VERSION on.
inline constexpr int32_t PROGRAM_DATA_VERSION = 1000000000;

class DATABASE_HOST {
public:
    virtual ~DATABASE_HOST();

    // Data problems met while records change. Not failures: the change goes
    // ahead. The default keeps every non-empty message below level 1 in a
    // list and answers whether it kept it.
    virtual bool add_comp_error(const vhcore::STRING& text, bool flag, int32_t level);
    // True: a missing database archive is not shown to the user.
    virtual bool suppresses_load_errors() const { return false; }
    // The engine runs inside the editor: change-file commands that the
    // competition rules now cover refuse themselves. The default answers as
    // the editor does.
    virtual bool is_editor() const { return true; }
    // A rule-group manager exists (the editor always has one).
    virtual bool has_rule_group_manager() const { return true; }
    // The data version of the loaded rules; it decides the form of stored
    // record keys.
    virtual int32_t get_data_version() const { return PROGRAM_DATA_VERSION; }
    // The engine hook the editor supplies to the shared database code; the
    // editor answers false.
    virtual bool engine_host_hook() const { return false; }
    // The loaded game type is the main edition.
    virtual bool game_type_is_cv() const { return true; }
    // The loaded database is the handheld or mobile edition's.
    virtual bool is_cvc_or_cvm_database() const { return false; }
    // Whether the editor's game type is the console edition ("cvc").
    virtual bool is_console_edition() const { return false; }
    // The name of a language (LANGUAGE unique id) in the current translation;
    // without a translation the present name stays.
    virtual vhcore::STRING get_language_name(int32_t language_unique_id, const vhcore::STRING& present) const {
        (void)language_unique_id;
        return present;
    }
    // Reports a field change to the database change log (the record is the
    // edit context's).
    virtual void log_record_change(uint32_t code, const vhcore::TYPED_VALUE& value) {
        (void)code;
        (void)value;
    }
    // The reference date the rule groups keep (unset without one).
    virtual cvdate::VH_DATE get_rule_reference_date() const { return cvdate::VH_DATE(); }
    // A test game has reached its start date.
    virtual bool is_game_started() const { return false; }
    // The rule data are older than version 1328, or the database is the
    // main edition's: the people load then keeps a dump of its person
    // changes.
    virtual bool is_old_rule_data_or_main_database() const { return true; }
    // The touch edition's tests are running (the option "run_cvt_test").
    virtual bool is_touch_edition_test_mode() const { return false; }
    // The competition engine's fixed list of clubs whose season check is
    // waived; the default knows none.
    virtual bool is_season_check_exempt_club(int32_t club_unique_id) const {
        (void)club_unique_id;
        return false;
    }
    // The team's scheduled fixture on a date, from the external team
    // interface; the editor's answers none. Not owned by the caller.
    virtual ATTACHED_FIXTURE* find_team_fixture_on_date(const DATABASE_RECORD* team,
                                                        const cvdate::VH_DATE& date) const {
        (void)team;
        (void)date;
        return nullptr;
    }
    // The human part of the current human manager; none without one.
    virtual HUMAN_PART* get_current_human() const { return nullptr; }
    // What a nation's rule group keeps in its settings list: the number of
    // entries, NO_RULE_GROUP when the nation has no rule group (the default),
    // NO_RULE_GROUP_SETTINGS when its group has no settings object.
    static constexpr int32_t NO_RULE_GROUP = -1;
    static constexpr int32_t NO_RULE_GROUP_SETTINGS = -2;
    virtual int32_t get_rule_group_entry_count(int32_t nation_unique_id) const {
        (void)nation_unique_id;
        return NO_RULE_GROUP;
    }

    // Whether the nation's rules treat two team types alike (`strict`: in
    // the strict sense); the rules engine answers, the default never does.
    virtual bool are_team_types_equivalent(const NATION* nation, uint8_t type_a, uint8_t type_b, bool strict) const {
        (void)nation;
        (void)type_a;
        (void)type_b;
        (void)strict;
        return false;
    }

    const std::vector<vhcore::STRING>& comp_errors() const { return comp_errors_; }
    void clear_comp_errors() { comp_errors_.clear(); }

private:
    std::vector<vhcore::STRING> comp_errors_;
};

// The installed host, else the headless default.
DATABASE_HOST& host();
// Installs a host (not owned; null restores the default) and answers the
// previous one (null for the default).
DATABASE_HOST* install_host(DATABASE_HOST* replacement);

}  // namespace db
