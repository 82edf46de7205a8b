#pragma once
// Per-class record pools. Every pooled class names its pool and page counts
// in a RECORD_CLASS_SPEC; the pool belongs to the concrete class and is made
// on first use (exactly once, also when threads race) and destroyed at exit.
// "pools.ini" may change both page counts by the pool's name.
//
// A class derives from RECORD_CLASS<itself, its base>, which gives it its
// record type, class byte and a destroy that runs the class's clean_up and
// returns the memory to the class's own pool.
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "generic/memory/memory_pool.h"

namespace db {

class DATABASE_RECORD;

struct RECORD_CLASS_SPEC {
    const char* pool_name = nullptr;  // null: the class lives on the general heap
    uint32_t first_page = 0;
    uint32_t later_pages = 0;
    bool frees_pages_when_empty = false;
    bool thread_safe = false;  // a lock-free MEMORY_POOL instead of a single-threaded one
    bool unaligned = false;    // no alignment asked (pages come from the plain heap)
    int32_t record_type = -1;
    uint8_t class_byte = 0;
};

// The allocation flags of an 8-byte aligned pool.
uint64_t record_pool_alignment_flags();

template <class T>
inline constexpr bool is_pooled_class = T::spec.pool_name != nullptr;

template <class T>
auto& get_pool() {
    static_assert(is_pooled_class<T>, "the class lives on the general heap");
    constexpr const RECORD_CLASS_SPEC& spec = T::spec;
    if constexpr (spec.thread_safe) {
        static vhcore::MEMORY_POOL pool(spec.pool_name, spec.first_page, sizeof(T), false, spec.frees_pages_when_empty,
                                        spec.later_pages, spec.unaligned ? 0 : record_pool_alignment_flags());
        return pool;
    } else {
        static vhcore::SINGLE_THREADED_POOL pool(spec.pool_name, spec.first_page, sizeof(T), false,
                                                 spec.frees_pages_when_empty, spec.later_pages,
                                                 spec.unaligned ? 0 : record_pool_alignment_flags());
        return pool;
    }
}

// A new object of the class, from its pool or the heap.
template <class T>
T* allocate_record() {
    if constexpr (is_pooled_class<T>) {
        return new (get_pool<T>().allocate()) T();
    } else {
        return new T();
    }
}

// Gives back the memory of an object whose clean-up has run. The pool is
// made first, also for a null object.
template <class T>
void free_to_pool(T* object) {
    if constexpr (is_pooled_class<T>) {
        auto& pool = get_pool<T>();
        if (!object) return;
        object->T::~T();
        pool.free(object);
    } else {
        delete object;
    }
}

// Clean-up and memory of one record of the vector's own class: the class's
// clean-up applied directly when no subclass can be in the vector, otherwise
// the record's own destroy.
template <class T>
void destroy_owned_record(T* record) {
    if constexpr (std::is_final_v<T>) {
        record->clean_up();
        free_to_pool<T>(record);
    } else {
        record->destroy(1);
    }
}

// Removes the slots [first, last) and destroys their records; null slots
// are passed over. The vector keeps its capacity. Answers `first`, now the
// slot that followed the range.
template <class T>
size_t erase_records(std::vector<T*>& records, size_t first, size_t last) {
    if (first >= last) return first;
    for (size_t i = first; i < last; ++i) {
        if (T* record = records[i]) destroy_owned_record(record);
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(first),
                  records.begin() + static_cast<std::ptrdiff_t>(last));
    return first;
}

// The common part of every record class. BASE is DATABASE_RECORD or the
// class it extends; T declares `static constexpr RECORD_CLASS_SPEC spec`.
template <class T, class BASE>
class RECORD_CLASS : public BASE {
public:
    static T* create() { return allocate_record<T>(); }

    int32_t get_record_type() const override { return T::spec.record_type; }
    uint8_t get_record_subtype() const override { return T::spec.class_byte; }

    DATABASE_RECORD* destroy(int32_t free_flag) override {
        T* self = static_cast<T*>(this);
        DATABASE_RECORD* result = self;  // taken while the object is alive
        self->clean_up();
        if (free_flag) free_to_pool<T>(self);
        return result;
    }
};

}  // namespace db
