#include "generic/files/file_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>


namespace vhcore {

namespace {

int32_t errno_or(int32_t fallback) { return errno != 0 ? errno : fallback; }

void close_if_last_user(uint32_t flags, FILE_POINTER_REFERENCE& file) {
    if ((flags & STREAM_FLAG_CLOSE_ON_RELEASE) && file && file->file && file->get_reference_count() == 1) {
        file->close();
    }
}

int64_t file_size(const FILE_POINTER_REFERENCE& file, int32_t& status) {
    if (!file || !file->file) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return STREAM_SIZE_UNKNOWN;
    }
    if (file->last_was_write) std::fflush(file->file);
    struct stat info {};
    errno = 0;
    if (fstat(fileno(file->file), &info) != 0) {
        status = errno_or(STREAM_STATUS_NOT_POSSIBLE);
        return STREAM_SIZE_UNKNOWN;
    }
    return static_cast<int64_t>(info.st_size);
}

int32_t file_seek(FILE_POINTER_LIBC* file, int64_t position, int32_t& status) {
    if (!file || !file->file || position < 0) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return status;
    }
    if (position == file->position) return STREAM_STATUS_GOOD;
    errno = 0;
    if (fseeko(file->file, static_cast<off_t>(position), SEEK_SET) != 0) {
        status = errno_or(STREAM_STATUS_NOT_POSSIBLE);
        return status;
    }
    file->position = position;
    return STREAM_STATUS_GOOD;
}

}  // namespace

FILE_POINTER_LIBC::FILE_POINTER_LIBC(FILE* f) : file(f) {
    const off_t at = f ? ftello(f) : -1;
    position = at < 0 ? STREAM_POSITION_UNKNOWN : static_cast<int64_t>(at);
}

void FILE_POINTER_LIBC::set_replacement(std::string temporary, std::string target) {
    temporary_path = std::move(temporary);
    target_path = std::move(target);
}

int32_t FILE_POINTER_LIBC::close() {
    if (!file) return 0;
    FILE* f = std::exchange(file, nullptr);
    if (temporary_path.empty()) return std::fclose(f) == 0 ? 0 : errno_or(STREAM_STATUS_NOT_POSSIBLE);

    // The old file goes only once the new content is safely on the disk.
    int32_t status = 0;
    errno = 0;
    if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) status = errno_or(STREAM_STATUS_SHORT_WRITE);
    errno = 0;
    if (std::fclose(f) != 0 && status == 0) status = errno_or(STREAM_STATUS_SHORT_WRITE);
    if (status == 0 && write_failed) status = STREAM_STATUS_SHORT_WRITE;
    if (status == 0 && std::rename(temporary_path.c_str(), target_path.c_str()) != 0) {
        status = errno_or(STREAM_STATUS_NOT_POSSIBLE);
    }
    if (status != 0) unlink(temporary_path.c_str());
    temporary_path.clear();
    return status;
}

// ---------------------------------------------------------------------------

FILE_INPUT_STREAM_TEMPLATE::FILE_INPUT_STREAM_TEMPLATE(FILE_POINTER_REFERENCE file_pointer, uint32_t stream_flags)
    : INPUT_STREAM(stream_flags), file_(std::move(file_pointer)) {}

FILE_INPUT_STREAM_TEMPLATE::~FILE_INPUT_STREAM_TEMPLATE() { close_if_last_user(flags, file_); }

int64_t FILE_INPUT_STREAM_TEMPLATE::get_size() const {
    return file_size(file_, const_cast<FILE_INPUT_STREAM_TEMPLATE*>(this)->status);
}

int64_t FILE_INPUT_STREAM_TEMPLATE::get_position() const {
    return file_ ? file_->position : STREAM_POSITION_UNKNOWN;
}

int32_t FILE_INPUT_STREAM_TEMPLATE::seek(int64_t position) { return file_seek(file_.get(), position, status); }

int64_t FILE_INPUT_STREAM_TEMPLATE::read(void* buffer, int64_t length) {
    if (!file_ || !file_->file || length < 0) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return 0;
    }
    FILE* f = file_->file;
    if (file_->last_was_write) fseeko(f, 0, SEEK_CUR);
    const size_t got = length > 0 ? std::fread(buffer, 1, static_cast<size_t>(length), f) : 0;
    // The end-of-file mark would stop later reads of bytes written meanwhile.
    if (got < static_cast<size_t>(length)) std::clearerr(f);
    if (file_->position >= 0) file_->position += static_cast<int64_t>(got);
    file_->last_was_write = false;
    status = got == static_cast<size_t>(length) ? STREAM_STATUS_GOOD : STREAM_STATUS_SHORT_READ;
    return static_cast<int64_t>(got);
}

// ---------------------------------------------------------------------------

FILE_OUTPUT_STREAM_TEMPLATE::FILE_OUTPUT_STREAM_TEMPLATE(FILE_POINTER_REFERENCE file_pointer, uint32_t stream_flags)
    : OUTPUT_STREAM(stream_flags), file_(std::move(file_pointer)) {}

FILE_OUTPUT_STREAM_TEMPLATE::~FILE_OUTPUT_STREAM_TEMPLATE() { close_if_last_user(flags, file_); }

int64_t FILE_OUTPUT_STREAM_TEMPLATE::get_size() const {
    return file_size(file_, const_cast<FILE_OUTPUT_STREAM_TEMPLATE*>(this)->status);
}

int64_t FILE_OUTPUT_STREAM_TEMPLATE::get_position() const {
    return file_ ? file_->position : STREAM_POSITION_UNKNOWN;
}

int32_t FILE_OUTPUT_STREAM_TEMPLATE::seek(int64_t position) { return file_seek(file_.get(), position, status); }

int32_t FILE_OUTPUT_STREAM_TEMPLATE::flush() {
    if (!file_ || !file_->file) return STREAM_STATUS_NOT_POSSIBLE;
    errno = 0;
    if (std::fflush(file_->file) != 0) {
        file_->write_failed = true;
        status = errno_or(STREAM_STATUS_SHORT_WRITE);
        return status;
    }
    return STREAM_STATUS_GOOD;
}

int64_t FILE_OUTPUT_STREAM_TEMPLATE::write(const void* buffer, int64_t length) {
    if (!file_ || !file_->file || length < 0) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return 0;
    }
    FILE* f = file_->file;
    errno = 0;
    if (!file_->last_was_write && fseeko(f, 0, SEEK_CUR) != 0) {
        status = errno_or(STREAM_STATUS_SHORT_WRITE);
        file_->write_failed = true;
        return 0;
    }
    errno = 0;
    const size_t put = length > 0 ? std::fwrite(buffer, 1, static_cast<size_t>(length), f) : 0;
    if (file_->position >= 0) file_->position += static_cast<int64_t>(put);
    file_->last_was_write = true;
    if (put == static_cast<size_t>(length)) {
        status = STREAM_STATUS_GOOD;
    } else {
        status = errno_or(STREAM_STATUS_SHORT_WRITE);
        file_->write_failed = true;
    }
    return static_cast<int64_t>(put);
}

void FILE_OUTPUT_STREAM_TEMPLATE::abandon_replacement() {
    if (file_) file_->write_failed = true;
}

INPUT_STREAM_REFERENCE FILE_OUTPUT_STREAM_TEMPLATE::open_reader() const {
    if (!file_ || !file_->file) return INPUT_STREAM_REFERENCE();
    return INPUT_STREAM_REFERENCE(new FILE_INPUT_STREAM_TEMPLATE(file_, flags & ~STREAM_FLAG_CLOSE_ON_RELEASE));
}

}  // namespace vhcore
