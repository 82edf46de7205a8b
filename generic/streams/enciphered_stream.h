#pragma once
// Enciphering stream layers: AES-128 in counter mode with the whole 16-byte
// block as a big-endian counter. An enciphered stream starts with a 40-byte
// header (key length 16, counter length 16, the key, the initial counter;
// lengths unsigned 32-bit) followed by the content, as long as the plain one.
//
// The key travels in the header, so these files are obfuscated, not
// protected: anyone holding the file can read it, and nothing detects a
// change to its content. Do not rely on them to keep anything secret.
#include <cstdint>

#include "generic/streams/stream.h"

namespace vhcrypt {

// The cipher of the enciphering layers.
struct AES_128 {
    static constexpr uint32_t KEY_LENGTH = 16;
    static constexpr uint32_t COUNTER_LENGTH = 16;
};

// Key and initial counter of one stream: a 32-byte key area whose first 16
// bytes are the key (the rest are zero), then the counter block.
struct KEY_RECORD {
    uint8_t key[32] = {};
    uint8_t counter[16] = {};
};

constexpr int64_t ENCIPHERED_HEADER_SIZE = 8 + AES_128::KEY_LENGTH + AES_128::COUNTER_LENGTH;

// Fresh key and counter from the system's secure random source; false (and
// an all-zero record) when it has nothing to give.
bool make_random_key_record(KEY_RECORD& record);

struct CIPHER_STATE;

template <class CIPHER>
class ENCRYPTION_STREAM_IMPLEMENTATION_BASE : public vhcore::OUTPUT_STREAM_ADAPTER {
public:
    int64_t get_size() const override;
    int64_t get_position() const override;
    // Also moves the key stream, so content written after a seek is
    // enciphered as it would have been in one pass.
    int32_t seek(int64_t position) override;

protected:
    ENCRYPTION_STREAM_IMPLEMENTATION_BASE(vhcore::OUTPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record);
    ~ENCRYPTION_STREAM_IMPLEMENTATION_BASE() override;

    KEY_RECORD key_record;
    // The wrapped stream's position where the content begins (after the
    // header); negative when the wrapped stream could not tell.
    int64_t start;
    CIPHER_STATE* cipher = nullptr;
};

// Writes enciphered bytes to the stream below at once: no bytes are held.
template <class CIPHER>
class ENCRYPTION_STREAM_IMPLEMENTATION final : public ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER> {
public:
    // Over a stream positioned just after a header written with this record.
    ENCRYPTION_STREAM_IMPLEMENTATION(vhcore::OUTPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record);
    int64_t write(const void* buffer, int64_t length) override;

    // Objects live in the pool "ENCRYPTION_STREAM_IMPLEMENTATION< AES_128 >".
    static void* operator new(size_t size);
    static void operator delete(void* object);
};

template <class CIPHER>
class DECRYPTION_STREAM_IMPLEMENTATION_BASE : public vhcore::INPUT_STREAM_ADAPTER {
public:
    int64_t get_size() const override;
    int64_t get_position() const override;
    // Also moves the key stream to the new position.
    int32_t seek(int64_t position) override;

protected:
    DECRYPTION_STREAM_IMPLEMENTATION_BASE(vhcore::INPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record);
    ~DECRYPTION_STREAM_IMPLEMENTATION_BASE() override;

    KEY_RECORD key_record;
    int64_t start;
    CIPHER_STATE* cipher = nullptr;
};

template <class CIPHER>
class DECRYPTION_STREAM_IMPLEMENTATION final : public DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER> {
public:
    // Over a stream positioned just after a header that held this record.
    DECRYPTION_STREAM_IMPLEMENTATION(vhcore::INPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record);
    int64_t read(void* buffer, int64_t length) override;

    // Objects live in the pool "DECRYPTION_STREAM_IMPLEMENTATION< AES_128 >".
    static void* operator new(size_t size);
    static void operator delete(void* object);
};

extern template class ENCRYPTION_STREAM_IMPLEMENTATION_BASE<AES_128>;
extern template class ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>;
extern template class DECRYPTION_STREAM_IMPLEMENTATION_BASE<AES_128>;
extern template class DECRYPTION_STREAM_IMPLEMENTATION<AES_128>;

// Writes the header with a fresh key and answers the enciphering stream over
// `wrapped`; none when no key could be made or there is no stream.
vhcore::OUTPUT_STREAM_REFERENCE create_encryption_stream(const vhcore::OUTPUT_STREAM_REFERENCE& wrapped);
// Reads the header and answers the deciphering stream; none when the header
// is short or not of this format (its lengths are not 16 and 16).
vhcore::INPUT_STREAM_REFERENCE create_decryption_stream(const vhcore::INPUT_STREAM_REFERENCE& wrapped);

}  // namespace vhcrypt
