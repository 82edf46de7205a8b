#pragma once
// 128-bit identifiers that never repeat (add-ons, audit sessions). The bytes
// are kept in the order the text form lists them.
#include <cstddef>
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

// Fills `out` from the kernel's cryptographically secure random source.
// False when the system has none to give (the bytes are then unspecified).
bool fill_system_random(uint8_t* out, size_t size);

struct alignas(8) UUID {
    uint8_t bytes[16] = {};

    // Fills `out` with a new random (version 4) identifier. False, with `out`
    // all zero, when the system has no random source to give.
    static bool generate(UUID& out);
    // "00010203-0405-0607-0809-0A0B0C0D0E0F": upper-case hex, 36 characters.
    static STRING to_string(const UUID& uuid);
    // Byte order, as unsigned numbers: the same order as the text forms.
    static bool less(const UUID& a, const UUID& b);

    bool operator==(const UUID&) const = default;
};

}  // namespace vhcore
