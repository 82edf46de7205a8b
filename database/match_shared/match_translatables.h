#pragma once
// Match texts: the translatables that stand for persons, teams, stadiums,
// injuries, competitions and stage names in a message ("[%person#1]",
// "[%team#1-short]"), their formatters, and the shared helper that makes
// them. Printing goes through the match database helper. The database
// installs its own helper that makes record-backed translatables.
#include <cstdint>

#include "database/match_shared/entity_handles.h"
#include "generic/core/string.h"
#include "generic/object/symbol.h"
#include "generic/translation/translatable.h"

namespace vhmatchshared {
class I_DATABASE_HELPERS;
}

namespace vhmatch {

using vhmatchshared::COMP_HANDLE;
using vhmatchshared::INJURY_HANDLE;
using vhmatchshared::PERSON_HANDLE;
using vhmatchshared::STADIUM_HANDLE;
using vhmatchshared::STAGE_NAME_HANDLE;
using vhmatchshared::TEAM_HANDLE;

// A match as its persons see it: a database helper of its own, may be null,
// and its state word.
struct MATCH_HELPER_HOLDER {
    vhmatchshared::I_DATABASE_HELPERS* database_helper = nullptr;
    uint32_t state_word = 0;
};

// The state bit that stops the crowd from acting.
constexpr uint32_t MATCH_STATE_CROWD_SILENCED = 0x200;

// A person in a match: its own name texts and optionally a person handle.
class MATCH_PERSON {
public:
    // The holder's helper when it has one, else the process-wide helper.
    vhmatchshared::I_DATABASE_HELPERS* get_database_helper() const;
    // With a person handle the helper's display name ("full", "surname"),
    // else the person's own text.
    vhcore::STRING get_full_name() const;
    vhcore::STRING get_surname() const;

    vhcore::STRING full_name;
    vhcore::STRING surname;
    PERSON_HANDLE person = nullptr;
    const MATCH_HELPER_HOLDER* holder = nullptr;
};

// A team in a match: its names, its database team and the team it is linked
// with (the same team in the other match data, if any).
struct MATCH_TEAM {
    vhcore::STRING name;
    vhcore::STRING short_name;
    TEAM_HANDLE team = nullptr;
    const MATCH_TEAM* linked = nullptr;
};

struct MATCH_STADIUM {
    STADIUM_HANDLE stadium = nullptr;
};

// Type names and format words.
const vhcore::SYMBOL& person_type_symbol();  // "person"
const vhcore::SYMBOL& team_type_symbol();    // "team"
void init_match_text_symbols();

class MATCH_PERSON_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit MATCH_PERSON_TRANSLATABLE(const MATCH_PERSON* match_person) : person(match_person) {}
    // "female" or "male" by is_female; "person"; then the other word.
    const vhcore::SYMBOL& get_type() const override;
    const vhcore::SYMBOL& get_generic_type() const override { return person_type_symbol(); }
    const vhcore::SYMBOL& get_other_type() const override;
    bool is_female() const;

    const MATCH_PERSON* person;
    bool use_surname = false;
    bool fixed_text_a = false;
    bool fixed_text_b = false;
    bool female = false;  // of the fixed texts
    uint32_t person_index = 0xFFFFFFFFu;
};

// The database's team translatable derives from it.
class MATCH_TEAM_TRANSLATABLE : public vhtranslation::TRANSLATABLE {
public:
    MATCH_TEAM_TRANSLATABLE(TEAM_HANDLE team_record, const MATCH_TEAM* match_team_object)
        : team(team_record), match_team(match_team_object) {}
    const vhcore::SYMBOL& get_type() const override;  // "male_team"
    const vhcore::SYMBOL& get_generic_type() const override { return team_type_symbol(); }
    const vhcore::SYMBOL& get_other_type() const override;  // "female_team"
    int32_t get_grammar_form() const override { return grammatical_form; }
    // "short" when the match team's name differs from its linked team's.
    const vhcore::STRING& get_replacement_text(const vhcore::STRING& formatter_name) const override;

    TEAM_HANDLE team;
    const MATCH_TEAM* match_team;
    bool name_differs = true;
    uint8_t grammatical_form = 0;
};

class MATCH_STADIUM_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit MATCH_STADIUM_TRANSLATABLE(const MATCH_STADIUM* match_stadium) : stadium(match_stadium) {}
    const vhcore::SYMBOL& get_type() const override;  // "stadium"
    const MATCH_STADIUM* stadium;
};

class MATCH_INJURY_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit MATCH_INJURY_TRANSLATABLE(INJURY_HANDLE injury_handle) : injury(injury_handle) {}
    const vhcore::SYMBOL& get_type() const override;  // "injury"
    INJURY_HANDLE injury;
};

class MATCH_COMP_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit MATCH_COMP_TRANSLATABLE(COMP_HANDLE comp_handle) : comp(comp_handle) {}
    const vhcore::SYMBOL& get_type() const override;  // "comp"
    COMP_HANDLE comp;
};

