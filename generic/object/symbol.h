#pragma once
// Interned names. Every distinct text is stored once in a symbol table; a
// SYMBOL is a pointer to that entry, so symbols compare and copy like pointers.
// A symbol may carry a four-character code, the key under which the same name
// is stored in records, binary files and class tables.
#include <atomic>
#include <cstdint>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"

namespace vhcore {

struct SYMBOL_ENTRY {
    STRING name;
    uint32_t hash;                      // farmhash_hash32 of the name's bytes
    std::atomic<FOUR_CHAR_CODE> code;   // NULL_FOUR_CHAR_CODE when it has none
    SYMBOL_ENTRY* next;                 // next entry of the same bucket
};

// The entry of the empty name, shared by every table: the null symbol.
extern SYMBOL_ENTRY g_null_symbol_entry;

class BASE_SYMBOL_MANAGER;

class SYMBOL {
public:
    constexpr SYMBOL() noexcept : entry_(&g_null_symbol_entry) {}

    // The symbol of `text` (NUL-terminated UTF-8; null is ""), added without
    // a code when new.
    static SYMBOL intern(const char* text);
    // As intern, in `manager` (null: the global table); a code other than
    // 'NULL' becomes the symbol's code and maps back to it in find_by_code.
    static SYMBOL intern_with_code(const char* text, FOUR_CHAR_CODE code, BASE_SYMBOL_MANAGER* manager = nullptr);
    static SYMBOL intern_string_with_code(const STRING& name, FOUR_CHAR_CODE code,
                                          BASE_SYMBOL_MANAGER* manager = nullptr);
    static constexpr SYMBOL construct_null() noexcept { return SYMBOL(); }

    const STRING& get_name() const { return entry_->name; }
    const char* c_str() const { return entry_->name.c_str(); }
    uint32_t get_hash() const { return entry_->hash; }
    // The code, or the name's hash when it has none: the 32-bit key that
    // records store for this symbol.
    FOUR_CHAR_CODE get_code() const {
        const FOUR_CHAR_CODE c = entry_->code.load(std::memory_order_relaxed);
        return c == NULL_FOUR_CHAR_CODE ? entry_->hash : c;
    }
    bool has_code() const { return entry_->code.load(std::memory_order_relaxed) != NULL_FOUR_CHAR_CODE; }
    // Changes the entry's code only; find_by_code does not learn of it.
    void set_code(FOUR_CHAR_CODE code) const {
        entry_->code.store(code, std::memory_order_relaxed);
        symbol_code_changes.fetch_add(1, std::memory_order_release);
    }
    // Counts the changes of symbols' codes and of symbol tables, so that a
    // cache of codes found by name knows when to look again.
    static inline std::atomic<uint64_t> symbol_code_changes{0};
    bool is_null() const { return entry_ == &g_null_symbol_entry; }

    bool operator==(const SYMBOL& o) const { return entry_ == o.entry_; }
    // Map-key order: the order of the entries' addresses.
    bool operator<(const SYMBOL& o) const {
        return reinterpret_cast<uintptr_t>(entry_) < reinterpret_cast<uintptr_t>(o.entry_);
    }

private:
    friend class BASE_SYMBOL_MANAGER;
    explicit constexpr SYMBOL(SYMBOL_ENTRY* entry) noexcept : entry_(entry) {}
    SYMBOL_ENTRY* entry_;
};

inline constexpr SYMBOL NULL_SYMBOL{};

}  // namespace vhcore
