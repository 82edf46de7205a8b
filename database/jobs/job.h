#pragma once
// A person's job at a club or nation as the value of a "job" placeholder
// ("[%job#1-short]"), and the seven job formatters that share one format.
// Choosing the job's title (player-type texts, team names, plurals) belongs
// to the job texts, which install their chooser here; until they do a job
// prints nothing.
#include <cstdint>

#include "generic/core/string_builder.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"
#include "generic/translation/variant.h"

namespace db {

class TEAM_BASE;

const vhcore::SYMBOL& job_type_symbol();  // "job"

class JOB final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // The first job made with a translation manager registers the seven
    // formatters with it.
    JOB();
    const vhcore::SYMBOL& get_type() const override { return job_type_symbol(); }
    // The job's value: its grammatical form, 0 while unknown (-1).
    int32_t get_grammar_form() const override { return get_job_value(); }
    int8_t get_job_value() const { return grammar_form == -1 ? 0 : grammar_form; }

    const TEAM_BASE* team = nullptr;  // where the job is held, or none
    uint8_t job_code = 0;             // even codes are jobs; the low bit marks the odd variant
    uint8_t team_type = 255;          // the team type named when there is no team (255: none)
    uint8_t force_lower_case = 0;
    mutable int8_t grammar_form = -1;  // learnt while the title is chosen
};

// The words of the placeholder's option text (case-sensitive substrings).
struct JOB_TEXT_OPTIONS {
    bool female = false;       // "Female" or "female"
    bool abbreviated = false;  // "abbreviated"
    bool short_form = false;   // "short"
    bool plural = false;       // "plural"
    bool lower = false;        // "lowercase", or the job's own flag
};
JOB_TEXT_OPTIONS read_job_text_options(const vhcore::STRING& option_text, const JOB& job);

// Writes the job's title for the options; also sets its grammar form.
using JOB_TEXT_CHOOSER = void (*)(const JOB& job, const JOB_TEXT_OPTIONS& options,
                                  const vhtranslation::VARIABLE& placeholder, vhcore::STRING_BUILDER& out);
void install_job_text_chooser(JOB_TEXT_CHOOSER chooser);

class JOB_DEFAULT_FORMATTER : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return job_type_symbol(); }
    // Shared by all seven: reads the options and hands them to the chooser.
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const final;
};

#define DB_JOB_FORMATTER(CLASS)                                  \
    class CLASS final : public JOB_DEFAULT_FORMATTER {           \
    public:                                                      \
        const vhcore::SYMBOL& get_name() const override;         \
    }

DB_JOB_FORMATTER(JOB_SHORT_FORMATTER);        // "short"
DB_JOB_FORMATTER(JOB_ABBREVIATED_FORMATTER);  // "abbreviated"
DB_JOB_FORMATTER(JOB_LOWERCASE_FORMATTER);    // "lowercase"
DB_JOB_FORMATTER(JOB_PLURAL_FORMATTER);       // "plural"
DB_JOB_FORMATTER(JOB_female_FORMATTER);       // "female"
DB_JOB_FORMATTER(JOB_FEMALE_FORMATTER);       // "Female"

#undef DB_JOB_FORMATTER

// Interns "job" and the formatter names (database start-up).
void register_job_formatter_names();

}  // namespace db