class MATCH_STAGE_NAME_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit MATCH_STAGE_NAME_TRANSLATABLE(STAGE_NAME_HANDLE stage_name_handle) : stage_name(stage_name_handle) {}
    const vhcore::SYMBOL& get_type() const override;  // "stage_name"
    STAGE_NAME_HANDLE stage_name;
};

// Stands for nothing: the generic type three times.
class DUMMY_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    const vhcore::SYMBOL& get_type() const override { return vhtranslation::unknown_symbol(); }
};

// One class per type; an instance per format word it is registered under.
class MATCH_TEXT_FORMATTER : public vhtranslation::FORMATTER {
public:
    explicit MATCH_TEXT_FORMATTER(const vhcore::SYMBOL& format_word) : word_(format_word) {}
    const vhcore::SYMBOL& get_name() const override { return word_; }

protected:
    vhcore::SYMBOL word_;
};

// "default", "uppercase", "hidden", "his", "he", "He", "you", "your", "surname".
class MATCH_PERSON_DEFAULT_FORMATTER final : public MATCH_TEXT_FORMATTER {
public:
    using MATCH_TEXT_FORMATTER::MATCH_TEXT_FORMATTER;
    const vhcore::SYMBOL& get_type() const override { return person_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// "default", "uppercase", "short", "hidden".
class MATCH_TEAM_DEFAULT_FORMATTER final : public MATCH_TEXT_FORMATTER {
public:
    using MATCH_TEXT_FORMATTER::MATCH_TEXT_FORMATTER;
    const vhcore::SYMBOL& get_type() const override { return team_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// The helper's name of the entity; nothing for a null one.
#define VHMATCH_NAME_FORMATTER(CLASS)                                                                      \
    class CLASS final : public MATCH_TEXT_FORMATTER {                                                     \
    public:                                                                                               \
        CLASS() : MATCH_TEXT_FORMATTER(vhtranslation::default_symbol()) {}                                \
        const vhcore::SYMBOL& get_type() const override;                                                  \
        void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&, \
                    vhcore::STRING_BUILDER& out) const override;                                          \
    }

VHMATCH_NAME_FORMATTER(MATCH_STADIUM_DEFAULT_FORMATTER);
VHMATCH_NAME_FORMATTER(MATCH_INJURY_DEFAULT_FORMATTER);
VHMATCH_NAME_FORMATTER(MATCH_COMP_DEFAULT_FORMATTER);
VHMATCH_NAME_FORMATTER(MATCH_STAGE_NAME_DEFAULT_FORMATTER);

#undef VHMATCH_NAME_FORMATTER

// An action of a match participant; the helpers mark its flag.
struct MATCH_ACTION {
    uint64_t flag = 0;
};

class ACTIONS_HELPER {
public:
    virtual ~ACTIONS_HELPER() = default;
    virtual void prepare() = 0;
    virtual void mark_action(const MATCH_PERSON* participant, MATCH_ACTION& action) const = 0;
};

// Marks a crowd action: flag 1 unless the participant's match has the crowd
// silenced (state bit 0x200), then 0. A participant without a match is left
// alone.
class CROWD_ACTION_HELPER final : public ACTIONS_HELPER {
public:
    void prepare() override {}
    void mark_action(const MATCH_PERSON* participant, MATCH_ACTION& action) const override {
        mark_crowd_action(participant, action);
    }
    static void mark_crowd_action(const MATCH_PERSON* participant, MATCH_ACTION& action);
};
// The one helper of the run.
const CROWD_ACTION_HELPER& get_crowd_action_helper();

// The maker of match translatables; each maker answers a new translatable.
class TRANSLATABLE_HELPER {
public:
    virtual ~TRANSLATABLE_HELPER() = default;
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_team_translatable(TEAM_HANDLE team);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_stage_name_translatable(STAGE_NAME_HANDLE stage_name);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_comp_translatable(COMP_HANDLE comp);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_injury_translatable(INJURY_HANDLE injury);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_stadium_translatable(const MATCH_STADIUM* stadium);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_match_team_translatable(const MATCH_TEAM* match_team);
    virtual vhtranslation::TRANSLATABLE_REFERENCE make_person_translatable(const MATCH_PERSON* person);
    // Registers the six formatter families, replacing any registered before.
    virtual void register_formatters();
};

// The shared helper, made on first use; its formatters are registered with
// the translation manager before its first translatable is made.
TRANSLATABLE_HELPER& get_translatable_helper();
// Deletes the current helper and installs another (null: a plain one on the
// next use); its formatters register on the next use.
void install_translatable_helper(TRANSLATABLE_HELPER* helper);
// Makes sure the shared helper's formatters are registered with the current
// translation manager (record translatables check this before they make a
// translatable); nothing while there is no manager.
void ensure_match_formatters_registered();

// A DUMMY_TRANSLATABLE for null, else the shared helper's translatable.
vhtranslation::TRANSLATABLE_REFERENCE get_team_translatable(TEAM_HANDLE team);
vhtranslation::TRANSLATABLE_REFERENCE get_comp_translatable(COMP_HANDLE comp);

}  // namespace vhmatch
