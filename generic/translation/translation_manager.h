#pragma once
// The one object that owns the language the program shows: the formatter and
// modifier registries, the grammar word tables, the loaded texts and the
// settings that govern them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"
#include "generic/translation/translatable.h"
#include "generic/translation/translation.h"

namespace vhtranslation {

// Grammar help for the loaded language.
class LANGUAGE_HELPER : public vhcore::REFERENCE_COUNTED<LANGUAGE_HELPER> {
public:
    ~LANGUAGE_HELPER() override = default;
    virtual int32_t get_plural_form(int64_t number) const = 0;
    virtual bool has_number_words() const = 0;
};

class ITALIAN_LANGUAGE_HELPER final : public LANGUAGE_HELPER {
public:
    int32_t get_plural_form(int64_t number) const override;
    bool has_number_words() const override { return true; }
};

class RUSSIAN_LANGUAGE_HELPER final : public LANGUAGE_HELPER {
public:
    int32_t get_plural_form(int64_t number) const override;
    bool has_number_words() const override { return false; }
};

// The helper of a language name ("italian", "russian"); none for the others.
vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> make_language_helper(const vhcore::SYMBOL& language);

// Locale code of a language name; "en_GB" for an unknown one.
vhcore::STRING get_locale_code(const vhcore::STRING& language);
// Index of a known language (0 to 23), -1 for an unknown one.
int32_t get_language_index(const vhcore::STRING& language);
// The 24 known language names in index order.
const std::vector<vhcore::SYMBOL>& get_known_language_symbols();

// Word before or after a placeholder: word key -> grammar form -> text.
using WORD_TABLE = std::map<vhcore::SYMBOL, std::map<int32_t, vhcore::STRING>>;

struct TRANSLATION_ROW {
    uint32_t id = 0;
    int32_t variant = 0;
    TRANSLATION_ENTRY* entry = nullptr;
};

// The entries the table's rows point at. A language has tens of thousands:
// they are made side by side in a few large blocks rather than one by one,
// and stay where they are until clear().
class TRANSLATION_ENTRY_STORE {
public:
    TRANSLATION_ENTRY_STORE() = default;
    TRANSLATION_ENTRY_STORE(const TRANSLATION_ENTRY_STORE&) = delete;
    TRANSLATION_ENTRY_STORE& operator=(const TRANSLATION_ENTRY_STORE&) = delete;
    ~TRANSLATION_ENTRY_STORE() { clear(); }

    // Makes room for `count` more entries in one block.
    void reserve(size_t count);
    template <class... ARGUMENTS>
    TRANSLATION_ENTRY* make(ARGUMENTS&&... arguments) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) add_block(0);
        BLOCK& block = blocks_.back();
        TRANSLATION_ENTRY* entry =
            ::new (block.entries + block.used) TRANSLATION_ENTRY(std::forward<ARGUMENTS>(arguments)...);
        ++block.used;
        return entry;
    }
    // Destroys every entry and frees the blocks.
    void clear();

private:
    struct BLOCK {
        TRANSLATION_ENTRY* entries = nullptr;
        size_t used = 0;
        size_t capacity = 0;
    };
    void add_block(size_t at_least);

    std::vector<BLOCK> blocks_;
};

// Debug word bits.
enum TRANSLATION_DEBUG_FLAGS : uint32_t {
    TRANSLATION_DEBUG_SHOW_ID = 1,
    TRANSLATION_DEBUG_SHOW_FORM = 2,
    TRANSLATION_DEBUG_COUNT_USAGE = 4,
    TRANSLATION_DEBUG_PSEUDO = 8,
};

