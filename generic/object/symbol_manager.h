#pragma once
// Symbol tables: the global one behind SYMBOL::intern and the kind of table
// that other name spaces (resource ids) keep for themselves.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

#include "generic/core/singleton.h"
#include "generic/object/symbol.h"

namespace vhcore {

// A symbol table: fixed buckets of entry chains and a map from code to symbol.
// Reached from every thread: look-ups walk the chains without a lock (entries
// are only ever added, at the head, while the table lives); additions and the
// code map take the table's lock.
class BASE_SYMBOL_MANAGER {
public:
    static constexpr uint32_t kBucketCount = 15'393;

    BASE_SYMBOL_MANAGER();
    virtual ~BASE_SYMBOL_MANAGER();
    BASE_SYMBOL_MANAGER(const BASE_SYMBOL_MANAGER&) = delete;
    BASE_SYMBOL_MANAGER& operator=(const BASE_SYMBOL_MANAGER&) = delete;

    // The symbol of `name`, added (sharing the name's block, no code) when new.
    SYMBOL find_or_add(const STRING& name);
    SYMBOL find_or_add(std::string_view name);
    SYMBOL find_or_add(const char* name) { return find_or_add(std::string_view(name ? name : "")); }
    // True and the symbol when the name is present; adds nothing.
    bool find(const STRING& name, SYMBOL& out) const;
    bool find(std::string_view name, SYMBOL& out) const;
    bool find(const char* name, SYMBOL& out) const { return find(std::string_view(name ? name : ""), out); }
    // True and the symbol last registered for the code; `out` is left as it
    // was otherwise.
    bool find_by_code(uint32_t code, SYMBOL& out) const;
    SYMBOL null_symbol() const { return SYMBOL(); }
    // Gives `symbol` the code and makes the code find it (the later
    // registration of a code wins).
    void register_code(SYMBOL symbol, FOUR_CHAR_CODE code);

private:
    SYMBOL_ENTRY* lookup(std::string_view name, uint32_t hash, SYMBOL_ENTRY* stop) const;
    SYMBOL_ENTRY* add(std::string_view name, const STRING* shared);

    std::atomic<SYMBOL_ENTRY*>* buckets_;
    std::map<uint32_t, SYMBOL> codes_;
    mutable std::mutex mutex_;
};

// The process-wide table, made on first use and deleted at exit.
class SYMBOL_MANAGER : public BASE_SYMBOL_MANAGER, public AUTOMATIC_SINGLETON<SYMBOL_MANAGER> {
public:
    ~SYMBOL_MANAGER() override = default;
};

SYMBOL_MANAGER& get_symbol_manager();

}  // namespace vhcore
