#include "database/database/resolution_pass.h"

#include <algorithm>

#include "database/database/database.h"
#include "database/records/record_resolution.h"

namespace db {

namespace {

constexpr int32_t AWARD_RATING_COMP = 100000023;

// Applies the mode to the table's status, works on every present record
// with that status, then finishes the table.
template <class T, class WORK>
void pass_over(DATABASE& database, int32_t slot, uint8_t mode, WORK work) {
    DATABASE_TABLE<T>* table = database.typed_table<T>(slot);
    if (!table) return;
    table->state = apply_resolve_mode(table->state, mode);
    const uint8_t status = table->state;
    for (T* record : table->records())
        if (record) work(*record, status);
    table->state = database.get_load_resolve_flags();
}

template <class T>
void own_step(DATABASE& database, int32_t slot, uint8_t mode) {
    pass_over<T>(database, slot, mode, [&database](T& record, uint8_t status) {
        record.resolve_record_references(database, true, status);
    });
}

void status_only(DATABASE& database, std::initializer_list<int32_t> slots, uint8_t mode) {
    for (const int32_t slot : slots) {
        if (DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(slot))) {
            table->state = apply_resolve_mode(table->state, mode);
            table->state = database.get_load_resolve_flags();
        }
    }
}

// A per-table step: the table's status as it stands, then finished.
template <class T, class WORK>
void table_step(DATABASE_TABLE_BASE& table, DATABASE& database, WORK work) {
    auto* typed = dynamic_cast<DATABASE_TABLE<T>*>(&table);
    if (typed) {
        const uint8_t status = table.state;
        for (T* record : typed->records())
            if (record) work(*record, status);
    }
    table.state = database.get_load_resolve_flags();
}

template <class T>
void own_table_step(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<T>(table, database, [&database](T& record, uint8_t status) {
        record.resolve_record_references(database, true, status);
    });
}

}  // namespace

uint8_t DATABASE::get_load_resolve_flags() const {
    auto loaded = [this](int32_t type) {
        const DATABASE_TABLE_BASE* table = get_table(static_cast<uint32_t>(type));
        return table && table->is_populated();
    };
    uint8_t flags = loaded(RECORD_TYPE_NATION) ? 1 : 0;
    if (loaded(RECORD_TYPE_AWARD)) flags |= 2;
    if (loaded(RECORD_TYPE_PERSON)) flags |= 4;
    return flags;
}

