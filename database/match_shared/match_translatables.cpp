#include "database/match_shared/match_translatables.h"

#include <atomic>
#include <mutex>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_texts.h"
#include "generic/core/unicode.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/variant.h"

namespace vhmatch {

using vhcore::STRING;
using vhcore::STRING_BUILDER;
using vhcore::SYMBOL;
using vhmatchshared::I_DATABASE_HELPERS;
using vhtranslation::FORMATTER_REFERENCE;
using vhtranslation::TRANSLATABLE_REFERENCE;

namespace {

enum WORD {
    W_PERSON, W_MALE, W_FEMALE, W_TEAM, W_MALE_TEAM, W_FEMALE_TEAM, W_STADIUM, W_COMP, W_STAGE_NAME, W_INJURY,
    W_SURNAME, W_SHORT, W_UPPERCASE, W_HIDDEN, W_HE, W_HE_CAPITAL, W_HIS, W_YOU, W_YOUR, W_WORDS
};

const SYMBOL& word(WORD which) {
    static const SYMBOL words[W_WORDS] = {
        SYMBOL::intern("person"),  SYMBOL::intern("male"),      SYMBOL::intern("female"),
        SYMBOL::intern("team"),    SYMBOL::intern("male_team"), SYMBOL::intern("female_team"),
        SYMBOL::intern("stadium"), SYMBOL::intern("comp"),      SYMBOL::intern("stage_name"),
        SYMBOL::intern("injury"),  SYMBOL::intern("surname"),   SYMBOL::intern("short"),
        SYMBOL::intern("uppercase"), SYMBOL::intern("hidden"),  SYMBOL::intern("he"),
        SYMBOL::intern("He"),      SYMBOL::intern("his"),       SYMBOL::intern("you"),
        SYMBOL::intern("your"),
    };
    return words[which];
}

std::mutex g_helper_lock;
TRANSLATABLE_HELPER* g_helper = nullptr;  // guarded by g_helper_lock
// The serial of the translation manager that holds the current helper's
// formatters; 0 for none. A manager made anew starts without them.
std::atomic<uint64_t> g_registered_with{0};

I_DATABASE_HELPERS* helper_of(const MATCH_PERSON* person) {
    return person ? person->get_database_helper() : vhmatchshared::get_match_database_helper();
}

void append_text(STRING_BUILDER& out, const STRING& text, bool upper) {
    out.append_string(upper ? vhcore::to_upper_unicode(text) : text);
}

void delete_helper_at_exit() {
    std::lock_guard<std::mutex> hold(g_helper_lock);
    delete g_helper;
    g_helper = nullptr;
}

// An installed helper is deleted at exit as a plain one made on first use is.
void delete_helper_at_exit_once() {
    static std::once_flag exit_registration;
    std::call_once(exit_registration, [] { std::atexit(&delete_helper_at_exit); });
}

// The caller holds g_helper_lock.
TRANSLATABLE_HELPER& current_helper_locked() {
    if (!g_helper) {
        delete_helper_at_exit_once();
        g_helper = new TRANSLATABLE_HELPER();
    }
    return *g_helper;
}

}  // namespace

const SYMBOL& person_type_symbol() { return word(W_PERSON); }
const SYMBOL& team_type_symbol() { return word(W_TEAM); }

void init_match_text_symbols() {
    static const char* const pronouns[] = {"he",     "He",     "him",    "himself", "Himself", "Him",  "his",
                                           "His",    "I",      "me",     "Me",      "mine",    "my",   "My",
                                           "myself", "Myself", "you",    "your",    "Your",    "You",  "yourself",
                                           "Yourself"};
    word(W_PERSON);
    for (const char* pronoun : pronouns) SYMBOL::intern(pronoun);
}

// ---------------------------------------------------------------- match objects

I_DATABASE_HELPERS* MATCH_PERSON::get_database_helper() const {
    if (holder && holder->database_helper) return holder->database_helper;
    return vhmatchshared::get_match_database_helper();
}

STRING MATCH_PERSON::get_full_name() const {
    I_DATABASE_HELPERS* helper = get_database_helper();
    return person && helper ? helper->get_person_display_name(person, "full") : full_name;
}

STRING MATCH_PERSON::get_surname() const {
    I_DATABASE_HELPERS* helper = get_database_helper();
    return person && helper ? helper->get_person_display_name(person, "surname") : surname;
}

// ---------------------------------------------------------------- translatables

const SYMBOL& MATCH_PERSON_TRANSLATABLE::get_type() const { return word(is_female() ? W_FEMALE : W_MALE); }
const SYMBOL& MATCH_PERSON_TRANSLATABLE::get_other_type() const { return word(is_female() ? W_MALE : W_FEMALE); }

bool MATCH_PERSON_TRANSLATABLE::is_female() const {
    if (fixed_text_a || fixed_text_b) return female;
    I_DATABASE_HELPERS* helper = helper_of(person);
    if (!helper) return false;
    if (person_index == 0xFFFFFFFFu) return person && person->person && helper->get_pife_flag(person->person);
    const vhmatchshared::PERSON_HANDLE cached = helper->get_value_by_index(static_cast<int32_t>(person_index));
    return cached && helper->get_pife_flag(cached);
}

const SYMBOL& MATCH_TEAM_TRANSLATABLE::get_type() const { return word(W_MALE_TEAM); }
const SYMBOL& MATCH_TEAM_TRANSLATABLE::get_other_type() const { return word(W_FEMALE_TEAM); }

const STRING& MATCH_TEAM_TRANSLATABLE::get_replacement_text(const STRING&) const {
    static const STRING short_text("short");
    return name_differs ? short_text : STRING::empty_string();
}

const SYMBOL& MATCH_STADIUM_TRANSLATABLE::get_type() const { return word(W_STADIUM); }
const SYMBOL& MATCH_INJURY_TRANSLATABLE::get_type() const { return word(W_INJURY); }
const SYMBOL& MATCH_COMP_TRANSLATABLE::get_type() const { return word(W_COMP); }
const SYMBOL& MATCH_STAGE_NAME_TRANSLATABLE::get_type() const { return word(W_STAGE_NAME); }

// ---------------------------------------------------------------- formatters

void MATCH_PERSON_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                                            STRING_BUILDER& out) const {
    for (const WORD pronoun : {W_HIS, W_HE_CAPITAL, W_HE, W_YOU, W_YOUR}) {
        if (word_ == word(pronoun)) {
            out.append_string(word_.get_name());
            return;
        }
    }
    if (word_ == word(W_HIDDEN)) return;
    const bool upper = word_ == word(W_UPPERCASE);
    const MATCH_PERSON_TRANSLATABLE* t = dynamic_cast<const MATCH_PERSON_TRANSLATABLE*>(target.get());
    if (!t) return;
    if (t->fixed_text_a || t->fixed_text_b) {
        const uint32_t id = t->fixed_text_a ? (t->female ? 376202 : 261780) : (t->female ? 376203 : 248735);
        append_text(out, vhtranslation::render_translation_id(id), upper);
        return;
    }
    if (t->person_index == 0xFFFFFFFFu) {
        if (!t->person) return;
        const bool surname = t->use_surname || word_ == word(W_SURNAME);
        append_text(out, surname ? t->person->get_surname() : t->person->get_full_name(), upper);
        return;
    }
    I_DATABASE_HELPERS* helper = helper_of(t->person);
    const vhmatchshared::PERSON_HANDLE cached =
        helper ? helper->get_value_by_index(static_cast<int32_t>(t->person_index)) : nullptr;
    if (!cached) return;
    STRING text;
    vhmatchshared::make_person_text(text, cached, vhtranslation::EMBEDDED_DATA_NONE, nullptr);
    append_text(out, text, upper);
}

