#include "generic/translation/variant.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "generic/core/unicode.h"
#include "generic/logging/log_manager.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhtranslation {

namespace {

std::atomic<const MODIFIER_RESOLVER*> g_default_resolver{nullptr};

template <class T>
vhcore::MEMORY_POOL& pool_of(const char* name, uint32_t page_count) {
    // Leaked on purpose: texts may still be freed by static destructors.
    static vhcore::MEMORY_POOL* pool = new vhcore::MEMORY_POOL(
        name, page_count, sizeof(T), false, false, page_count, vhcore::alignment_to_allocation_flags(alignof(T)));
    return *pool;
}

vhcore::MEMORY_POOL& variable_pool() { return pool_of<VARIABLE>("vhtranslation::VARIABLE", 1024); }
vhcore::MEMORY_POOL& chunk_pool() { return pool_of<CHUNK>("vhtranslation::CHUNK", 1024); }
vhcore::MEMORY_POOL& variant_pool() { return pool_of<TRANSLATION_VARIANT>("vhtranslation::TRANSLATION_VARIANT", 1024); }
vhcore::MEMORY_POOL& entry_pool() { return pool_of<TRANSLATION_ENTRY>("vhtranslation::TRANSLATION_ENTRY", 1024); }

const vhcore::STRING& default_name() {
    static const vhcore::STRING name = vhcore::SYMBOL::intern("default").get_name();
    return name;
}

const MODIFIER_RESOLVER* resolver_or_default(const MODIFIER_RESOLVER* resolver) {
    return resolver ? resolver : g_default_resolver.load(std::memory_order_acquire);
}

FORMATTER* find_modifier(const MODIFIER_RESOLVER* resolver, const vhcore::SYMBOL& name) {
    return resolver ? resolver->find_modifier(name) : nullptr;
}

vhcore::SYMBOL intern_view(std::string_view text) { return vhcore::SYMBOL::intern(std::string(text).c_str()); }

bool is_placeholder_name_character(char32_t c) {
    return c == U'.' || c == U'_' || vhcore::is_alphanumeric_character(c);
}

enum TOKEN_TYPE : int32_t { LITERAL = 1, WORD = 2, PLACEHOLDER = 3, MARKER = 4 };

// The bytes that start a word, a placeholder or a marker.
struct MARKUP_BYTES {
    bool is_markup[256] = {};
    constexpr MARKUP_BYTES() {
        is_markup[static_cast<unsigned char>('[')] = true;
        is_markup[static_cast<unsigned char>('{')] = true;
        is_markup[static_cast<unsigned char>('~')] = true;
    }
};
constexpr MARKUP_BYTES kMarkup;

// The first markup byte at or after j; the size of s when there is none.
size_t find_markup(std::string_view s, size_t j) {
    while (j < s.size() && !kMarkup.is_markup[static_cast<unsigned char>(s[j])]) ++j;
    return j;
}

// One token of a template text; answers false at the end.
bool next_template_token(std::string_view s, size_t& i, int32_t& type, std::string_view& token) {
    if (i >= s.size()) return false;
    const char first = s[i];
    if (first == '[' || first == '{') {
        const char closing = first == '[' ? ']' : '}';
        const size_t start = i + 1;
        const size_t end = s.find(closing, start);
        type = first == '[' ? PLACEHOLDER : WORD;
        if (end == std::string_view::npos) {
            token = s.substr(start);
            i = s.size();
        } else {
            token = s.substr(start, end - start);
            i = end + 1;
        }
        return true;
    }
    if (first == '~') {
        const size_t j = find_markup(s, i + 1);
        if (j < s.size() && s[j] == '~') {
            type = MARKER;
            token = s.substr(i + 1, j - i - 1);
            i = j + 1;
        } else {
            type = LITERAL;  // an unclosed marker is plain text, "~" included
            token = s.substr(i, j - i);
            i = j;
        }
        return true;
    }
    const size_t j = find_markup(s, i + 1);
    type = LITERAL;
    token = s.substr(i, j - i);
    i = j;
    return true;
}

}  // namespace

void set_default_modifier_resolver(const MODIFIER_RESOLVER* resolver) {
    g_default_resolver.store(resolver, std::memory_order_release);
}

const MODIFIER_RESOLVER* get_default_modifier_resolver() { return g_default_resolver.load(std::memory_order_acquire); }

uint32_t read_translation_number(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        uint32_t value = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            const char c = text[i];
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                break;
            value = value * 16 + digit;
        }
        return value;
    }
    const std::string copy(text);
    return static_cast<uint32_t>(std::strtoul(copy.c_str(), nullptr, 10));
}

// ---------------------------------------------------------------------------
// VARIABLE

VARIABLE::VARIABLE() : formatter_name(default_name()) {}

VARIABLE::VARIABLE(const VARIABLE& other)
    : type_name(other.type_name),
      formatter_name(other.formatter_name),
      number(other.number),
      prefix_word(other.prefix_word),
      suffix_word(other.suffix_word),
      formatter(other.formatter),
      modifiers(other.modifiers ? new std::vector<FORMATTER*>(*other.modifiers) : nullptr),
      options(other.options),
      parameter(other.parameter),
      embedded_data(other.embedded_data),
      grammar_source(other.grammar_source) {}

