#pragma once
// Job codes and job positions. A contract names what its person does by a
// job code (0 none, 1 player, 2-89 staff jobs; an odd code is the variant of
// the even code below it, and rules compare the even part) and a job
// position (0-261, 500, 501) that also fixes the team type. Fixed data and
// pure functions of the codes; the console edition's reduced roles and the
// editor's job choice lists too.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"

namespace db {

class TEAM_BASE;

// The even part of a job: the job with its variant bit cleared.
constexpr uint8_t job_even_part(uint8_t job) { return static_cast<uint8_t>(job & ~1u); }

// The team type of a job position; 0 above 501.
uint8_t get_job_team_type(uint16_t position);
// The position a job has in a team (which may be absent).
uint16_t get_job_position_for_team(uint8_t job, const TEAM_BASE* team);
// Whether a job belongs to the group named by a job code.
bool is_job_in_group(uint8_t group, uint8_t job);
// The head job of the job's department, or 0.
uint8_t get_department_head_job(uint8_t job);
bool is_senior_job(uint8_t job);
// The senior jobs and 28, 38 and 46.
bool is_non_staff_job(uint8_t job);
// Orders jobs, highest first: the job's base, less 5 for a variant, less
// the order of the team type.
int32_t get_job_seniority(uint8_t job, uint8_t team_type);
// Whether a person in the first job may also take the other (not symmetric).
bool can_combine_jobs(uint8_t job, uint8_t other);
// Whether an appointment (at a club, else at a nation) needs only a basic
// contract.
bool jobs_need_basic_contract_only(uint8_t job, uint8_t second_job, bool at_club);
// Whether a job of the groups 2, 26, 34 and 64 works at youth level there.
bool is_youth_level_job_for_team(uint8_t job, const TEAM_BASE* team);
// The translated name of a position; empty for 3, 17, 52 and unknown ones.
vhcore::STRING get_job_position_name(uint16_t position);

// ---- jobs per team and the console edition's roles

// Only in the console edition: whether it keeps the job for the team.
bool is_job_valid_in_console_edition(uint8_t job, const TEAM_BASE* team);
// Whether the console edition keeps the position (with the youth heads when
// asked).
bool is_console_job_position(uint16_t position, bool with_youth_heads);
// Whether the team may have the job (true without a team).
bool is_job_valid_for_team(uint8_t job, const TEAM_BASE* team);
// The console edition's role to show for a job at its team; the job itself
// when there is no equivalent (reported, never stopping).
uint8_t map_job_to_console_role(uint8_t job, const TEAM_BASE* team);
// The three sections of the editor's job menu for a team.
void collect_job_choices_first(const TEAM_BASE* team, std::vector<uint8_t>& out);
void collect_job_choices_second(const TEAM_BASE* team, std::vector<uint8_t>& out, bool narrow);
void collect_job_choices_third(const TEAM_BASE* team, std::vector<uint8_t>& out, bool narrow);

}  // namespace db
