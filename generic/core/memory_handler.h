#pragma once
// The application's low-memory handler: it holds a 512,000-byte reserve. The
// first shortage gives the reserve back, warns the user and lets the request
// retry; the next one tells the user and ends the process with -1.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "generic/memory/allocation.h"

namespace vhcore {

class OUT_OF_MEMORY_HANDLER : public MEMORY_HANDLER {
public:
    static constexpr size_t RESERVE_BYTES = 512000;

    OUT_OF_MEMORY_HANDLER();
    ~OUT_OF_MEMORY_HANDLER() override;
    OUT_OF_MEMORY_HANDLER(const OUT_OF_MEMORY_HANDLER&) = delete;
    OUT_OF_MEMORY_HANDLER& operator=(const OUT_OF_MEMORY_HANDLER&) = delete;

    void handle_low_memory(size_t size, uint32_t attempt) override;
    // False once the reserve has been given back: the application should shut down.
    bool holds_reserve() const { return reserve_.load(std::memory_order_acquire) != nullptr; }

private:
    std::atomic<void*> reserve_;
};

}  // namespace vhcore
