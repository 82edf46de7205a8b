#pragma once
// The translatables of teams, competitions, stage names, injuries and
// stadiums that match texts are built from, and the maker of them.
//
// The match side asks one process-wide vhmatch::TRANSLATABLE_HELPER for them
// (made on first use with the plain class). The editor's start-up installs
// db::MATCH_TRANSLATABLE_HELPER in its place, whose makers build the
// database's translatables and whose register_formatters registers the
// formatter families of the record classes: each family is installed here
// by its class's owner and is empty until then.
#include <cstdint>
#include <memory>
#include <mutex>

#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"

namespace db {
class COMP;
class FIXTURE_NAME;
class INJURY;
class PERSON;
class STADIUM;
class STAGE_NAME;
class TEAM_BASE;
}  // namespace db

namespace vhmatch {

// The match side's object of a team in a match; opaque here.
class MATCH_TEAM;

// The match side's stadium of a match: the stadium record, or none.
struct MATCH_STADIUM {
    const db::STADIUM* stadium = nullptr;
};

// A team's translatable (type "team"): the team, the match side's team
// object (none for a plain team) and two flags.
class MATCH_TEAM_TRANSLATABLE : public vhtranslation::POOLED_TRANSLATABLE {
public:
    MATCH_TEAM_TRANSLATABLE(const db::TEAM_BASE* team_record, const MATCH_TEAM* match_team_object, uint8_t first,
                            uint8_t second)
        : team(team_record), match_team(match_team_object), first_flag(first), second_flag(second) {}
    const vhcore::SYMBOL& get_type() const override;

    const db::TEAM_BASE* team;
    const MATCH_TEAM* match_team;
    uint8_t first_flag;
    uint8_t second_flag;
};

class TRANSLATABLE_HELPER {
public:
    TRANSLATABLE_HELPER() = default;
    TRANSLATABLE_HELPER(const TRANSLATABLE_HELPER&) = delete;
    TRANSLATABLE_HELPER& operator=(const TRANSLATABLE_HELPER&) = delete;
    virtual ~TRANSLATABLE_HELPER();

    // A plain team: the team, no match object, flags 1 and 0.
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_team_translatable(const db::TEAM_BASE* team) const;
    // The plain helper knows no database texts: the stand-in that prints
    // nothing.
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_stage_name_translatable(const db::STAGE_NAME* record) const;
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_comp_translatable(const db::COMP* record) const;
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_injury_translatable(const db::INJURY* record) const;
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_stadium_translatable(const MATCH_STADIUM* stadium) const;
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_team_base_translatable(const db::TEAM_BASE* team) const;
    // The person's own translatable (the stand-in for none).
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_person_translatable(const db::PERSON* person) const;
    virtual void register_formatters() {}

    // Runs register_formatters once for this helper, also when threads race.
    void ensure_formatters_registered();

private:
    std::once_flag formatters_registered_;
};

// The current helper; the plain class until one is installed.
TRANSLATABLE_HELPER& get_translatable_helper();
// Deletes the current helper and installs this one; its formatters count as
// not registered. Null goes back to the plain class.
void install_translatable_helper(std::unique_ptr<TRANSLATABLE_HELPER> helper);

// The stand-in for a null team; otherwise, once the helper's formatters are
// registered, its translatable of the team.
vhtranslation::TRANSLATABLE_REFERENCE get_team_translatable(const db::TEAM_BASE* team);

}  // namespace vhmatch

namespace db {

class TEAM_TRANSLATABLE final : public vhmatch::MATCH_TEAM_TRANSLATABLE {
public:
    using MATCH_TEAM_TRANSLATABLE::MATCH_TEAM_TRANSLATABLE;
};

// The translatables of single records: each holds its record (or none) for
// its type's formatters.
class STAGE_NAME_TRANSLATABLE final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    explicit STAGE_NAME_TRANSLATABLE(const STAGE_NAME* stage_name) : record(stage_name) {}
    const vhcore::SYMBOL& get_type() const override;  // "stage_name"
    const STAGE_NAME* record;
};

class COMP_TRANSLATABLE final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    explicit COMP_TRANSLATABLE(const COMP* comp) : record(comp) {}
    const vhcore::SYMBOL& get_type() const override;  // "comp"
    const COMP* record;
};

class STADIUM_TRANSLATABLE final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    STADIUM_TRANSLATABLE(const STADIUM* stadium, uint8_t text_flag) : record(stadium), flag(text_flag) {}
    const vhcore::SYMBOL& get_type() const override;  // "stadium"
    const STADIUM* record;
    uint8_t flag;
};

class FIXTURE_NAME_TRANSLATABLE final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    explicit FIXTURE_NAME_TRANSLATABLE(const FIXTURE_NAME* fixture_name) : record(fixture_name) {}
    const vhcore::SYMBOL& get_type() const override;  // "fixture_name"
    const FIXTURE_NAME* record;
};

// The formatter families of the record classes, in the order
// MATCH_TRANSLATABLE_HELPER registers them.
enum class FORMATTER_FAMILY : uint8_t {
    PERSONS,
    TEAMS,
    STADIUMS,
    COMPETITIONS,
    STAGE_NAMES,
    TEAM_CONTAINERS,
    COUNT,
};
using FORMATTER_FAMILY_REGISTRATION = void (*)();
// The owner of a record class installs its family's registration; null
// removes it.
void install_formatter_family(FORMATTER_FAMILY family, FORMATTER_FAMILY_REGISTRATION registration);

class MATCH_TRANSLATABLE_HELPER final : public vhmatch::TRANSLATABLE_HELPER {
public:
    // Flags 1 and 0, as the plain helper's.
    vhtranslation::TRANSLATABLE_REFERENCE make_team_translatable(const TEAM_BASE* team) const override;
    vhtranslation::TRANSLATABLE_REFERENCE make_stage_name_translatable(const STAGE_NAME* record) const override;
    vhtranslation::TRANSLATABLE_REFERENCE make_comp_translatable(const COMP* record) const override;
    // The injury's own translatable.
    vhtranslation::TRANSLATABLE_REFERENCE make_injury_translatable(const INJURY* record) const override;
    // Its flag is set when the stadium exists and has bit 0x400 of its flag word.
    vhtranslation::TRANSLATABLE_REFERENCE make_stadium_translatable(
        const vhmatch::MATCH_STADIUM* stadium) const override;
    // Persons, teams, stadiums, competitions, stage names, team containers.
    void register_formatters() override;
};

}  // namespace db