void DATABASE::resolve_all_references(uint8_t mode) {
    DATABASE& self = *this;
    pass_over<AWARD>(self, RECORD_TYPE_AWARD, mode, [&self](AWARD& award, uint8_t status) {
        self.resolve_continent_pointer(award.continent, status);
        self.resolve_nation_pointer(award.nation, status);
        self.resolve_comp_pointer(award.comp, status);
        const DATABASE_RECORD* comp = award.comp.get();
        if (comp && comp->unique_id == AWARD_RATING_COMP) {
            award.bracket = 6;
            if (award.rating == 8) award.rating = 7;
        }
    });
    pass_over<CITY>(self, RECORD_TYPE_CITY, mode, [&self](CITY& city, uint8_t status) {
        if (self.resolve_nation_pointer(city.nation, status))
            if (NATION* nation = city.nation.as<NATION>()) ++nation->city_count;
        self.resolve_weather_pointer(city.weather, status);
        self.resolve_language_pointer(city.language, status);
        self.resolve_local_region_pointer(city.local_region, status);
    });
    own_step<CLUB>(self, RECORD_TYPE_CLUB, mode);
    own_step<COMP>(self, RECORD_TYPE_COMP, mode);
    status_only(self, {RECORD_TYPE_CONTINENT, RECORD_TYPE_CURRENCY}, mode);
    pass_over<FIXTURE_NAME>(self, RECORD_TYPE_FIXTURE_NAME, mode, [&self](FIXTURE_NAME& name, uint8_t status) {
        self.resolve_comp_pointer(name.comp, status);
        for (RECORD_FIELD& stage : name.stage_names) self.resolve_stage_name_pointer(stage, status);
        self.resolve_comp_pointer(name.linked_comp, status);
    });
    own_step<MEDIA_SOURCE>(self, RECORD_TYPE_MEDIA_SOURCE, mode);
    pass_over<LANGUAGE>(self, RECORD_TYPE_LANGUAGE, mode,
                        [&self](LANGUAGE& language, uint8_t status) { self.resolve_nation_pointer(language.nation, status); });
    pass_over<LOCAL_REGION>(self, RECORD_TYPE_LOCAL_REGION, mode, [&self](LOCAL_REGION& region, uint8_t status) {
        self.resolve_nation_pointer(region.nation, status);
        // Entries whose language is gone are dropped; the others keep their order.
        std::vector<LOCAL_REGION_LANGUAGE>& languages = region.languages;
        languages.erase(std::remove_if(languages.begin(), languages.end(),
                                       [&self, status](LOCAL_REGION_LANGUAGE& entry) {
                                           return self.resolve_language_pointer(entry.language, status) &&
                                                  !entry.language.get();
                                       }),
                        languages.end());
        self.resolve_weather_pointer(region.weather, status);
    });
    own_step<NATION>(self, RECORD_TYPE_NATION, mode);
    for (PERSON_NAME_LIST& list : person_name_lists) list.status = get_load_resolve_flags();
    status_only(self, {RECORD_TYPE_PLAYER_TYPE}, mode);
    own_step<DERBY>(self, RECORD_TYPE_DERBY, mode);
    status_only(self, {RECORD_TYPE_REGION}, mode);
    own_step<STADIUM>(self, RECORD_TYPE_STADIUM, mode);
    own_step<STADIUM_CHANGE>(self, RECORD_TYPE_STADIUM_CHANGE, mode);
    status_only(self, {RECORD_TYPE_STAGE_NAME}, mode);
    own_step<TEAM_BASE>(self, RECORD_TYPE_TEAM, mode);
    status_only(self, {RECORD_TYPE_WEATHER, RECORD_TYPE_AGREEMENT}, mode);
    own_step<PERSON>(self, RECORD_TYPE_PERSON, mode);
    own_step<COMP_HISTORY_RECORD>(self, RECORD_TYPE_COMP_HISTORY, mode);
    own_step<PLAYING_HISTORY>(self, RECORD_TYPE_PLAYING_HISTORY, mode);
    own_step<NON_PLAYING_HISTORY>(self, RECORD_TYPE_NON_PLAYING_HISTORY, mode);
    own_step<STARTING_AWARD_HISTORY>(self, RECORD_TYPE_STARTING_AWARD_HISTORY, mode);
    pass_over<STARTING_LOAN>(self, RECORD_TYPE_STARTING_LOAN, mode, [&self](STARTING_LOAN& loan, uint8_t status) {
        self.resolve_person_pointer(loan.person, status);
        self.resolve_team_pointer(loan.team, status);
    });
    pass_over<STARTING_INJURY>(self, RECORD_TYPE_STARTING_INJURY, mode,
                               [&self](STARTING_INJURY& injury, uint8_t status) {
                                   self.resolve_person_pointer(injury.person, status);
                                   self.resolve_injury_pointer(injury.injury, status);
                               });
    pass_over<STARTING_CONFIDENCE>(self, RECORD_TYPE_STARTING_CONFIDENCE, mode,
                                   [&self](STARTING_CONFIDENCE& confidence, uint8_t status) {
                                       self.resolve_person_pointer(confidence.person, status);
                                   });
    pass_over<STARTING_FUTURE_TRANSFER>(self, RECORD_TYPE_STARTING_FUTURE_TRANSFER, mode,
                                        [&self](STARTING_FUTURE_TRANSFER& transfer, uint8_t status) {
                                            self.resolve_person_pointer(transfer.person, status);
                                            self.resolve_team_pointer(transfer.team, status);
                                            for (RECORD_FIELD& comp : transfer.comps)
                                                self.resolve_comp_pointer(comp, status);
                                        });
    pass_over<STARTING_CLUB_DEBT>(self, RECORD_TYPE_STARTING_CLUB_DEBT, mode,
                                  [&self](STARTING_CLUB_DEBT& debt, uint8_t status) {
                                      self.resolve_team_pointer(debt.team, status);
                                      self.resolve_comp_pointer(debt.comp, status);
                                  });
    status_only(self, {65, 67, 68, 69, RECORD_TYPE_STARTING_CLUB_TRANSFER_PREFERENCE}, mode);
    own_step<STARTING_CLUB_STAFF_JOB_STATUS>(self, RECORD_TYPE_STARTING_CLUB_STAFF_JOB_STATUS, mode);
    pass_over<STARTING_MANAGER_HOF_RECORD>(self, RECORD_TYPE_STARTING_MANAGER_HOF, mode,
                                           [&self](STARTING_MANAGER_HOF_RECORD& record, uint8_t status) {
                                               self.resolve_person_pointer(record.person, status);
                                               self.resolve_nation_pointer(record.nation, status);
                                           });
    own_step<STARTING_TEAM_CUP_HISTORY>(self, RECORD_TYPE_STARTING_TEAM_CUP_HISTORY, mode);
    pass_over<STARTING_TEAM_LEAGUE_HISTORY>(self, RECORD_TYPE_STARTING_TEAM_LEAGUE_HISTORY, mode,
                                            [&self](STARTING_TEAM_LEAGUE_HISTORY& history, uint8_t status) {
                                                self.resolve_comp_pointer(history.comp, status);
                                                self.resolve_team_pointer(history.team, status);
                                                self.resolve_team_pointer(history.second_team, status);
                                            });
    pass_over<STARTING_BAN>(self, RECORD_TYPE_STARTING_BAN, mode,
                            [&self](STARTING_BAN& ban, uint8_t status) { self.resolve_person_pointer(ban.person, status); });
    pass_over<STARTING_AVERAGE_POINTS>(self, RECORD_TYPE_STARTING_AVERAGE_POINTS, mode,
                                       [&self](STARTING_AVERAGE_POINTS& points, uint8_t) { points.resolve_team(self); });
    status_only(self, {RECORD_TYPE_STARTING_RETIREMENT}, mode);
    own_step<ACTUAL_PLAYER>(self, ACTUAL_PLAYER_TABLE_SLOT, mode);
    status_only(self,
                {RECORD_TYPE_STARTING_MONTHLY_INSTALLMENT, RECORD_TYPE_STARTING_WEEKLY_WAGE_CONTRIBUTION,
                 RECORD_TYPE_STARTING_RECORD, RECORD_TYPE_STARTING_RECORD_SECOND,
                 RECORD_TYPE_STARTING_DRAFT_TRANSFER, RECORD_TYPE_STARTING_PERSON_HISTORY},
                mode);
    own_step<STARTING_RESERVE_TEAM>(self, RECORD_TYPE_STARTING_RESERVE_TEAM, mode);
    status_only(self,
                {RECORD_TYPE_STARTING_MLS_TRADED_SLOT, RECORD_TYPE_STARTING_MLS_GENERAL_ALLOCATION_MONEY,
                 RECORD_TYPE_STARTING_MLS_TARGETED_ALLOCATION_MONEY, RECORD_TYPE_STARTING_SERIE_A_FREED_NON_EU_SLOT,
                 RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER},
                mode);
    pass_over<STARTING_PLAYER_HAPPINESS>(self, RECORD_TYPE_STARTING_PLAYER_HAPPINESS, mode,
                                         [&self](STARTING_PLAYER_HAPPINESS& happiness, uint8_t status) {
                                             self.resolve_person_pointer(happiness.person, status);
                                             self.resolve_team_pointer(happiness.team, status);
                                         });
    own_step<STARTING_MEDIA_EXPECTATIONS>(self, RECORD_TYPE_STARTING_MEDIA_EXPECTATIONS, mode);
    own_step<STARTING_VISION_OBJECTIVE>(self, RECORD_TYPE_STARTING_VISION_OBJECTIVE, mode);

    resolve_link_lists(mode);
    for (const auto& contract : pending_contracts) {
        resolve_team_pointer(contract->team, mode);
        resolve_team_pointer(contract->second_team, mode);
        resolve_person_pointer(contract->person, mode);
    }
}

