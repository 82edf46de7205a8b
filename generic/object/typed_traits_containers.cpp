// Record (kind 10) and list (kind 11) values: the container lives in a block
// of its own named pool and is copied whole when the value is copied.
#include <type_traits>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
namespace {

// Never destroyed: values released during exit still give their blocks back.
MEMORY_POOL& record_pool() {
    static MEMORY_POOL* pool = new MEMORY_POOL("RECORD", 65'536, sizeof(RECORD), false, false, 8'192,
                                               alignment_to_allocation_flags(alignof(RECORD)));
    return *pool;
}

MEMORY_POOL& list_pool() {
    static MEMORY_POOL* pool = new MEMORY_POOL("TYPED_LIST", 10'240, sizeof(TYPED_LIST), false, false, 2'048,
                                               alignment_to_allocation_flags(alignof(TYPED_LIST)));
    return *pool;
}

template <class T>
MEMORY_POOL& pool_of() {
    if constexpr (std::is_same_v<T, RECORD>) {
        return record_pool();
    } else {
        return list_pool();
    }
}

}  // namespace

template <class T, uint8_t KIND>
void* INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::allocate_block() const {
    return pool_of<T>().allocate();
}

template <class T, uint8_t KIND>
void INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::free_block(void* block) const {
    pool_of<T>().free(block);
}

template <class T, uint8_t KIND>
bool INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return this->get_object(a).equals(this->get_object(b));
}

template <class T, uint8_t KIND>
bool INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const T* other;
    if constexpr (std::is_same_v<T, RECORD>) {
        other = b.traits->get_record_pointer(b);
    } else {
        other = b.traits->get_list_pointer(b);
    }
    return other && this->get_object(a).equals(*other);
}

template <class T, uint8_t KIND>
const RECORD& INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::get_record(const TYPED_VALUE& value) const {
    if constexpr (std::is_same_v<T, RECORD>) {
        return this->get_object(value);
    } else {
        return TYPED_TRAITS::get_record(value);
    }
}

template <class T, uint8_t KIND>
const TYPED_LIST& INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::get_list(const TYPED_VALUE& value) const {
    if constexpr (std::is_same_v<T, TYPED_LIST>) {
        return this->get_object(value);
    } else {
        return TYPED_TRAITS::get_list(value);
    }
}

template <class T, uint8_t KIND>
RECORD* INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::get_record_pointer(const TYPED_VALUE& value) const {
    if constexpr (std::is_same_v<T, RECORD>) {
        return &this->get_object(value);
    } else {
        return TYPED_TRAITS::get_record_pointer(value);
    }
}

template <class T, uint8_t KIND>
TYPED_LIST* INTERNAL_OBJECT_TYPED_TRAITS<T, KIND>::get_list_pointer(const TYPED_VALUE& value) const {
    if constexpr (std::is_same_v<T, TYPED_LIST>) {
        return &this->get_object(value);
    } else {
        return TYPED_TRAITS::get_list_pointer(value);
    }
}

template class INTERNAL_OBJECT_TYPED_TRAITS<RECORD, TYPED_KIND_RECORD>;
template class INTERNAL_OBJECT_TYPED_TRAITS<TYPED_LIST, TYPED_KIND_LIST>;
template class INTERNAL_OBJECT_TYPED_TRAITS<TYPED_LIST, TYPED_KIND_TRANSLATION_GROUP>;

}  // namespace vhcore