struct TRANSLATION_MANAGER_IMP {
    std::map<vhcore::SYMBOL, FORMATTER_REFERENCE> modifiers;
    std::map<vhcore::SYMBOL, FORMATTER_REFERENCE> formatters;
    WORD_TABLE prefix_words;
    WORD_TABLE suffix_words;
    // Read by rendering threads while a loader may switch it.
    std::atomic<vhcore::SYMBOL> current_language{vhcore::SYMBOL()};
    vhcore::SYMBOL requested_language;
    std::vector<TRANSLATION_ROW> table;
    std::vector<TRANSLATION_ROW> pending;
    // Owns the entries of both row lists.
    TRANSLATION_ENTRY_STORE entries;
    std::set<std::string, std::less<>> hidden_languages;
    std::vector<TRANSLATION_ENTRY*> loaded_entries;
    std::map<uint32_t, uint32_t> usage;
    vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> language_helper;
    vhcore::INPUT_STREAM* base_cache_stream = nullptr;     // one reference held
    vhcore::INPUT_STREAM* changes_cache_stream = nullptr;  // one reference held
    // Guards the table, the entries, the streams, the usage map and the helper.
    mutable std::recursive_mutex lock;
    uint64_t loaded_text_count = 0;
    int64_t maximum_texts = -1;
    std::atomic<uint32_t> flags{0};
    uint32_t preferred_variant = 1;
    uint16_t use_clock = 0;
    uint8_t preload_all = 1;
    uint8_t table_sorted = 1;
    uint8_t no_language_files = 0;
    uint8_t right_to_left = 0;
};

class TRANSLATION_MANAGER : public vhcore::MANUAL_SINGLETON<TRANSLATION_MANAGER> {
public:
    using FORMATTER_REGISTRATION = void (*)();
    struct CREATION_ARGUMENTS {
        vhcore::SYMBOL requested_language;
        FORMATTER_REGISTRATION register_formatters = nullptr;
        bool no_language_files = false;
    };

    // The application's creation arguments, the same three fields. Only
    // made by naming the type, so `create({})` stays the bare creation.
    struct APPLICATION_ARGUMENTS : CREATION_ARGUMENTS {
        APPLICATION_ARGUMENTS(vhcore::SYMBOL requested, FORMATTER_REGISTRATION registration, bool no_files)
            : CREATION_ARGUMENTS{requested, registration, no_files} {}
    };

    TRANSLATION_MANAGER();
    virtual ~TRANSLATION_MANAGER();

    // Bare creation, for tools and tests that register only what they use:
    // replaces any manager and registers the plain string formatter and the
    // given formatters.
    static TRANSLATION_MANAGER* create(const CREATION_ARGUMENTS& arguments);
    // The application's creation: makes the singleton when there is none and
    // registers every formatter (number formatters; the application's, else
    // the generic date ones; the plain string formatter), the typed traits,
    // the language resource types and the user's language folder options,
    // then takes the arguments and the settings. Loads no language.
    // (language_startup.cpp)
    static TRANSLATION_MANAGER* create(const APPLICATION_ARGUMENTS& arguments);
    // Writes the usage ranking when counting was asked for, then deletes the
    // singleton. (language_startup.cpp)
    static void destroy();

    // Formatters and modifiers are registered before other threads render texts.
    void register_formatter(const FORMATTER_REFERENCE& formatter);
    void register_modifier(const vhcore::SYMBOL& name, const FORMATTER_REFERENCE& modifier);
    FORMATTER_REFERENCE find_formatter(const vhcore::SYMBOL& key) const;
    FORMATTER_REFERENCE find_modifier(const vhcore::SYMBOL& name) const;
    bool has_formatter(const vhcore::SYMBOL& key) const;

    static TRANSLATION make_translation(const vhcore::STRING& template_text);

    // The loaded language; the null symbol while none is loaded.
    vhcore::SYMBOL get_language() const { return imp_.current_language.load(std::memory_order_acquire); }
    // Switches the language and its helper under the manager's lock; the
    // texts, word tables and modifiers are the loader's to refill.
    void set_language(const vhcore::SYMBOL& language);
    vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> get_language_helper() const;

    uint32_t get_debug_flags() const { return imp_.flags.load(std::memory_order_relaxed); }
    void set_debug_flags(uint32_t flags) { imp_.flags.store(flags, std::memory_order_relaxed); }
    uint32_t get_preferred_variant() const { return imp_.preferred_variant; }