void DATABASE::resolve_in_game_references(uint8_t mode) {
    auto in_game = [this, mode](int32_t slot, auto work) {
        DATABASE_TABLE_BASE* table = get_table(static_cast<uint32_t>(slot));
        if (!table) return;
        table->in_game_state |= mode;
        const uint8_t status = table->in_game_state;
        for (uint64_t index = 0; index < table->get_count(); ++index)
            if (DATABASE_RECORD* record = table->get_record(static_cast<int32_t>(index))) work(*record, status);
        table->in_game_state = get_load_resolve_flags();
    };
    auto step = [this](DATABASE_RECORD& record, uint8_t status) {
        record.resolve_in_game_references(*this, true, status);
    };
    in_game(RECORD_TYPE_CLUB, step);
    in_game(RECORD_TYPE_NATION, step);
    in_game(RECORD_TYPE_TEAM, step);
}

void resolve_derbies(DATABASE_TABLE_BASE& table, DATABASE& database) { own_table_step<DERBY>(table, database); }

void resolve_start_award_history(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_AWARD_HISTORY>(table, database);
}

void resolve_start_injuries(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_INJURY>(table, database, [&database](STARTING_INJURY& injury, uint8_t status) {
        database.resolve_person_pointer(injury.person, status);
        database.resolve_injury_pointer(injury.injury, status);
    });
}