void MATCH_TEAM_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target,
                                          const vhtranslation::VARIABLE& placeholder, STRING_BUILDER& out) const {
    if (word_ == word(W_HIDDEN)) return;
    const MATCH_TEAM_TRANSLATABLE* t = dynamic_cast<const MATCH_TEAM_TRANSLATABLE*>(target.get());
    if (!t) return;
    STRING text;
    if (t->match_team) {
        const bool short_form = vhtranslation::get_placeholder_options_text(placeholder).view() == "short";
        text = short_form ? t->match_team->short_name : t->match_team->name;
    } else if (t->team) {
        if (I_DATABASE_HELPERS* helper = vhmatchshared::get_match_database_helper()) text = helper->get_name(t->team);
    }
    append_text(out, text, word_ == word(W_UPPERCASE));
}

const SYMBOL& MATCH_STADIUM_DEFAULT_FORMATTER::get_type() const { return word(W_STADIUM); }
const SYMBOL& MATCH_INJURY_DEFAULT_FORMATTER::get_type() const { return word(W_INJURY); }
const SYMBOL& MATCH_COMP_DEFAULT_FORMATTER::get_type() const { return word(W_COMP); }
const SYMBOL& MATCH_STAGE_NAME_DEFAULT_FORMATTER::get_type() const { return word(W_STAGE_NAME); }