    // Grammar word of a key and form; the empty STRING when missing.
    const vhcore::STRING& find_prefix_word(const vhcore::SYMBOL& key, int32_t form) const;
    const vhcore::STRING& find_suffix_word(const vhcore::SYMBOL& key, int32_t form) const;

    bool is_language_allowed(const vhcore::STRING& name) const;
    bool is_right_to_left() const { return imp_.right_to_left != 0; }

    // Table of texts and look-up by id (translation_table.cpp).
    TRANSLATION get_translation(uint32_t id);

    // Loading operations. They take the manager's lock, so look-ups on other
    // threads wait for a language being loaded instead of searching a table
    // that is being changed.
    TRANSLATION_ENTRY* add_text_entry(int32_t id, const vhcore::STRING& text, int32_t variant);
    TRANSLATION_ENTRY* add_stream_entry(uint32_t id, int32_t offset, uint8_t selector, uint8_t keep,
                                        int32_t variant);
    // add_stream_entry for every record of a cache index, in order, under one
    // lock: key = variant << 28 | id, value = position | 0x80000000 for keep;
    // offsets are the positions less `base`.
    void add_stream_entries(const std::vector<std::pair<uint32_t, uint32_t>>& index, uint32_t base, uint8_t selector);
    void finish_table();
    // Take over the reference (stream is left null), releasing the former one.
    void set_base_stream(vhcore::INPUT_STREAM_REFERENCE& stream);
    void set_changes_stream(vhcore::INPUT_STREAM_REFERENCE& stream);
    void preload(uint32_t count);
    void load_entry(TRANSLATION_ENTRY* entry);
    void clear_texts();
    size_t get_translation_count() const;
    // The ids looked up so far with usage counting on, and their counts.
    uint32_t get_usage_count(uint32_t id) const;

    // Reads a language text file (UTF-8, or UTF-16 with a byte-order mark)
    // into the table and the word tables; answers the reader's status
    // (language_text_file.cpp).
    int32_t read_language_text(const vhcore::INPUT_STREAM_REFERENCE& stream);

    TRANSLATION_MANAGER_IMP& get_imp() { return imp_; }
    const TRANSLATION_MANAGER_IMP& get_imp() const { return imp_; }

    // Managers are numbered from 1 in the order they are made, a number never
    // serving twice: registrations remembered outside the manager tell by it
    // that the manager was made anew (a new one may take the old address).
    uint64_t get_serial() const { return serial_; }

private:
    // Lets texts parsed while the manager exists find its modifiers.
    class RESOLVER final : public MODIFIER_RESOLVER {
    public:
        explicit RESOLVER(const TRANSLATION_MANAGER& owner) : owner_(owner) {}
        FORMATTER* find_modifier(const vhcore::SYMBOL& name) const override;

    private:
        const TRANSLATION_MANAGER& owner_;
    };

    TRANSLATION_MANAGER_IMP imp_;
    RESOLVER resolver_{*this};
    const uint64_t serial_;
};

// Registers a family of formatters once per manager: runs `register_family`
// when the manager has nothing under `key` (type-name key) yet, since a
// manager made anew starts empty; nothing without a manager. Value types call
// it when a value is made.
void register_formatter_family_once(const vhcore::SYMBOL& key, void (*register_family)(TRANSLATION_MANAGER&));

// One argument bound by render_translation.
struct TRANSLATION_ARGUMENT {
    uint32_t number;
    TRANSLATABLE_REFERENCE value;
};

// Binds the arguments in order and renders the text.
vhcore::STRING render_translation(TRANSLATION translation, std::initializer_list<TRANSLATION_ARGUMENT> arguments);
// The same for the text of an id; the empty text without a manager.
vhcore::STRING render_translation_id(uint32_t id, std::initializer_list<TRANSLATION_ARGUMENT> arguments = {});
// The same for a built-in template.
vhcore::STRING render_template(const char* template_text, std::initializer_list<TRANSLATION_ARGUMENT> arguments);

}  // namespace vhtranslation
