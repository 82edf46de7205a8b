#include "generic/streams/enciphered_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include "generic/core/uuid.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/streams/stream_values.h"

namespace vhcrypt {

using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STREAM_STATUS_GOOD;
using vhcore::STREAM_STATUS_NOT_POSSIBLE;

// Counter mode deciphers with the encryption direction too.
struct CIPHER_STATE {
    CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption transform;

    explicit CIPHER_STATE(const KEY_RECORD& record) {
        transform.SetKeyWithIV(record.key, AES_128::KEY_LENGTH, record.counter, AES_128::COUNTER_LENGTH);
    }
};

namespace {

// Enciphered bytes go out in pieces of this size.
constexpr int64_t ENCIPHER_CHUNK = 4096;

int64_t start_position(int64_t wrapped_position) { return wrapped_position >= 0 ? wrapped_position : -1; }

// Never destroyed: a stream released by an exit handler still finds it.
template <class T>
vhcore::MEMORY_POOL& stream_pool(const char* name) {
    static vhcore::MEMORY_POOL* pool = new vhcore::MEMORY_POOL(
        name, 2, sizeof(T), false, false, 2, vhcore::alignment_to_allocation_flags(alignof(T) < 8 ? 8 : alignof(T)));
    return *pool;
}

}  // namespace

bool make_random_key_record(KEY_RECORD& record) {
    KEY_RECORD made;  // bytes 16 to 31 of the key area stay zero
    if (!vhcore::fill_system_random(made.key, AES_128::KEY_LENGTH) ||
        !vhcore::fill_system_random(made.counter, AES_128::COUNTER_LENGTH)) {
        record = KEY_RECORD{};
        return false;
    }
    record = made;
    return true;
}

// ---------------------------------------------------------------------------
// Enciphering

template <class CIPHER>
ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::ENCRYPTION_STREAM_IMPLEMENTATION_BASE(
    OUTPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record)
    : OUTPUT_STREAM_ADAPTER(std::move(wrapped_stream)),
      key_record(record),
      start(start_position(this->wrapped ? this->wrapped->get_position() : -1)),
      cipher(new CIPHER_STATE(record)) {}

template <class CIPHER>
ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::~ENCRYPTION_STREAM_IMPLEMENTATION_BASE() {
    delete cipher;
}

template <class CIPHER>
int64_t ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::get_size() const {
    if (!this->wrapped || start < 0) return vhcore::STREAM_SIZE_UNKNOWN;
    const int64_t size = this->wrapped->get_size();
    return size < 0 ? vhcore::STREAM_SIZE_UNKNOWN : size - start;
}

template <class CIPHER>
int64_t ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::get_position() const {
    if (!this->wrapped || start < 0) return vhcore::STREAM_POSITION_UNKNOWN;
    const int64_t position = this->wrapped->get_position();
    return position < 0 ? vhcore::STREAM_POSITION_UNKNOWN : position - start;
}

template <class CIPHER>
int32_t ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::seek(int64_t position) {
    if (!this->wrapped || start < 0 || position < 0) return this->status = STREAM_STATUS_NOT_POSSIBLE;
    this->status = this->wrapped->seek(position + start);
    // The key stream follows the content position, or the bytes written
    // there would not decipher.
    if (this->status == STREAM_STATUS_GOOD) cipher->transform.Seek(static_cast<CryptoPP::lword>(position));
    return this->status;
}

template <class CIPHER>
ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>::ENCRYPTION_STREAM_IMPLEMENTATION(OUTPUT_STREAM_REFERENCE wrapped_stream,
                                                                           const KEY_RECORD& record)
    : ENCRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>(std::move(wrapped_stream), record) {}

template <class CIPHER>
int64_t ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>::write(const void* buffer, int64_t length) {
    if (!this->wrapped) {
        if (length > 0) this->status = vhcore::STREAM_STATUS_SHORT_WRITE;
        return 0;
    }
    const auto* source = static_cast<const CryptoPP::byte*>(buffer);
    CryptoPP::byte enciphered[ENCIPHER_CHUNK];
    int64_t done = 0;
    while (done < length) {
        const int64_t piece = std::min(length - done, ENCIPHER_CHUNK);
        this->cipher->transform.ProcessData(enciphered, source + done, static_cast<size_t>(piece));
        this->wrapped->write(enciphered, piece);
        if (this->wrapped->status != STREAM_STATUS_GOOD) {
            this->status = this->wrapped->status;
            return 0;
        }
        done += piece;
    }
    this->status = this->wrapped->status;
    return length > 0 ? length : 0;
}

template <class CIPHER>
void* ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>::operator new(size_t) {
    return stream_pool<ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>>("ENCRYPTION_STREAM_IMPLEMENTATION< AES_128 >")
        .allocate();
}

template <class CIPHER>
void ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>::operator delete(void* object) {
    if (object) {
        stream_pool<ENCRYPTION_STREAM_IMPLEMENTATION<CIPHER>>("ENCRYPTION_STREAM_IMPLEMENTATION< AES_128 >")
            .free(object);
    }
}

// ---------------------------------------------------------------------------
// Deciphering

template <class CIPHER>
DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::DECRYPTION_STREAM_IMPLEMENTATION_BASE(
    INPUT_STREAM_REFERENCE wrapped_stream, const KEY_RECORD& record)
    : INPUT_STREAM_ADAPTER(std::move(wrapped_stream)),
      key_record(record),
      start(start_position(this->wrapped ? this->wrapped->get_position() : -1)),
      cipher(new CIPHER_STATE(record)) {}

template <class CIPHER>
DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::~DECRYPTION_STREAM_IMPLEMENTATION_BASE() {
    delete cipher;
}

template <class CIPHER>
int64_t DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::get_size() const {
    if (!this->wrapped || start < 0) return vhcore::STREAM_SIZE_UNKNOWN;
    const int64_t size = this->wrapped->get_size();
    return size < 0 ? vhcore::STREAM_SIZE_UNKNOWN : size - start;
}

template <class CIPHER>
int64_t DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::get_position() const {
    if (!this->wrapped || start < 0) return vhcore::STREAM_POSITION_UNKNOWN;
    const int64_t position = this->wrapped->get_position();
    return position < 0 ? vhcore::STREAM_POSITION_UNKNOWN : position - start;
}

template <class CIPHER>
int32_t DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>::seek(int64_t position) {
    if (!this->wrapped || start < 0 || position < 0) return this->status = STREAM_STATUS_NOT_POSSIBLE;
    this->status = this->wrapped->seek(position + start);
    if (this->status == STREAM_STATUS_GOOD) cipher->transform.Seek(static_cast<CryptoPP::lword>(position));
    return this->status;
}

template <class CIPHER>
DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>::DECRYPTION_STREAM_IMPLEMENTATION(INPUT_STREAM_REFERENCE wrapped_stream,
                                                                           const KEY_RECORD& record)
    : DECRYPTION_STREAM_IMPLEMENTATION_BASE<CIPHER>(std::move(wrapped_stream), record) {}

template <class CIPHER>
int64_t DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>::read(void* buffer, int64_t length) {
    if (!this->wrapped) {
        if (length > 0) this->status = vhcore::STREAM_STATUS_SHORT_READ;
        return 0;
    }
    const int64_t delivered = this->wrapped->read(buffer, length);
    this->status = this->wrapped->status;
    if (delivered > 0) {
        auto* bytes = static_cast<CryptoPP::byte*>(buffer);
        this->cipher->transform.ProcessData(bytes, bytes, static_cast<size_t>(delivered));
    }
    return delivered;
}

template <class CIPHER>
void* DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>::operator new(size_t) {
    return stream_pool<DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>>("DECRYPTION_STREAM_IMPLEMENTATION< AES_128 >")
        .allocate();
}

template <class CIPHER>
void DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>::operator delete(void* object) {
    if (object) {
        stream_pool<DECRYPTION_STREAM_IMPLEMENTATION<CIPHER>>("DECRYPTION_STREAM_IMPLEMENTATION< AES_128 >")
            .free(object);
    }
}

template class ENCRYPTION_STREAM_IMPLEMENTATION_BASE<AES_128>;
template class ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>;
template class DECRYPTION_STREAM_IMPLEMENTATION_BASE<AES_128>;
template class DECRYPTION_STREAM_IMPLEMENTATION<AES_128>;

// ---------------------------------------------------------------------------
// Creation

OUTPUT_STREAM_REFERENCE create_encryption_stream(const OUTPUT_STREAM_REFERENCE& wrapped) {
    if (!wrapped) return {};
    KEY_RECORD record;
    // A key that is not random would make every file share its key stream.
    if (!make_random_key_record(record)) return {};
    vhcore::OUTPUT_STREAM& out = *wrapped;
    vhcore::write_uint32(out, AES_128::KEY_LENGTH);
    vhcore::write_uint32(out, AES_128::COUNTER_LENGTH);
    out.write(record.key, AES_128::KEY_LENGTH);
    out.write(record.counter, AES_128::COUNTER_LENGTH);
    // A failed header stays in the wrapped stream's status, which the first
    // write reports.
    return OUTPUT_STREAM_REFERENCE(new ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>(wrapped, record));
}

INPUT_STREAM_REFERENCE create_decryption_stream(const INPUT_STREAM_REFERENCE& wrapped) {
    if (!wrapped) return {};
    vhcore::INPUT_STREAM& in = *wrapped;
    uint32_t key_length = 0;
    uint32_t counter_length = 0;
    vhcore::read_uint32(in, key_length);
    vhcore::read_uint32(in, counter_length);
    // Anything else is not one of these streams: deciphering it would only
    // hand out noise as if it were content.
    if (in.status != STREAM_STATUS_GOOD || key_length != AES_128::KEY_LENGTH ||
        counter_length != AES_128::COUNTER_LENGTH) {
        return {};
    }
    KEY_RECORD record;
    in.read(record.key, AES_128::KEY_LENGTH);
    in.read(record.counter, AES_128::COUNTER_LENGTH);
    if (in.status != STREAM_STATUS_GOOD) return {};
    return INPUT_STREAM_REFERENCE(new DECRYPTION_STREAM_IMPLEMENTATION<AES_128>(wrapped, record));
}

}  // namespace vhcrypt
