#pragma once
// Base-N text through Crypto++ encoder and decoder filters: the encoder's
// output is collected into a STRING, the decoder's into a byte block.
#include <cstddef>
#include <cstdint>

#include "generic/core/string.h"

namespace CryptoPP {
class BufferedTransformation;
}

namespace vhcrypt {

class BASE_N_ENCODER {
public:
    class STRING_SINK;

    // Takes ownership of the encoder filter (given without an attachment).
    explicit BASE_N_ENCODER(CryptoPP::BufferedTransformation* encoder);
    ~BASE_N_ENCODER();
    BASE_N_ENCODER(const BASE_N_ENCODER&) = delete;
    BASE_N_ENCODER& operator=(const BASE_N_ENCODER&) = delete;

    void put(const void* bytes, size_t length);
    // Ends the message and answers the text made so far; the next message
    // starts from an empty text.
    vhcore::STRING get_string();

private:
    CryptoPP::BufferedTransformation* encoder_;
    STRING_SINK* sink_;  // owned by the encoder it is attached to
};

class BASE_N_DECODER {
public:
    class DATA_SINK;

    // Takes ownership of the decoder filter (given without an attachment).
    explicit BASE_N_DECODER(CryptoPP::BufferedTransformation* decoder);
    ~BASE_N_DECODER();
    BASE_N_DECODER(const BASE_N_DECODER&) = delete;
    BASE_N_DECODER& operator=(const BASE_N_DECODER&) = delete;

    // Feeds the text's bytes without ending the message.
    void put_string(const vhcore::STRING& text);
    void end_message();
    // The bytes decoded so far.
    const uint8_t* data() const;
    size_t size() const;

private:
    CryptoPP::BufferedTransformation* decoder_;
    DATA_SINK* sink_;  // owned by the decoder it is attached to
};

// Standard Base64 with "=" padding and no line breaks; empty for no bytes.
vhcore::STRING base64_encode(const void* bytes, size_t length);

}  // namespace vhcrypt
