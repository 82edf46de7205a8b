#pragma once
// The record classes of the database as a whole: their registration with the
// database (one table per type code, one factory per class byte), the sort
// weight of records and the typed-value setters and getters of each type.
#include <cstdint>

#include "database/records/comp_records.h"
#include "database/records/history_records.h"
#include "database/records/person_records.h"
#include "database/records/small_records.h"
#include "database/records/start_data_records.h"
#include "database/records/team_records.h"
#include "database/records/typed_table.h"

namespace db {

// Tables and factories of every class, the human service's class.
void register_record_classes();

// Records sort by descending weight: by type, from the award, person, club,
// nation, team and competition reputations, the continent and the stadium's
// capacity. Computed in 32 bits and held at the signed 16-bit limits.
int16_t get_record_sort_weight(const DATABASE_RECORD* record);
bool compare_records_by_weight(const DATABASE_RECORD* a, const DATABASE_RECORD* b);

// A record of the class's type under its code (none for a null record). True.
bool set_award_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_city_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_club_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_comp_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_continent_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_currency_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_injury_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_language_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_local_region_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_media_source_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_region_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_stadium_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_stage_name_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_agreement_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
bool set_weather_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);

// The record of the current database that the key under the type's code
// names; null when none. True.
bool get_city_from_value(CITY*& out, const vhcore::TYPED_VALUE& value);
bool get_club_from_value(CLUB*& out, const vhcore::TYPED_VALUE& value);
bool get_continent_from_value(CONTINENT*& out, const vhcore::TYPED_VALUE& value);
bool get_currency_from_value(CURRENCY_RECORD*& out, const vhcore::TYPED_VALUE& value);
bool get_language_from_value(LANGUAGE*& out, const vhcore::TYPED_VALUE& value);
bool get_nation_from_value(NATION*& out, const vhcore::TYPED_VALUE& value);
bool get_region_from_value(REGION*& out, const vhcore::TYPED_VALUE& value);
bool get_stadium_from_value(STADIUM*& out, const vhcore::TYPED_VALUE& value);

}  // namespace db
