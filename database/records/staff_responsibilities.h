#pragma once
// Staff responsibilities of clubs and nations: for each responsibility kind
// and team, the person of the staff who holds it. The container keeps the
// list in its in-game data; the responsibility library (kinds, exclusions,
// delegation to a parent club, job suitability, candidates, default lists)
// is an interface the staff code installs. Its default knows no kinds and
// finds nobody, as in an editor without staff rules.
#include <cstdint>
#include <vector>

namespace db {

class DATABASE_RECORD;
class PERSON;
class TEAM_BASE;
class TEAM_CONTAINER;

inline constexpr uint8_t NO_TEAM_CODE = 255;

// One responsibility. The person is a person-table index (flag 1) or a
// unique id (flag 0); (-1, 1) is vacant.
struct RESPONSIBILITY_ENTRY {
    static constexpr uint32_t VACANT = 0xFFFFFFFFu;
    // Bit 1: a vacated entry is kept rather than removed. Bit 2: refilled
    // with the second candidate when the first is human.
    static constexpr uint8_t FLAG_KEEP_VACANT = 0x02;
    static constexpr uint8_t FLAG_SECOND_CANDIDATE = 0x04;
    static constexpr uint8_t FLAG_VACATED = 0x08;

    bool is_vacant() const { return person == VACANT && person_is_index == 1; }
    // Vacant, with flag bits 2 and 3 set to 1 and 0.
    void vacate() {
        person = VACANT;
        person_is_index = 1;
        flags = static_cast<uint8_t>((flags | FLAG_SECOND_CANDIDATE) & ~FLAG_VACATED);
    }

    uint32_t person = VACANT;
    uint8_t person_is_index = 1;
    uint8_t kind = 0;
    uint8_t team_code = NO_TEAM_CODE;
    uint16_t job_code = 0;
    uint8_t flags = 0;
};

struct RESPONSIBILITY_LIST {
    std::vector<RESPONSIBILITY_ENTRY> entries;
};

struct RESPONSIBILITY_LIST_DELETER {
    void operator()(RESPONSIBILITY_LIST* list) const;
};

class RESPONSIBILITY_LIBRARY {
public:
    virtual ~RESPONSIBILITY_LIBRARY();
    // Every kind the library knows, in order.
    virtual std::vector<uint8_t> kinds() const { return {}; }
    virtual bool is_excluded(uint8_t kind) const;
    virtual bool is_delegated_to_parent(uint8_t kind, uint8_t team_code) const;
    virtual bool may_follow_parent(uint8_t kind) const;
    virtual bool needs_team(uint8_t kind) const;
    virtual bool is_tied_to_active_team(uint8_t kind) const;
    // May change the code; false declines the look-up.
    virtual bool adjust_team_code(uint8_t kind, uint8_t& team_code) const;
    virtual bool lists_kind_for_code(uint8_t kind, uint8_t team_code) const;
    virtual bool job_conflicts(uint8_t kind, uint8_t team_code, int32_t job_group, const TEAM_BASE* team) const;
    virtual std::vector<uint16_t> suitable_jobs(uint8_t kind, uint8_t team_code) const;
    virtual PERSON* find_person(uint16_t job, uint16_t preferred_job, const TEAM_CONTAINER& container,
                                const TEAM_BASE* team, bool include_humans) const;
    // The candidates for a kind and team, best first.
    virtual std::vector<PERSON*> candidates(const TEAM_CONTAINER& container, uint8_t kind,
                                            const TEAM_BASE* team) const;
    // The job of the first entry of the kind and code in the default list
    // of a nation or a competition; false without one.
    virtual bool find_default_job(const DATABASE_RECORD& owner, uint8_t kind, uint8_t team_code, uint16_t& job) const;
    // The kinds 122-125, 128-131, 134, 135, 138-145, 150-156 and 158.
    static bool is_personal(uint8_t kind);

    // The list operations: the entry of a kind and code, and the add that
    // replaces an entry's person or appends a new entry.
    static RESPONSIBILITY_ENTRY* find_entry(RESPONSIBILITY_LIST& list, uint8_t kind, uint8_t team_code);
    static void add_entry(RESPONSIBILITY_LIST& list, uint8_t kind, uint8_t team_code, uint16_t job_code,
                          const PERSON* person);
};

RESPONSIBILITY_LIBRARY& responsibility_library();
// Not owned; null restores the default. Answers the previous one.
RESPONSIBILITY_LIBRARY* install_responsibility_library(RESPONSIBILITY_LIBRARY* replacement);

// The person an entry names, looked up in the person table; none when it
// names nobody who exists.
PERSON* get_entry_person(const RESPONSIBILITY_ENTRY& entry);

}  // namespace db
