#pragma once
// Windows on another stream: positions count from `start` in the wrapped
// stream, and each read or write first puts the wrapped stream back where
// this window stands, so several windows can share one stream.
#include "generic/streams/stream.h"

namespace vhcore {

class SEGMENT_INPUT_STREAM : public INPUT_STREAM_ADAPTER {
public:
    // `window_length` -1: up to the end of the wrapped stream.
    SEGMENT_INPUT_STREAM(INPUT_STREAM_REFERENCE wrapped_stream, int64_t window_start, int64_t window_length);
    int64_t get_size() const override;
    int64_t get_position() const override { return position; }
    int32_t seek(int64_t new_position) override;
    int64_t read(void* buffer, int64_t length) override;

protected:
    int64_t start;
    int64_t length;
    int64_t position = 0;
};

class SEGMENT_OUTPUT_STREAM : public OUTPUT_STREAM_ADAPTER {
public:
    // The position starts as the wrapped stream's position minus `origin`.
    SEGMENT_OUTPUT_STREAM(OUTPUT_STREAM_REFERENCE wrapped_stream, int64_t origin);
    int64_t get_size() const override;
    int64_t get_position() const override { return position; }
    int32_t seek(int64_t new_position) override;
    int64_t write(const void* buffer, int64_t length) override;

protected:
    int64_t start;
    int64_t position = 0;
};

}  // namespace vhcore
