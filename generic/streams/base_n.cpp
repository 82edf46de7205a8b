#include "generic/streams/base_n.h"

#include <vector>

#include <cryptopp/base64.h>
#include <cryptopp/simple.h>

#include "generic/core/string_builder.h"
#include "generic/memory/stl_allocator.h"

namespace vhcrypt {

class BASE_N_ENCODER::STRING_SINK final : public CryptoPP::Bufferless<CryptoPP::Sink> {
public:
    void IsolatedInitialize(const CryptoPP::NameValuePairs&) override {}
    size_t Put2(const CryptoPP::byte* bytes, size_t length, int, bool) override {
        // The builder takes 32-bit lengths.
        constexpr size_t PIECE = size_t{1} << 30;
        for (size_t done = 0; done < length; done += PIECE) {
            const size_t piece = length - done < PIECE ? length - done : PIECE;
            builder.append(reinterpret_cast<const char*>(bytes + done), static_cast<int32_t>(piece));
        }
        return 0;
    }

    vhcore::STRING_BUILDER builder;
};

class BASE_N_DECODER::DATA_SINK final : public CryptoPP::Bufferless<CryptoPP::Sink> {
public:
    void IsolatedInitialize(const CryptoPP::NameValuePairs&) override {}
    size_t Put2(const CryptoPP::byte* bytes, size_t length, int, bool) override {
        data.insert(data.end(), bytes, bytes + length);
        return 0;
    }

    std::vector<uint8_t, vhcore::MULTI_THREADED_STL_ALLOCATOR<uint8_t>> data;
};

BASE_N_ENCODER::BASE_N_ENCODER(CryptoPP::BufferedTransformation* encoder)
    : encoder_(encoder), sink_(new STRING_SINK) {
    encoder_->Attach(sink_);
}

BASE_N_ENCODER::~BASE_N_ENCODER() { delete encoder_; }

void BASE_N_ENCODER::put(const void* bytes, size_t length) {
    encoder_->Put(static_cast<const CryptoPP::byte*>(bytes), length);
}

vhcore::STRING BASE_N_ENCODER::get_string() {
    encoder_->MessageEnd();
    vhcore::STRING text = sink_->builder.to_string();
    sink_->builder.reset();
    return text;
}

BASE_N_DECODER::BASE_N_DECODER(CryptoPP::BufferedTransformation* decoder)
    : decoder_(decoder), sink_(new DATA_SINK) {
    decoder_->Attach(sink_);
}

BASE_N_DECODER::~BASE_N_DECODER() { delete decoder_; }

void BASE_N_DECODER::put_string(const vhcore::STRING& text) {
    decoder_->Put(reinterpret_cast<const CryptoPP::byte*>(text.c_str()), static_cast<size_t>(text.length()));
}

void BASE_N_DECODER::end_message() { decoder_->MessageEnd(); }

const uint8_t* BASE_N_DECODER::data() const { return sink_->data.data(); }

size_t BASE_N_DECODER::size() const { return sink_->data.size(); }

vhcore::STRING base64_encode(const void* bytes, size_t length) {
    if (length == 0) return vhcore::STRING();
    BASE_N_ENCODER encoder(new CryptoPP::Base64Encoder(nullptr, false, 72));
    encoder.put(bytes, length);
    return encoder.get_string();
}

}  // namespace vhcrypt
