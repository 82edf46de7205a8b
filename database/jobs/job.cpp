#include "database/jobs/job.h"

#include <atomic>

#include "generic/translation/translation_manager.h"

namespace db {

using vhtranslation::FORMATTER_REFERENCE;

namespace {

std::atomic<JOB_TEXT_CHOOSER> g_chooser{nullptr};

enum NAME { SHORT, ABBREVIATED, LOWERCASE, PLURAL, CAPITAL_FEMALE, FEMALE };

const vhcore::SYMBOL& name_symbol(NAME which) {
    static const vhcore::SYMBOL names[] = {
        vhcore::SYMBOL::intern("short"),  vhcore::SYMBOL::intern("abbreviated"), vhcore::SYMBOL::intern("lowercase"),
        vhcore::SYMBOL::intern("plural"), vhcore::SYMBOL::intern("Female"),      vhcore::SYMBOL::intern("female"),
    };
    return names[which];
}

void register_family(vhtranslation::TRANSLATION_MANAGER& manager) {
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new JOB_DEFAULT_FORMATTER()),  FORMATTER_REFERENCE(new JOB_SHORT_FORMATTER()),
        FORMATTER_REFERENCE(new JOB_ABBREVIATED_FORMATTER()), FORMATTER_REFERENCE(new JOB_LOWERCASE_FORMATTER()),
        FORMATTER_REFERENCE(new JOB_PLURAL_FORMATTER()),   FORMATTER_REFERENCE(new JOB_female_FORMATTER()),
        FORMATTER_REFERENCE(new JOB_FEMALE_FORMATTER()),
    };
    for (const FORMATTER_REFERENCE& formatter : formatters) manager.register_formatter(formatter);
}

bool has_word(const vhcore::STRING& text, const char* word) {
    return text.contains_literal(vhcore::STRING_LITERAL(word), 0);
}

}  // namespace

const vhcore::SYMBOL& job_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("job");
    return symbol;
}

void register_job_formatter_names() {
    job_type_symbol();
    name_symbol(SHORT);
}

JOB::JOB() {
    static const vhcore::SYMBOL key =
        vhtranslation::make_formatter_key(job_type_symbol().get_name(), vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_family);
}

JOB_TEXT_OPTIONS read_job_text_options(const vhcore::STRING& text, const JOB& job) {
    JOB_TEXT_OPTIONS options;
    options.female = has_word(text, "Female") || has_word(text, "female");
    options.abbreviated = has_word(text, "abbreviated");
    options.short_form = has_word(text, "short");
    options.plural = has_word(text, "plural");
    options.lower = job.force_lower_case != 0 || has_word(text, "lowercase");
    return options;
}

void install_job_text_chooser(JOB_TEXT_CHOOSER chooser) { g_chooser.store(chooser, std::memory_order_release); }

void JOB_DEFAULT_FORMATTER::format(const vhtranslation::TRANSLATABLE_REFERENCE& target,
                                   const vhtranslation::VARIABLE& placeholder, vhcore::STRING_BUILDER& out) const {
    const JOB* job = dynamic_cast<const JOB*>(target.get());
    if (!job) return;
    job->grammar_form = -1;
    const JOB_TEXT_CHOOSER chooser = g_chooser.load(std::memory_order_acquire);
    if (!chooser) return;
    chooser(*job, read_job_text_options(vhtranslation::get_placeholder_options_text(placeholder), *job), placeholder,
            out);
}

const vhcore::SYMBOL& JOB_SHORT_FORMATTER::get_name() const { return name_symbol(SHORT); }
const vhcore::SYMBOL& JOB_ABBREVIATED_FORMATTER::get_name() const { return name_symbol(ABBREVIATED); }
const vhcore::SYMBOL& JOB_LOWERCASE_FORMATTER::get_name() const { return name_symbol(LOWERCASE); }
const vhcore::SYMBOL& JOB_PLURAL_FORMATTER::get_name() const { return name_symbol(PLURAL); }
const vhcore::SYMBOL& JOB_female_FORMATTER::get_name() const { return name_symbol(FEMALE); }
const vhcore::SYMBOL& JOB_FEMALE_FORMATTER::get_name() const { return name_symbol(CAPITAL_FEMALE); }

}  // namespace db
