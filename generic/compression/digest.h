#pragma once
// Digests and keyed hashes over Crypto++: HMAC-SHA-512 for the
// authenticated streams, SHA-1 for file transfers, and the per-stream key
// material of enciphered streams. Keys always come from the caller.
#include <cstddef>
#include <cstdint>

#include "generic/streams/enciphered_stream.h"

namespace vhcrypt {

// Room for a SHA-512 result; a SHA-1 result fills the first 20 bytes.
struct DIGEST {
    static constexpr size_t SIZE = 64;
    static constexpr size_t SHA1_SIZE = 20;

    void clear();
    static void copy(DIGEST& destination, const DIGEST& source);
    // Takes the same time whichever byte differs, so a stored MAC compared
    // against a computed one leaks nothing about where they part.
    bool equals(const DIGEST& other) const;

    uint8_t bytes[SIZE] = {};
};

// One running HMAC-SHA-512 computation. Handles are made by create and freed
// by destroy, which wipes the key copy and the hash state.
class MESSAGE_AUTHENTICATION {
public:
    static MESSAGE_AUTHENTICATION* create(const void* key, size_t key_length);
    static void destroy(MESSAGE_AUTHENTICATION* handle);

    void update(const void* data, size_t length);
    // The 64-byte MAC of everything fed since creation.
    void final(DIGEST& out);

    MESSAGE_AUTHENTICATION(const MESSAGE_AUTHENTICATION&) = delete;
    MESSAGE_AUTHENTICATION& operator=(const MESSAGE_AUTHENTICATION&) = delete;

private:
    struct STATE;
    explicit MESSAGE_AUTHENTICATION(STATE* made) : state(made) {}
    ~MESSAGE_AUTHENTICATION();
    STATE* state;
};

// One running SHA-1 computation; empty until the first update.
class SHA1_HASHER {
public:
    SHA1_HASHER() = default;
    SHA1_HASHER(const SHA1_HASHER&) = delete;
    SHA1_HASHER& operator=(const SHA1_HASHER&) = delete;
    ~SHA1_HASHER() { destroy(); }

    void update(const void* data, size_t length);
    // Writes the 20-byte SHA-1 into out's first 20 bytes and starts a new
    // computation; an empty hasher leaves `out` unchanged.
    void final(DIGEST& out);
    // Drops what was fed so far (nothing when empty).
    void restart();
    // Wipes the state and frees it; the hasher is empty again.
    void destroy();

private:
    struct STATE;
    STATE* state = nullptr;
};

// The 48-byte key material at the head of an enciphered stream: bytes 0 to
// 15 the key, 32 to 47 the initial counter.
using STREAM_KEY_MATERIAL = KEY_RECORD;

// Fills bytes 0 to 15 and 32 to 47 from the system's secure random source
// (make_random_key_record) and leaves bytes 16 to 31 alone. False, with
// those ranges zeroed, when the source had nothing to give.
bool make_stream_key_material(STREAM_KEY_MATERIAL& block);

}  // namespace vhcrypt
