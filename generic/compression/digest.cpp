#include "generic/compression/digest.h"

#include <cstring>

#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

namespace vhcrypt {

void DIGEST::clear() { std::memset(bytes, 0, SIZE); }

void DIGEST::copy(DIGEST& destination, const DIGEST& source) {
    if (&destination != &source) std::memcpy(destination.bytes, source.bytes, SIZE);
}

bool DIGEST::equals(const DIGEST& other) const { return CryptoPP::VerifyBufsEqual(bytes, other.bytes, SIZE); }

// Crypto++ keeps the key and hash state in blocks it wipes when freed.
struct MESSAGE_AUTHENTICATION::STATE {
    CryptoPP::HMAC<CryptoPP::SHA512> mac;
};

MESSAGE_AUTHENTICATION* MESSAGE_AUTHENTICATION::create(const void* key, size_t key_length) {
    auto* state = new STATE();
    state->mac.SetKey(key_length ? static_cast<const CryptoPP::byte*>(key) : nullptr, key_length);
    return new MESSAGE_AUTHENTICATION(state);
}

MESSAGE_AUTHENTICATION::~MESSAGE_AUTHENTICATION() { delete state; }

void MESSAGE_AUTHENTICATION::destroy(MESSAGE_AUTHENTICATION* handle) { delete handle; }

void MESSAGE_AUTHENTICATION::update(const void* data, size_t length) {
    if (length) state->mac.Update(static_cast<const CryptoPP::byte*>(data), length);
}

void MESSAGE_AUTHENTICATION::final(DIGEST& out) {
    static_assert(CryptoPP::SHA512::DIGESTSIZE == DIGEST::SIZE);
    state->mac.TruncatedFinal(out.bytes, state->mac.DigestSize());
}

struct SHA1_HASHER::STATE {
    CryptoPP::SHA1 hash;
};

void SHA1_HASHER::update(const void* data, size_t length) {
    if (!state) state = new STATE();
    if (length) state->hash.Update(static_cast<const CryptoPP::byte*>(data), length);
}

void SHA1_HASHER::final(DIGEST& out) {
    static_assert(CryptoPP::SHA1::DIGESTSIZE == DIGEST::SHA1_SIZE);
    if (state) state->hash.Final(out.bytes);
}

void SHA1_HASHER::restart() {
    if (state) state->hash.Restart();
}

void SHA1_HASHER::destroy() {
    delete state;
    state = nullptr;
}

bool make_stream_key_material(STREAM_KEY_MATERIAL& block) {
    KEY_RECORD fresh;
    const bool made = make_random_key_record(fresh);
    std::memcpy(block.key, fresh.key, AES_128::KEY_LENGTH);
    std::memcpy(block.counter, fresh.counter, AES_128::COUNTER_LENGTH);
    return made;
}

}  // namespace vhcrypt
