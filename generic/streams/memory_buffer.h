#pragma once
// Memory buffers: counted blocks of bytes that streams read and write.
// FIXED_BLOCK_MEMORY_BUFFER and ALLOCATED_MEMORY_BUFFER have a fixed size;
// DYNAMIC_ALLOCATION_MEMORY_BUFFER grows in steps of its growth amount.
#include <cstddef>
#include <cstdint>

#include "generic/core/reference_counted.h"

namespace vhcore {

// Read-only view of a buffer. The data can be released before the last
// reference goes (release_data), after which the buffer is empty.
class CONST_MEMORY_BUFFER : public REFERENCE_COUNTED<CONST_MEMORY_BUFFER> {
public:
    ~CONST_MEMORY_BUFFER() override = default;
    virtual const void* get_data() const = 0;
    virtual int64_t get_size() const = 0;
    virtual void release_data() = 0;
};

class MEMORY_BUFFER : public CONST_MEMORY_BUFFER {
public:
    virtual void* get_writable_data() = 0;
    virtual bool can_grow() const { return false; }
    // Grows to at least `size` bytes keeping the content; status 0 on success,
    // 1 for a buffer that cannot grow.
    virtual void grow(int32_t& status, int64_t size);
};

// Counted pointer that lets a buffer hand back its data before its count is
// dropped: release() frees the data when this is the last reference.
struct RELEASED_REFERENCE_COUNTED_TRAITS {
    static void release(CONST_MEMORY_BUFFER* buffer) {
        if (!buffer) return;
        if (buffer->get_reference_count() == 1) buffer->release_data();
        buffer->release_reference();
    }
};

// Bytes from the shared block allocator; cannot grow.
class FIXED_BLOCK_MEMORY_BUFFER final : public MEMORY_BUFFER {
public:
    static REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER> create(int64_t size);
    ~FIXED_BLOCK_MEMORY_BUFFER() override;
    const void* get_data() const override { return data_; }
    void* get_writable_data() override { return data_; }
    int64_t get_size() const override { return size_; }
    void release_data() override;

private:
    explicit FIXED_BLOCK_MEMORY_BUFFER(int64_t size);
    void* data_ = nullptr;
    int64_t size_ = 0;
};

// Bytes from the heap; cannot grow.
class ALLOCATED_MEMORY_BUFFER final : public MEMORY_BUFFER {
public:
    explicit ALLOCATED_MEMORY_BUFFER(int64_t size);
    ~ALLOCATED_MEMORY_BUFFER() override;
    const void* get_data() const override { return data_; }
    void* get_writable_data() override { return data_; }
    int64_t get_size() const override { return size_; }
    void release_data() override;

private:
    void* data_ = nullptr;
    int64_t size_ = 0;
};

// A heap buffer that grows: each growth copies the content into a new
// ALLOCATED_MEMORY_BUFFER whose size is the old one raised in steps of the
// growth amount.
class DYNAMIC_ALLOCATION_MEMORY_BUFFER final : public MEMORY_BUFFER {
public:
    DYNAMIC_ALLOCATION_MEMORY_BUFFER(int64_t initial_size, int64_t growth_amount);
    ~DYNAMIC_ALLOCATION_MEMORY_BUFFER() override = default;
    const void* get_data() const override { return memory_ ? memory_->get_data() : nullptr; }
    void* get_writable_data() override { return memory_ ? memory_->get_writable_data() : nullptr; }
    int64_t get_size() const override { return memory_ ? memory_->get_size() : 0; }
    void release_data() override { memory_.reset(); }
    bool can_grow() const override { return true; }
    void grow(int32_t& status, int64_t size) override;
    int64_t get_growth_amount() const { return growth_amount_; }

private:
    REFERENCE_COUNTER<ALLOCATED_MEMORY_BUFFER> memory_;
    int64_t growth_amount_;
};

// The shared block allocator: a process-wide cache of freed blocks, each
// reused for a later request of exactly the same size. Running out of memory
// ends the process.
void* allocate_cached_block(size_t size);
void free_cached_block(void* block, size_t size);
// Number of freed blocks held for reuse (all sizes).
size_t cached_block_count();

}  // namespace vhcore