VARIABLE::~VARIABLE() { delete modifiers; }

void* VARIABLE::operator new(size_t) { return variable_pool().allocate(); }
void VARIABLE::operator delete(void* object) {
    if (object) variable_pool().free(object);
}

void VARIABLE::add_modifier(FORMATTER* modifier) {
    if (!modifiers) modifiers = new std::vector<FORMATTER*>();
    modifiers->push_back(modifier);
}

void VARIABLE::insert_first_modifier(FORMATTER* modifier) {
    if (!modifiers) modifiers = new std::vector<FORMATTER*>();
    modifiers->insert(modifiers->begin(), modifier);
}

void VARIABLE::parse(CHUNK& chunk, const MODIFIER_RESOLVER* resolver) {
    resolver = resolver_or_default(resolver);
    const char* p = chunk.text.c_str();
    const int32_t n = chunk.text.length();
    int32_t offset = 0;
    int32_t previous_kind = 0;
    while (offset < n) {
        int32_t kind;
        switch (p[offset]) {
            case '%': kind = 1; break;
            case '#': kind = 2; break;
            case '-': kind = 3; break;
            case '+': kind = 4; break;
            default: kind = 5; break;
        }
        if (kind == 5) break;  // the rest of the text is ignored
        ++offset;              // the marker
        const int32_t start = offset;
        while (offset < n) {
            const auto byte = static_cast<unsigned char>(p[offset]);
            if (byte < 0x80) {
                // ASCII, nearly every name: one byte, no decoding.
                if (!is_placeholder_name_character(byte)) break;
                ++offset;
                continue;
            }
            if (!is_placeholder_name_character(vhcore::utf8_decode_code_point(p, offset))) break;
            vhcore::utf8_next_character(p, offset, n);
        }
        const std::string_view token(p + start, static_cast<size_t>(offset - start));

        // A repeated "%" or "#" part makes the placeholder unbindable.
        if (kind == previous_kind && (kind == 1 || kind == 2)) return;
        previous_kind = kind;

        switch (kind) {
            case 1: type_name = vhcore::STRING(token); break;
            case 2: number = vhcore::STRING(token); break;
            case 3: {
                const bool is_default = formatter_name.view() == "default";
                if (is_default && type_name.view() == "fraction") {
                    options.emplace_back(token);
                    break;
                }
                size_t digits = token.size();
                while (digits > 0 && token[digits - 1] >= '0' && token[digits - 1] <= '9') --digits;
                std::string_view name = token.substr(0, digits);
                if (digits < token.size()) {
                    const std::string number_text(token.substr(digits));
                    parameter = static_cast<int32_t>(std::strtol(number_text.c_str(), nullptr, 10));
                } else {
                    parameter = 0;
                }
                const vhcore::STRING part = name.empty() || name == "-" ? default_name() : vhcore::STRING(name);
                if (is_default)
                    formatter_name = part;
                else
                    options.push_back(part);
                break;
            }
            case 4:
                if (FORMATTER* modifier = find_modifier(resolver, intern_view(token))) add_modifier(modifier);
                break;
            default: break;
        }
    }
    if (!type_name.is_empty()) {
        std::string key(type_name.view());
        if (!number.is_empty()) {
            key += '#';
            key += number.view();
        }
        chunk.key = vhcore::SYMBOL::intern(key.c_str());
    }
}

vhcore::STRING get_placeholder_options_text(const VARIABLE& variable) {
    if (variable.options.empty()) return variable.formatter_name;
    vhcore::STRING text = variable.formatter_name;
    for (const vhcore::STRING& option : variable.options) text.append_string(option);
    return text;
}

// ---------------------------------------------------------------------------
// CHUNK

CHUNK::CHUNK(const CHUNK& other)
    : key(other.key), text(other.text), variable(other.variable ? new VARIABLE(*other.variable) : nullptr) {}

CHUNK::~CHUNK() { delete variable; }

void* CHUNK::operator new(size_t) { return chunk_pool().allocate(); }
void CHUNK::operator delete(void* object) {
    if (object) chunk_pool().free(object);
}

// ---------------------------------------------------------------------------
// TRANSLATION_VARIANT

TRANSLATION_VARIANT::TRANSLATION_VARIANT(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver) {
    parse(text, resolver);
}

TRANSLATION_VARIANT::~TRANSLATION_VARIANT() {
    for (CHUNK* chunk : chunks) delete chunk;
}

void* TRANSLATION_VARIANT::operator new(size_t) { return variant_pool().allocate(); }
void TRANSLATION_VARIANT::operator delete(void* object) {
    if (object) variant_pool().free(object);
}

