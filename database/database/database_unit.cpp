#include "database/database/database_unit.h"

namespace db {

using vhcore::SYMBOL;
using vhcore::make_four_char_code;

vhcore::LOG_CHANNEL_DEFINITION recommended_rule_groups_log_channel(
    "RECOMMENDED_RULE_GROUPS_LOG", vhcore::LOG_DISPLAY | vhcore::LOG_STORE_TEXT | vhcore::LOG_SHOW_NAMES |
                                       vhcore::LOG_SHOW_TIME,
    vhcore::LOG_LEVEL_ALL, &vhcore::root_log_channel);

// The person-picture selection's log.
vhcore::LOG_CHANNEL_DEFINITION person_pictures_log_channel("person pictures", vhcore::LOG_STORE_TEXT,
                                                           vhcore::LOG_LEVEL_DEBUG, &vhcore::root_log_channel);

namespace {

// Made before the program's entry point, so that a setting read from the
// command line or a settings file already finds its key by its code.
struct UNIT_SYMBOLS {
    SYMBOL database_folder = SYMBOL::intern("database_folder");
    SYMBOL database_location = SYMBOL::intern_with_code("database_location", make_four_char_code("dblo"));
    SYMBOL additional_lnc_folder = SYMBOL::intern_with_code("additional_lnc_folder", make_four_char_code("adlf"));
    SYMBOL load_person_table = SYMBOL::intern_with_code("load_person_table", make_four_char_code("ldpt"));
    SYMBOL create_basic_comps = SYMBOL::intern_with_code("create_basic_comps", make_four_char_code("crbc"));
    SYMBOL current_db_language = SYMBOL::intern_with_code("current_db_language", make_four_char_code("CDbL"));
    SYMBOL edt = SYMBOL::intern(".edt");
    SYMBOL lnc = SYMBOL::intern(".lnc");
    SYMBOL ddt = SYMBOL::intern(".ddt");
};

const UNIT_SYMBOLS& unit_symbols() {
    static const UNIT_SYMBOLS symbols;
    return symbols;
}

const UNIT_SYMBOLS& made_at_start_up = unit_symbols();

}  // namespace

PEOPLE_LOAD_STATE& people_load_state() {
    static PEOPLE_LOAD_STATE state;
    return state;
}

void set_people_load_options(uint16_t options) {
    people_load_state().options = options;
    people_load_state().step = 0;
}

bool is_people_load_finished() { return people_load_state().step == PEOPLE_LOAD_FINISHED; }

const SYMBOL& database_folder_symbol() { return unit_symbols().database_folder; }
const SYMBOL& database_location_setting() { return unit_symbols().database_location; }
const SYMBOL& additional_lnc_folder_setting() { return unit_symbols().additional_lnc_folder; }
const SYMBOL& load_person_table_setting() { return unit_symbols().load_person_table; }
const SYMBOL& create_basic_comps_setting() { return unit_symbols().create_basic_comps; }
const SYMBOL& current_db_language_setting() { return unit_symbols().current_db_language; }
const SYMBOL& edt_extension() { return unit_symbols().edt; }
const SYMBOL& lnc_extension() { return unit_symbols().lnc; }
const SYMBOL& ddt_extension() { return unit_symbols().ddt; }

}  // namespace db
