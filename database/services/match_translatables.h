#pragma once
// The database's maker of the match texts' translatables.
//
// The match side asks its one process-wide vhmatch::TRANSLATABLE_HELPER for
// the translatables of teams, competitions, stage names, injuries and
// stadiums. The database's start-up installs db::MATCH_TRANSLATABLE_HELPER in
// its place: its makers build the database's own translatables, and its
// register_formatters registers the formatter families of the record
// classes, each installed here by its class's owner and empty until then.
//
// The database's match database helper hands out its records as the match
// side's entity handles, so a handle reaching this helper is the record
// itself; the conversions below are the one place that says so.
#include <cstddef>
#include <cstdint>

#include "database/match_shared/entity_handles.h"
#include "database/match_shared/match_translatables.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"

namespace db {

class COMP;
class FIXTURE_NAME;
class INJURY;
class STADIUM;
class STAGE_NAME;
class TEAM_BASE;

namespace handle_detail {
template <class HANDLE, class RECORD>
HANDLE to_handle(const RECORD* record) {
    return static_cast<HANDLE>(const_cast<void*>(static_cast<const void*>(record)));
}
template <class RECORD, class ENTITY>
const RECORD* to_record(ENTITY* handle) {
    return static_cast<const RECORD*>(static_cast<void*>(handle));
}
}  // namespace handle_detail

// A team always passes through TEAM_BASE, so a club's team and a nation's
// team come back as the pointer they went in as.
inline vhmatchshared::TEAM_HANDLE to_match_handle(const TEAM_BASE* team) {
    return handle_detail::to_handle<vhmatchshared::TEAM_HANDLE>(team);
}
inline vhmatchshared::COMP_HANDLE to_match_handle(const COMP* comp) {
    return handle_detail::to_handle<vhmatchshared::COMP_HANDLE>(comp);
}
inline vhmatchshared::STAGE_NAME_HANDLE to_match_handle(const STAGE_NAME* stage_name) {
    return handle_detail::to_handle<vhmatchshared::STAGE_NAME_HANDLE>(stage_name);
}
inline vhmatchshared::STADIUM_HANDLE to_match_handle(const STADIUM* stadium) {
    return handle_detail::to_handle<vhmatchshared::STADIUM_HANDLE>(stadium);
}
inline vhmatchshared::INJURY_HANDLE to_match_handle(const INJURY* injury) {
    return handle_detail::to_handle<vhmatchshared::INJURY_HANDLE>(injury);
}

inline const TEAM_BASE* record_of(vhmatchshared::TEAM_HANDLE team) {
    return handle_detail::to_record<TEAM_BASE>(team);
}
inline const COMP* record_of(vhmatchshared::COMP_HANDLE comp) { return handle_detail::to_record<COMP>(comp); }
inline const STAGE_NAME* record_of(vhmatchshared::STAGE_NAME_HANDLE stage_name) {
    return handle_detail::to_record<STAGE_NAME>(stage_name);
}
inline const STADIUM* record_of(vhmatchshared::STADIUM_HANDLE stadium) {
    return handle_detail::to_record<STADIUM>(stadium);
}
inline const INJURY* record_of(vhmatchshared::INJURY_HANDLE injury) {
    return handle_detail::to_record<INJURY>(injury);
}

// A team's translatable of the database: the match side's, holding the team
// record, taken from the pooled allocator as the database's others are.
class TEAM_TRANSLATABLE final : public vhmatch::MATCH_TEAM_TRANSLATABLE {
public:
    // No match team; the name-differs flag set and grammatical form 0, as the
    // match side's helper makes a plain team's.
    explicit TEAM_TRANSLATABLE(const TEAM_BASE* team_record)
        : MATCH_TEAM_TRANSLATABLE(to_match_handle(team_record), nullptr) {}
    const TEAM_BASE* get_team() const { return record_of(team); }

    static void* operator new(size_t size) { return vhtranslation::POOLED_TRANSLATABLE::operator new(size); }
    static void operator delete(void* block, size_t size) {
        vhtranslation::POOLED_TRANSLATABLE::operator delete(block, size);
    }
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
// removes it. Registrations run only while a translation manager exists.
void install_formatter_family(FORMATTER_FAMILY family, FORMATTER_FAMILY_REGISTRATION registration);

// The match team and person translatables stay the match side's.
class MATCH_TRANSLATABLE_HELPER final : public vhmatch::TRANSLATABLE_HELPER {
public:
    vhtranslation::TRANSLATABLE_REFERENCE make_team_translatable(vhmatchshared::TEAM_HANDLE team) override;
    vhtranslation::TRANSLATABLE_REFERENCE make_stage_name_translatable(
        vhmatchshared::STAGE_NAME_HANDLE stage_name) override;
    vhtranslation::TRANSLATABLE_REFERENCE make_comp_translatable(vhmatchshared::COMP_HANDLE comp) override;
    // The injury's own translatable.
    vhtranslation::TRANSLATABLE_REFERENCE make_injury_translatable(vhmatchshared::INJURY_HANDLE injury) override;
    // Its flag is set when the stadium exists and has bit 0x400 of its flag word.
    vhtranslation::TRANSLATABLE_REFERENCE make_stadium_translatable(const vhmatch::MATCH_STADIUM* stadium) override;
    // Persons, teams, stadiums, competitions, stage names, team containers.
    void register_formatters() override;
};

}  // namespace db