void resolve_start_person_refs(DATABASE_TABLE_BASE& table, DATABASE& database) {
    if (dynamic_cast<DATABASE_TABLE<STARTING_BAN>*>(&table)) {
        table_step<STARTING_BAN>(table, database, [&database](STARTING_BAN& ban, uint8_t status) {
            database.resolve_person_pointer(ban.person, status);
        });
        return;
    }
    table_step<STARTING_CONFIDENCE>(table, database, [&database](STARTING_CONFIDENCE& confidence, uint8_t status) {
        database.resolve_person_pointer(confidence.person, status);
    });
}

void resolve_start_club_debts(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_CLUB_DEBT>(table, database, [&database](STARTING_CLUB_DEBT& debt, uint8_t status) {
        database.resolve_team_pointer(debt.team, status);
        database.resolve_comp_pointer(debt.comp, status);
    });
}

void resolve_start_club_staff_job_status(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_CLUB_STAFF_JOB_STATUS>(table, database);
}

void resolve_start_manager_hof(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_MANAGER_HOF_RECORD>(table, database,
                                            [&database](STARTING_MANAGER_HOF_RECORD& record, uint8_t status) {
                                                database.resolve_person_pointer(record.person, status);
                                                database.resolve_nation_pointer(record.nation, status);
                                            });
}

void resolve_start_team_cup_history(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_TEAM_CUP_HISTORY>(table, database);
}

void resolve_start_team_league_history(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_TEAM_LEAGUE_HISTORY>(table, database,
                                             [&database](STARTING_TEAM_LEAGUE_HISTORY& history, uint8_t status) {
                                                 database.resolve_comp_pointer(history.comp, status);
                                                 database.resolve_team_pointer(history.team, status);
                                                 database.resolve_team_pointer(history.second_team, status);
                                             });
}

void resolve_start_average_points(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_AVERAGE_POINTS>(table, database,
                                        [&database](STARTING_AVERAGE_POINTS& points, uint8_t) { points.resolve_team(database); });
}

void resolve_start_reserve_teams(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_RESERVE_TEAM>(table, database);
}

void resolve_start_player_happiness(DATABASE_TABLE_BASE& table, DATABASE& database) {
    table_step<STARTING_PLAYER_HAPPINESS>(table, database,
                                          [&database](STARTING_PLAYER_HAPPINESS& happiness, uint8_t status) {
                                              database.resolve_person_pointer(happiness.person, status);
                                              database.resolve_team_pointer(happiness.team, status);
                                          });
}

void resolve_start_media_expectations(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_MEDIA_EXPECTATIONS>(table, database);
}

void resolve_start_vision_objectives(DATABASE_TABLE_BASE& table, DATABASE& database) {
    own_table_step<STARTING_VISION_OBJECTIVE>(table, database);
}

}  // namespace db
