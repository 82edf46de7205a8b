#include "generic/core/uuid.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace vhcore {
namespace {

bool fill_random(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = getrandom(out + done, size - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (done == size) return true;

    // Kernels without getrandom still have the device.
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    done = 0;
    while (done < size) {
        const ssize_t got = read(fd, out + done, size - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return done == size;
}

uint64_t big_endian_word(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

bool fill_system_random(uint8_t* out, size_t size) { return fill_random(out, size); }

bool UUID::generate(UUID& out) {
    UUID made;
    if (!fill_random(made.bytes, sizeof made.bytes)) {
        out = UUID{};
        return false;
    }
    // Version 4 and the standard variant, as system-made GUIDs carry them.
    made.bytes[6] = static_cast<uint8_t>((made.bytes[6] & 0x0F) | 0x40);
    made.bytes[8] = static_cast<uint8_t>((made.bytes[8] & 0x3F) | 0x80);
    out = made;
    return true;
}

STRING UUID::to_string(const UUID& uuid) {
    static const char kDigits[] = "0123456789ABCDEF";
    char* text = nullptr;
    STRING result = STRING::make_block(36, text);
    int32_t n = 0;
    for (uint8_t b : uuid.bytes) {
        text[n++] = kDigits[b >> 4];
        text[n++] = kDigits[b & 0x0F];
        if (n == 8 || n == 13 || n == 18 || n == 23) text[n++] = '-';
    }
    return result;
}

bool UUID::less(const UUID& a, const UUID& b) {
    const uint64_t a0 = big_endian_word(a.bytes), b0 = big_endian_word(b.bytes);
    if (a0 != b0) return a0 < b0;
    return big_endian_word(a.bytes + 8) < big_endian_word(b.bytes + 8);
}

}  // namespace vhcore