void MATCH_STADIUM_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                                             STRING_BUILDER& out) const {
    const auto* t = dynamic_cast<const MATCH_STADIUM_TRANSLATABLE*>(target.get());
    I_DATABASE_HELPERS* helper = vhmatchshared::get_match_database_helper();
    if (t && t->stadium && t->stadium->stadium && helper) out.append_string(helper->get_name(t->stadium->stadium));
}

void MATCH_INJURY_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                                            STRING_BUILDER& out) const {
    const auto* t = dynamic_cast<const MATCH_INJURY_TRANSLATABLE*>(target.get());
    I_DATABASE_HELPERS* helper = vhmatchshared::get_match_database_helper();
    if (t && t->injury && helper) out.append_string(helper->get_name(t->injury));
}

void MATCH_COMP_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                                          STRING_BUILDER& out) const {
    const auto* t = dynamic_cast<const MATCH_COMP_TRANSLATABLE*>(target.get());
    I_DATABASE_HELPERS* helper = vhmatchshared::get_match_database_helper();
    if (t && t->comp && helper) out.append_string(helper->get_name(t->comp));
}

void MATCH_STAGE_NAME_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                                                STRING_BUILDER& out) const {
    const auto* t = dynamic_cast<const MATCH_STAGE_NAME_TRANSLATABLE*>(target.get());
    I_DATABASE_HELPERS* helper = vhmatchshared::get_match_database_helper();
    if (t && t->stage_name && helper) out.append_string(helper->get_name(t->stage_name));
}

