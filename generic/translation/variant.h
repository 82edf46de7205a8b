#pragma once
// The parsed form of a text: an entry holds variants (one per grammatical
// form), a variant a sequence of chunks, each literal text or a placeholder
// whose VARIABLE says what to print there. All objects come from pools.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/symbol.h"

namespace vhtranslation {

class FORMATTER;

// Finds a modifier by name while texts are parsed (the translation manager's
// registry). The modifiers it answers outlive the texts parsed with it.
class MODIFIER_RESOLVER {
public:
    virtual ~MODIFIER_RESOLVER() = default;
    virtual FORMATTER* find_modifier(const vhcore::SYMBOL& name) const = 0;
};

// The resolver used when parse is given none (the manager installs its own);
// with none installed, no word is a modifier.
void set_default_modifier_resolver(const MODIFIER_RESOLVER* resolver);
const MODIFIER_RESOLVER* get_default_modifier_resolver();

class CHUNK;

class VARIABLE {
public:
    VARIABLE();
    VARIABLE(const VARIABLE& other);
    VARIABLE& operator=(const VARIABLE&) = delete;
    ~VARIABLE();

    // Reads chunk.text into this variable; sets chunk.key when a type name
    // was read (and no second "%" or "#" part directly followed the first).
    void parse(CHUNK& chunk, const MODIFIER_RESOLVER* resolver = nullptr);
    void add_modifier(FORMATTER* modifier);
    // Applied last, since modifiers run from the last to the first.
    void insert_first_modifier(FORMATTER* modifier);

    static void* operator new(size_t size);
    static void operator delete(void* object);

    vhcore::STRING type_name;
    vhcore::STRING formatter_name;
    vhcore::STRING number;
    vhcore::SYMBOL prefix_word;
    vhcore::SYMBOL suffix_word;
    FORMATTER* formatter = nullptr;  // set when the text is resolved
    std::vector<FORMATTER*>* modifiers = nullptr;
    std::vector<vhcore::STRING> options;
    int32_t parameter = 0;
    uint8_t embedded_data = 0;
    uint8_t grammar_source = 0;
};

class CHUNK {
public:
    CHUNK() = default;
    CHUNK(const CHUNK& other);
    CHUNK& operator=(const CHUNK&) = delete;
    ~CHUNK();

    static void* operator new(size_t size);
    static void operator delete(void* object);

    vhcore::SYMBOL key;  // type#number of a bound placeholder, else null
    vhcore::STRING text;
    VARIABLE* variable = nullptr;  // owned; null for literal text
};

class TRANSLATION_VARIANT {
public:
    static constexpr uint8_t NO_FORM = 255;

    explicit TRANSLATION_VARIANT(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver = nullptr);
    TRANSLATION_VARIANT(const TRANSLATION_VARIANT&) = delete;
    TRANSLATION_VARIANT& operator=(const TRANSLATION_VARIANT&) = delete;
    ~TRANSLATION_VARIANT();

    void parse(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver = nullptr);

    static void* operator new(size_t size);
    static void operator delete(void* object);

    std::vector<CHUNK*, vhcore::MULTI_THREADED_STL_ALLOCATOR<CHUNK*>> chunks;
    uint16_t placeholder_count = 0;
    uint8_t grammatical_form = NO_FORM;
};

class TRANSLATION_ENTRY {
public:
    // An entry without variants, to be filled from a cache stream.
    TRANSLATION_ENTRY() = default;
    TRANSLATION_ENTRY(int32_t offset, uint8_t selector, uint8_t keep)
        : stream_offset(offset), keep_loaded(keep), stream_selector(selector) {}
    // An entry parsed from text: always in memory.
    explicit TRANSLATION_ENTRY(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver = nullptr);
    TRANSLATION_ENTRY(const TRANSLATION_ENTRY&) = delete;
    TRANSLATION_ENTRY& operator=(const TRANSLATION_ENTRY&) = delete;
    ~TRANSLATION_ENTRY();

    void init_for_stored_text(int32_t offset, uint8_t selector, uint8_t keep);
    TRANSLATION_VARIANT* add_variant(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver = nullptr);
    // Frees the variants, keeping the list's storage; answers how many.
    uint32_t unload_variants();

    static void* operator new(size_t size);
    static void operator delete(void* object);

    std::vector<TRANSLATION_VARIANT*, vhcore::MULTI_THREADED_STL_ALLOCATOR<TRANSLATION_VARIANT*>> variants;
    int32_t stream_offset = 0;
    uint16_t stamp = 0;
    uint8_t keep_loaded = 0;
    uint8_t stream_selector = 0;
};

// The formatter name followed by every option, without separators.
vhcore::STRING get_placeholder_options_text(const VARIABLE& variable);

// A marker or id number: "0x" and hexadecimal digits (either case, stopping
// at the first other character), else decimal as strtoul reads it.
uint32_t read_translation_number(std::string_view text);

}  // namespace vhtranslation
