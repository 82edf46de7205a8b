#pragma once
// Byte streams over C-runtime files, as path items open them (usually seen
// behind a buffering adapter). The streams of one opening share one
// FILE_POINTER_LIBC; the last stream with STREAM_FLAG_CLOSE_ON_RELEASE to go
// closes the file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "generic/core/reference_counted.h"
#include "generic/streams/stream.h"

namespace vhcore {

class FILE_POINTER_LIBC : public REFERENCE_COUNTED<FILE_POINTER_LIBC> {
public:
    // Takes the FILE; the position is read from it (-2 when that fails).
    explicit FILE_POINTER_LIBC(FILE* file);
    // Does not close the FILE: the streams do that.
    ~FILE_POINTER_LIBC() override = default;

    // Saving by replacement: the FILE is a temporary file beside the target,
    // which it replaces when it is closed after every write succeeded, so a
    // failed save leaves the old file as it was.
    void set_replacement(std::string temporary_path, std::string target_path);
    // Closes the FILE (completing or abandoning a replacement); 0 or errno.
    int32_t close();

    FILE* file;
    int64_t position;  // where the streams believe the file is
    bool last_was_write = false;
    bool write_failed = false;
    std::string temporary_path;  // empty unless saving by replacement
    std::string target_path;
};

using FILE_POINTER_REFERENCE = REFERENCE_COUNTER<FILE_POINTER_LIBC>;

// Path items make them with these flags (little-endian data, storage, close
// the file with the last stream).
constexpr uint32_t FILE_STREAM_FLAGS = STREAM_FLAG_LITTLE_ENDIAN | STREAM_FLAG_CLOSE_ON_RELEASE | STREAM_FLAG_STORAGE;

class FILE_INPUT_STREAM_TEMPLATE final : public INPUT_STREAM {
public:
    FILE_INPUT_STREAM_TEMPLATE(FILE_POINTER_REFERENCE file_pointer, uint32_t stream_flags);
    ~FILE_INPUT_STREAM_TEMPLATE() override;
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    // Short reads leave 'sned' in `status`.
    int64_t read(void* buffer, int64_t length) override;

private:
    FILE_POINTER_REFERENCE file_;
};

class FILE_OUTPUT_STREAM_TEMPLATE final : public OUTPUT_STREAM {
public:
    FILE_OUTPUT_STREAM_TEMPLATE(FILE_POINTER_REFERENCE file_pointer, uint32_t stream_flags);
    ~FILE_OUTPUT_STREAM_TEMPLATE() override;
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int32_t flush() override;
    // Short writes leave errno, or 'sner' without one, in `status`.
    int64_t write(const void* buffer, int64_t length) override;
    // Gives up a save by replacement: the temporary file is removed when the
    // file closes and the target keeps its old content.
    void abandon_replacement();
    // A stream that reads back what was written (flush first), so a save can
    // be checked before it replaces anything. It shares the file and its
    // position with this stream and never closes the file.
    INPUT_STREAM_REFERENCE open_reader() const;

private:
    FILE_POINTER_REFERENCE file_;
};

}  // namespace vhcore
