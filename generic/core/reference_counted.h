#pragma once
// Intrusive reference counting: a signed 32-bit count changed atomically; the
// object is deleted through its virtual destructor when the count reaches 0.
#include <atomic>
#include <cstdint>
#include <utility>

namespace vhcore {

template <class T>
class REFERENCE_COUNTED {
public:
    REFERENCE_COUNTED() = default;
    REFERENCE_COUNTED(const REFERENCE_COUNTED&) : count_(0) {}
    REFERENCE_COUNTED& operator=(const REFERENCE_COUNTED&) { return *this; }
    virtual ~REFERENCE_COUNTED() = default;

    void add_reference() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void release_reference() const {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int32_t get_reference_count() const { return count_.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int32_t> count_{0};
};

// Counted pointer to a REFERENCE_COUNTED object.
template <class T>
class REFERENCE_COUNTER {
public:
    REFERENCE_COUNTER() = default;
    REFERENCE_COUNTER(T* p) : p_(p) { if (p_) p_->add_reference(); }
    REFERENCE_COUNTER(const REFERENCE_COUNTER& o) : p_(o.p_) { if (p_) p_->add_reference(); }
    REFERENCE_COUNTER(REFERENCE_COUNTER&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    REFERENCE_COUNTER(const REFERENCE_COUNTER<U>& o) : p_(o.get()) { if (p_) p_->add_reference(); }
    ~REFERENCE_COUNTER() { if (p_) p_->release_reference(); }
    REFERENCE_COUNTER& operator=(REFERENCE_COUNTER o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { REFERENCE_COUNTER().swap_with(*this); }
    void swap_with(REFERENCE_COUNTER& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

}  // namespace vhcore
