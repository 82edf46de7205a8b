#pragma once
// An ICU byte sink that writes converted UTF-8 into a STRING block used as a
// buffer (a string builder's block, or a fresh one).
#include <cstdint>

#include <unicode/bytestream.h>

namespace vhcore {

class STRING_BUFFER_BYTE_SINK : public icu::ByteSink {
public:
    // Takes over the reference to `block` (its start: count field; may be null).
    STRING_BUFFER_BYTE_SINK(char* block, int32_t extra_capacity) : block_(block), extra_capacity_(extra_capacity) {}
    ~STRING_BUFFER_BYTE_SINK() override;
    STRING_BUFFER_BYTE_SINK(const STRING_BUFFER_BYTE_SINK&) = delete;
    STRING_BUFFER_BYTE_SINK& operator=(const STRING_BUFFER_BYTE_SINK&) = delete;

    // Writes the n bytes and a zero at the start of the block, first taking a
    // new block of n + extra capacity bytes when there is none, it is too
    // small, or it is shared with a STRING.
    void Append(const char* bytes, int32_t n) override;

    int32_t written_length() const { return written_length_; }
    // Hands the block's reference to the caller.
    char* detach() {
        char* b = block_;
        block_ = nullptr;
        return b;
    }

private:
    char* block_;
    int32_t extra_capacity_;
    int32_t written_length_ = 0;
};

}  // namespace vhcore