void TRANSLATION_VARIANT::parse(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver) {
    resolver = resolver_or_default(resolver);
    const std::string_view s = text.view();
    size_t i = 0;
    int32_t position = 0;
    vhcore::STRING pending_source;
    bool has_pending_source = false;
    int32_t type;
    std::string_view token;
    // One list for the whole text, made at its size: a token makes at most
    // one chunk. The first tokens are read ahead to count them; a longer text
    // counts its markup instead (each bracket or marker starts at most two
    // tokens, the text before the first one a third).
    struct TOKEN {
        int32_t type;
        std::string_view text;
    };
    constexpr size_t FEW_TOKENS = 16;
    TOKEN few[FEW_TOKENS];
    size_t token_count = 0;
    while (token_count < FEW_TOKENS && next_template_token(s, i, few[token_count].type, few[token_count].text))
        ++token_count;
    if (i < s.size()) {
        size_t most_chunks = 1;
        for (const char c : s) most_chunks += kMarkup.is_markup[static_cast<unsigned char>(c)] ? 2 : 0;
        chunks.reserve(most_chunks);
    } else {
        chunks.reserve(token_count);
    }
    for (size_t next = 0;; ++next) {
        if (next < token_count) {
            type = few[next].type;
            token = few[next].text;
        } else if (!next_template_token(s, i, type, token)) {
            break;
        }
        if (type == position && (type == LITERAL || type == MARKER)) {
            // Stored texts rely on the tail being dropped; a stray "~" is easy to miss, so say so.
            if (type == LITERAL)
                VHCORE_LOG(vhcore::default_log_channel, vhcore::LOG_LEVEL_HIGH,
                           "text after a stray '~' is dropped: ", text);
            break;
        }
        switch (type) {
            case LITERAL: {
                CHUNK* chunk = new CHUNK();
                // A text without placeholders shares its storage.
                chunk->text = token.size() == s.size() ? text : vhcore::STRING(token);
                chunks.push_back(chunk);
                position = LITERAL;
                break;
            }
            case WORD: {
                const vhcore::SYMBOL word = intern_view(token);
                FORMATTER* modifier = find_modifier(resolver, word);
                if (position == 0 || position == LITERAL) {
                    CHUNK* chunk = new CHUNK();
                    chunk->variable = new VARIABLE();
                    if (modifier)
                        chunk->variable->add_modifier(modifier);
                    else
                        chunk->variable->prefix_word = word;
                    chunks.push_back(chunk);
                } else if (!chunks.empty() && chunks.back()->variable) {
                    VARIABLE* variable = chunks.back()->variable;
                    if (modifier)
                        variable->add_modifier(modifier);
                    else
                        variable->suffix_word = word;
                }
                position = position <= WORD ? WORD : 0;
                break;
            }
            case PLACEHOLDER: {
                const bool continued = position == WORD && !chunks.empty() && chunks.back()->variable;
                CHUNK* chunk = continued ? chunks.back() : new CHUNK();
                if (!chunk->variable) chunk->variable = new VARIABLE();
                chunk->text = vhcore::STRING(token);
                chunk->variable->parse(*chunk, resolver);
                if (!chunk->variable->type_name.is_empty()) {
                    ++placeholder_count;
                    if (has_pending_source && pending_source.view() == chunk->variable->type_name.view()) {
                        chunk->variable->grammar_source = 1;
                        has_pending_source = false;
                        pending_source.clear();
                    }
                    if (!continued) chunks.push_back(chunk);
                } else if (!continued) {
                    delete chunk;
                }
                position = PLACEHOLDER;
                break;
            }
            case MARKER: {
                const uint32_t form = read_translation_number(token);
                if (form != 0) {
                    grammatical_form = static_cast<uint8_t>(form & 0xFF);
                } else {
                    pending_source = vhcore::STRING(token);
                    has_pending_source = true;
                }
                position = MARKER;
                break;
            }
            default: break;
        }
    }
}

// ---------------------------------------------------------------------------
// TRANSLATION_ENTRY

TRANSLATION_ENTRY::TRANSLATION_ENTRY(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver)
    : keep_loaded(1), stream_selector(1) {
    variants.push_back(new TRANSLATION_VARIANT(text, resolver));
}

TRANSLATION_ENTRY::~TRANSLATION_ENTRY() {
    for (TRANSLATION_VARIANT* variant : variants) delete variant;
}

void* TRANSLATION_ENTRY::operator new(size_t) { return entry_pool().allocate(); }
void TRANSLATION_ENTRY::operator delete(void* object) {
    if (object) entry_pool().free(object);
}

void TRANSLATION_ENTRY::init_for_stored_text(int32_t offset, uint8_t selector, uint8_t keep) {
    unload_variants();
    stream_offset = offset;
    stream_selector = selector;
    keep_loaded = keep;
    stamp = 0;
}

TRANSLATION_VARIANT* TRANSLATION_ENTRY::add_variant(const vhcore::STRING& text, const MODIFIER_RESOLVER* resolver) {
    TRANSLATION_VARIANT* variant = new TRANSLATION_VARIANT(text, resolver);
    variants.push_back(variant);
    return variant;
}

uint32_t TRANSLATION_ENTRY::unload_variants() {
    const uint32_t count = static_cast<uint32_t>(variants.size());
    for (TRANSLATION_VARIANT* variant : variants) delete variant;
    variants.clear();
    return count;
}

}  // namespace vhtranslation