// ---------------------------------------------------------------- the helper

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_team_translatable(TEAM_HANDLE team) {
    return TRANSLATABLE_REFERENCE(new MATCH_TEAM_TRANSLATABLE(team, nullptr));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_stage_name_translatable(STAGE_NAME_HANDLE stage_name) {
    return TRANSLATABLE_REFERENCE(new MATCH_STAGE_NAME_TRANSLATABLE(stage_name));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_comp_translatable(COMP_HANDLE comp) {
    return TRANSLATABLE_REFERENCE(new MATCH_COMP_TRANSLATABLE(comp));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_injury_translatable(INJURY_HANDLE injury) {
    return TRANSLATABLE_REFERENCE(new MATCH_INJURY_TRANSLATABLE(injury));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_stadium_translatable(const MATCH_STADIUM* stadium) {
    return TRANSLATABLE_REFERENCE(new MATCH_STADIUM_TRANSLATABLE(stadium));
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_match_team_translatable(const MATCH_TEAM* match_team) {
    auto* t = new MATCH_TEAM_TRANSLATABLE(match_team ? match_team->team : nullptr, match_team);
    t->name_differs = !(match_team && match_team->linked &&
                        match_team->short_name.view() == match_team->linked->short_name.view());
    return TRANSLATABLE_REFERENCE(t);
}

TRANSLATABLE_REFERENCE TRANSLATABLE_HELPER::make_person_translatable(const MATCH_PERSON* person) {
    return TRANSLATABLE_REFERENCE(new MATCH_PERSON_TRANSLATABLE(person));
}

void TRANSLATABLE_HELPER::register_formatters() {
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const SYMBOL& default_word = vhtranslation::default_symbol();
    for (const SYMBOL& w : {default_word, word(W_UPPERCASE), word(W_HIDDEN), word(W_HIS), word(W_HE),
                            word(W_HE_CAPITAL), word(W_YOU), word(W_YOUR), word(W_SURNAME)})
        manager->register_formatter(FORMATTER_REFERENCE(new MATCH_PERSON_DEFAULT_FORMATTER(w)));
    for (const SYMBOL& w : {default_word, word(W_UPPERCASE), word(W_SHORT), word(W_HIDDEN)})
        manager->register_formatter(FORMATTER_REFERENCE(new MATCH_TEAM_DEFAULT_FORMATTER(w)));
    manager->register_formatter(FORMATTER_REFERENCE(new MATCH_STADIUM_DEFAULT_FORMATTER()));
    manager->register_formatter(FORMATTER_REFERENCE(new MATCH_INJURY_DEFAULT_FORMATTER()));
    manager->register_formatter(FORMATTER_REFERENCE(new MATCH_COMP_DEFAULT_FORMATTER()));
    manager->register_formatter(FORMATTER_REFERENCE(new MATCH_STAGE_NAME_DEFAULT_FORMATTER()));
}

void ensure_match_formatters_registered() {
    // Known by the manager's serial rather than by a formatter it holds: the
    // database's helper registers families that may still be empty.
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const uint64_t serial = manager->get_serial();
    if (g_registered_with.load(std::memory_order_acquire) == serial) return;
    std::lock_guard<std::mutex> hold(g_helper_lock);
    if (g_registered_with.load(std::memory_order_acquire) == serial) return;
    current_helper_locked().register_formatters();
    g_registered_with.store(serial, std::memory_order_release);
}

TRANSLATABLE_HELPER& get_translatable_helper() {
    ensure_match_formatters_registered();
    std::lock_guard<std::mutex> hold(g_helper_lock);
    return current_helper_locked();
}

void install_translatable_helper(TRANSLATABLE_HELPER* helper) {
    delete_helper_at_exit_once();
    std::lock_guard<std::mutex> hold(g_helper_lock);
    delete g_helper;
    g_helper = helper;
    g_registered_with.store(0, std::memory_order_release);
}

TRANSLATABLE_REFERENCE get_team_translatable(TEAM_HANDLE team) {
    if (!team) return TRANSLATABLE_REFERENCE(new DUMMY_TRANSLATABLE());
    return get_translatable_helper().make_team_translatable(team);
}

TRANSLATABLE_REFERENCE get_comp_translatable(COMP_HANDLE comp) {
    if (!comp) return TRANSLATABLE_REFERENCE(new DUMMY_TRANSLATABLE());
    return get_translatable_helper().make_comp_translatable(comp);
}

void CROWD_ACTION_HELPER::mark_crowd_action(const MATCH_PERSON* participant, MATCH_ACTION& action) {
    if (!participant || !participant->holder) return;
    action.flag = (participant->holder->state_word & MATCH_STATE_CROWD_SILENCED) ? 0 : 1;
}

const CROWD_ACTION_HELPER& get_crowd_action_helper() {
    static const CROWD_ACTION_HELPER helper;
    return helper;
}

}  // namespace vhmatch
