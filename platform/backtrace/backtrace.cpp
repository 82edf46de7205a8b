#include "platform/backtrace/backtrace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <ucontext.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace vhplatform {

namespace {

void ignore_error(void*, const char*, int) {}

backtrace_state* state() {
    // The library caches what it reads of the debug information in here for
    // the rest of the process.
    static backtrace_state* const made = backtrace_create_state(nullptr, 1, &ignore_error, nullptr);
    return made;
}

std::string demangle(const char* name) {
    if (!name || !*name) return {};
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !readable) return name;
    std::string result(readable);
    std::free(readable);
    return result;
}

struct COUNTER_LIST {
    uint64_t* counters;
    size_t max;
    size_t count;
};

int collect_counter(void* data, uintptr_t pc) {
    auto* list = static_cast<COUNTER_LIST*>(data);
    if (list->count >= list->max) return 1;
    list->counters[list->count++] = pc;
    return 0;
}

int count_function(void* data, uintptr_t, const char*, int, const char*) {
    ++*static_cast<uint32_t*>(data);
    return 0;
}

struct LEVEL_SEARCH {
    uint32_t wanted;
    uint32_t seen = 0;
    bool found = false;
    SOURCE_POSITION* position;
};

int pick_function(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* search = static_cast<LEVEL_SEARCH*>(data);
    // For OUTERMOST_FUNCTION every level overwrites the last; the final
    // call is the outermost function.
    if (search->wanted == OUTERMOST_FUNCTION || search->seen == search->wanted) {
        search->position->function = demangle(function);
        search->position->file = file ? file : "";
        search->position->line = line > 0 ? static_cast<uint64_t>(line) : 0;
        search->found = true;
    }
    ++search->seen;
    return search->wanted != OUTERMOST_FUNCTION && search->found ? 1 : 0;
}

void take_symbol(void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
    *static_cast<std::string*>(data) = demangle(symbol);
}

}  // namespace

bool backtrace_available() { return state() != nullptr; }

__attribute__((noinline)) size_t capture_program_counters(uint64_t* counters, size_t max_counters, size_t skip) {
    if (!state() || !counters || max_counters == 0) return 0;
    COUNTER_LIST list{counters, max_counters, 0};
    // One more than asked for: this function's own frame.
    backtrace_simple(state(), static_cast<int>(skip + 1), &collect_counter, &ignore_error, &list);
    return list.count;
}

uint32_t count_functions_at(uint64_t counter) {
    if (!state()) return 1;
    uint32_t count = 0;
    backtrace_pcinfo(state(), counter, &count_function, &ignore_error, &count);
    return count > 0 ? count : 1;
}

bool describe_function_at(uint64_t counter, uint32_t level, SOURCE_POSITION& position) {
    position = {};
    if (!state()) return false;
    LEVEL_SEARCH search{level, 0, false, &position};
    backtrace_pcinfo(state(), counter, &pick_function, &ignore_error, &search);
    if (!search.found) return false;
    if (level == OUTERMOST_FUNCTION) {
        // The debug information gives a member function its bare name; the
        // symbol table has the qualified one. Without debug information (a
        // system library) it still names exported functions.
        std::string qualified = symbol_name_at(counter);
        if (!qualified.empty()) position.function = std::move(qualified);
    }
    return !position.function.empty() || position.line != 0;
}

std::string symbol_name_at(uint64_t address) {
    std::string name;
    if (state()) backtrace_syminfo(state(), address, &take_symbol, &ignore_error, &name);
    return name;
}

uint64_t program_counter_of_signal_context(const void* signal_context) {
    if (!signal_context) return 0;
    const auto* context = static_cast<const ucontext_t*>(signal_context);
#if defined(__x86_64__)
    return static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uint64_t>(context->uc_mcontext.pc);
#else
    return 0;
#endif
}

}  // namespace vhplatform
