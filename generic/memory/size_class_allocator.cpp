#include "generic/memory/size_class_allocator.h"

#include <algorithm>
#include <cstring>

#include "generic/memory/allocation.h"
#include "generic/memory/pool_configuration.h"

namespace vhcore {

namespace {

constexpr uint64_t HEAP_FALLBACK_FLAGS = 4096;  // 8-byte alignment
constexpr uint32_t DEFAULT_PAGE_BYTES = 65536;
constexpr uint32_t MINIMUM_PAGE_COUNT = 128;

}  // namespace

template <class POOL>
SIZE_CLASS_ALLOCATOR<POOL>::SIZE_CLASS_ALLOCATOR(const char* name, uint32_t header_size, uint32_t class_rounding)
    : name_(name), header_size_(header_size), class_rounding_(class_rounding ? class_rounding : 1) {}

template <class POOL>
SIZE_CLASS_ALLOCATOR<POOL>::~SIZE_CLASS_ALLOCATOR() {
    destroy();
}

template <class POOL>
void SIZE_CLASS_ALLOCATOR<POOL>::build(const std::vector<uint64_t>& defaults) {
    std::vector<uint64_t> entries;
    if (!find_allocator_size_classes(name_, entries)) entries = defaults;
    build_from_entries(entries);
}

template <class POOL>
void SIZE_CLASS_ALLOCATOR<POOL>::build_from_entries(const std::vector<uint64_t>& entries) {
    destroy();
    uint64_t last_class = 0;
    for (uint64_t entry : entries) {
        uint64_t class_size = size_class_entry_size(entry);
        if (class_size <= last_class) continue;
        class_size = (class_size + header_size_ + class_rounding_ - 1) / class_rounding_ * class_rounding_ - header_size_;
        const uint64_t block_size = class_size + header_size_;
        if (block_size > UINT32_MAX) break;
        uint32_t page_count = size_class_entry_page_count(entry);
        if (page_count == 0) page_count = std::max<uint32_t>(DEFAULT_PAGE_BYTES / static_cast<uint32_t>(block_size),
                                                              MINIMUM_PAGE_COUNT);
        auto* pool = new POOL("SMALL_OBJECT_POOL", page_count, static_cast<uint32_t>(block_size), false, false,
                              page_count, HEAP_FALLBACK_FLAGS);
        pool->set_size_class(static_cast<uint32_t>(block_size), static_cast<uint32_t>(class_size), header_size_);
        owned_pools_.push_back(pool);
        size_table_.resize(class_size + 1, pool);
        last_class = class_size;
    }
    ready_ = true;
    ready_length_ = size_table_.size();
}

template <class POOL>
void SIZE_CLASS_ALLOCATOR<POOL>::destroy() {
    ready_ = false;
    ready_length_ = 0;
    size_table_.clear();
    size_table_.shrink_to_fit();
    for (POOL* pool : owned_pools_) delete pool;
    owned_pools_.clear();
}

template <class POOL>
void* SIZE_CLASS_ALLOCATOR<POOL>::allocate_from_heap(size_t size) {
    return allocate_heap_block(size, HEAP_FALLBACK_FLAGS, header_size_);
}

template <class POOL>
void SIZE_CLASS_ALLOCATOR<POOL>::free_to_heap(void* block) {
    free_heap_block(block, HEAP_FALLBACK_FLAGS, header_size_);
}

template <class POOL>
void* SIZE_CLASS_ALLOCATOR<POOL>::reallocate(void* block, size_t size) {
    if (size == 0) {
        free(block);
        return nullptr;
    }
    if (!block) return allocate(size);
    const uint64_t stored = read_allocation_header(block, header_size_);
    if (POOL* pool = pool_for_size(stored); pool && pool->class_size() >= size) {
        if (stored < size) write_allocation_header(block, size);
        return block;
    }
    void* moved = allocate(size);
    std::memcpy(moved, block, std::min<uint64_t>(size, stored));
    free(block);
    return moved;
}

template class SIZE_CLASS_ALLOCATOR<MEMORY_POOL>;
template class SIZE_CLASS_ALLOCATOR<SINGLE_THREADED_POOL>;

namespace {

template <class POOL>
SIZE_CLASS_ALLOCATOR<POOL>* make_allocator(const char* name, uint32_t header_size, uint32_t rounding,
                                           void (*defaults)(std::vector<uint64_t>&)) {
    auto* allocator = new SIZE_CLASS_ALLOCATOR<POOL>(name, header_size, rounding);
    std::vector<uint64_t> entries;
    defaults(entries);
    allocator->build(entries);
    return allocator;
}

}  // namespace

MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_multi_threaded_stl_allocator_pools() {
    static auto* allocator =
        make_allocator<MEMORY_POOL>("Multi Threaded STL Allocator", 0, 16, &set_default_pool_size_classes);
    return *allocator;
}

SINGLE_THREADED_SIZE_CLASS_ALLOCATOR& init_single_threaded_stl_allocator_pools() {
    static auto* allocator = make_allocator<SINGLE_THREADED_POOL>("Single Threaded STL Allocator", 0, 8,
                                                                  &set_default_single_threaded_pool_size_classes);
    return *allocator;
}

MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_multi_threaded_c_allocator_pools() {
    static auto* allocator =
        make_allocator<MEMORY_POOL>("Multi Threaded C Allocator", 8, 16, &set_default_c_allocator_size_classes);
    return *allocator;
}

MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_string_allocator_pools() {
    static auto* allocator =
        make_allocator<MEMORY_POOL>("String Allocator", 8, 16, &set_default_string_allocator_size_classes);
    return *allocator;
}

void* stl_pool_allocate_multi_threaded(size_t size) { return init_multi_threaded_stl_allocator_pools().allocate(size); }
void stl_pool_free_multi_threaded(void* block, size_t size) {
    if (block) init_multi_threaded_stl_allocator_pools().free(block, size);
}
void* stl_pool_allocate_single_threaded(size_t size) {
    return init_single_threaded_stl_allocator_pools().allocate(size);
}
void stl_pool_free_single_threaded(void* block, size_t size) {
    if (block) init_single_threaded_stl_allocator_pools().free(block, size);
}

namespace {
constexpr size_t LARGEST_C_REQUEST = SIZE_MAX / 2;
}

void* c_allocator_curl_malloc(size_t size) {
    if (size > LARGEST_C_REQUEST) return nullptr;
    return init_multi_threaded_c_allocator_pools().allocate(size);
}

void* c_allocator_resize(void* block, size_t size) {
    if (size > LARGEST_C_REQUEST) return nullptr;
    return init_multi_threaded_c_allocator_pools().reallocate(block, size);
}

void* c_allocator_curl_realloc(void* block, size_t size) { return c_allocator_resize(block, size); }

void c_allocator_free(void* block) {
    if (block) init_multi_threaded_c_allocator_pools().free(block);
}

}  // namespace vhcore
