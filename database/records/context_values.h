#pragma once
// The context value list: one process-wide record that tells property
// operations for which human manager, team, club or competition, and under
// which data version, they are working. Used by the thread that works on the
// database only; never locked.
#include <cstdint>

#include "database/records/record_reference.h"
#include "generic/object/property_record.h"

namespace db {

class HUMAN_PART;

vhcore::RECORD& context_values();

// Replaces the value of the first entry with the code, or appends one.
void set_context_value(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value);
// Store the record's reference under 'Hhum', 'Ttea' or 'Cclu'; a null record
// changes nothing.
void set_context_hhum_record(const DATABASE_RECORD* record);
void set_context_team_record(const DATABASE_RECORD* record);
void set_context_club_record(const DATABASE_RECORD* record);
void set_context_version(int32_t version);
// 'vers' as an int; 0 when absent or null.
int32_t get_context_version();

// The human part of the current human manager, as the host knows it.
HUMAN_PART* get_context_hhum_record();
// The record 'Hhum' refers to when it is a person; what a host resolves.
DATABASE_RECORD* get_context_hhum_person();
// 'Ttea' when it is a team, else the first team of the team container.
DATABASE_RECORD* get_context_team_record();
// 'Tcon' when it is a nation or a club.
DATABASE_RECORD* get_context_team_container_record();
DATABASE_RECORD* get_context_comp_record();
DATABASE_RECORD* get_context_club_record();
// The record when it is a team, else null.
DATABASE_RECORD* as_team_record(DATABASE_RECORD* record);

}  // namespace db
