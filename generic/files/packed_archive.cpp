#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "generic/compression/compression_stream.h"
#include "generic/core/string_cache.h"
#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/archive_item.h"
#include "generic/files/archive_output_stream.h"
#include "generic/files/file_item.h"
#include "generic/files/file_manager.h"
#include "generic/files/file_stream.h"
#include "generic/files/path_text.h"
#include "generic/streams/enciphered_stream.h"
#include "generic/streams/segment_stream.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

using namespace vhcore;

namespace {

constexpr FOUR_CHAR_CODE kPlainType = make_four_char_code(".cvf");
constexpr FOUR_CHAR_CODE kEncipheredType = make_four_char_code(".efa");
constexpr uint8_t kHeaderVersion = 2;
constexpr int64_t kHeaderSize = 9;
constexpr int64_t kPreambleSize = kHeaderSize + ARCHIVE_DATA_OFFSET;
constexpr int64_t kCopyBlock = 65536;

// Limits on what a directory may claim, checked before anything is made
// from it: a damaged or hostile archive must not drive memory, recursion or
// reads beyond the file.
constexpr uint32_t kMaxNameBytes = 1024;
constexpr int64_t kMaxEntries = int64_t{1} << 22;
constexpr int32_t kMaxDepth = 64;
constexpr int64_t kMaxEntrySize = int64_t{1} << 40;
// More than any of the codecs can reach per stored byte, headers included.
constexpr int64_t kMaxExpansion = 65536;

constexpr int64_t kMillisecondsPerSecond = 1000;
// Seconds whose date-time stays inside 64 bits.
constexpr int64_t kMaxSeconds = (INT64_MAX - UNIX_ORIGIN_DATE_TIME) / kMillisecondsPerSecond;
constexpr int64_t kMinSeconds = -(UNIX_ORIGIN_DATE_TIME / kMillisecondsPerSecond) - 366LL * 86400 * 10000;

const SYMBOL& archive_type() {
    static const SYMBOL type = SYMBOL::intern(".cvf");
    return type;
}

struct HEADER {
    uint8_t header_version = 0;
    uint8_t byte_order = 0;
    uint32_t type = 0;
    uint16_t format_version = 0;
};

bool read_header(INPUT_STREAM& stream, HEADER& header) {
    uint8_t bytes[kHeaderSize];
    if (stream.read(bytes, kHeaderSize) != kHeaderSize) return false;
    header.header_version = bytes[0];
    header.byte_order = bytes[1];
    header.type = uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8 | uint32_t(bytes[4]) << 16 | uint32_t(bytes[5]) << 24;
    header.format_version = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    // A byte-order flag of 0 marks data written from a byte-swapped stream.
    if (header.byte_order == 0) {
        stream.flags |= STREAM_FLAG_BYTE_SWAPPED;
    } else {
        stream.flags &= ~STREAM_FLAG_BYTE_SWAPPED;
    }
    return (header.type == kPlainType || header.type == kEncipheredType) && header.header_version == kHeaderVersion &&
           (header.format_version == ARCHIVE_FORMAT_ZIP_DIRECTORY || header.format_version == ARCHIVE_FORMAT_VERSION);
}

void write_header(OUTPUT_STREAM& stream, uint8_t byte_order, uint32_t type) {
    uint8_t bytes[kHeaderSize] = {kHeaderVersion,
                                  byte_order,
                                  static_cast<uint8_t>(type),
                                  static_cast<uint8_t>(type >> 8),
                                  static_cast<uint8_t>(type >> 16),
                                  static_cast<uint8_t>(type >> 24),
                                  static_cast<uint8_t>(ARCHIVE_FORMAT_VERSION),
                                  static_cast<uint8_t>(ARCHIVE_FORMAT_VERSION >> 8),
                                  0};
    stream.write(bytes, kHeaderSize);
}

uint8_t byte_order_of(const STREAM& stream) { return (stream.flags & STREAM_FLAG_BYTE_SWAPPED) ? 0 : 1; }

DATE_TIME date_time_from_seconds(int64_t seconds) {
    if (seconds > kMaxSeconds || seconds < kMinSeconds) return 0;
    return seconds * kMillisecondsPerSecond + UNIX_ORIGIN_DATE_TIME;
}

// Whole seconds, rounded towards minus infinity.
int64_t seconds_from_date_time(DATE_TIME date_time) {
    if (date_time < INT64_MIN + UNIX_ORIGIN_DATE_TIME) return INT64_MIN / kMillisecondsPerSecond;
    const int64_t since = date_time - UNIX_ORIGIN_DATE_TIME;
    int64_t seconds = since / kMillisecondsPerSecond;
    if (since % kMillisecondsPerSecond < 0) --seconds;
    return seconds;
}

bool names_equal(const STRING& a, const STRING& b) {
    return compare_utf8_ignore_case(a.c_str(), b.c_str(), -1, a.length(), b.length()) == 0;
}

// A file's type: "." or an extension (a dot and a valid name).
bool is_valid_file_type(SYMBOL type) {
    const STRING& text = type.get_name();
    if (text == ".") return true;
    return text.length() > 1 && text.c_str()[0] == '.' && is_valid_archive_component(text);
}

STRING component_of(const STRING& name, SYMBOL type) {
    if (type == file_item_constants().folder_type || type == file_item_constants().no_extension_type) return name;
    return name.concatenate(type.get_name());
}

bool is_valid_entry(const STRING& name, SYMBOL type) {
    if (type == file_item_constants().folder_type) return is_valid_archive_component(name);
    return is_valid_file_type(type) && is_valid_archive_component(component_of(name, type));
}

// Reads nothing: the entries of an archive whose bytes this stream cannot see.
class EMPTY_INPUT_STREAM final : public INPUT_STREAM {
public:
    int64_t get_size() const override { return 0; }
    int64_t get_position() const override { return 0; }
    int32_t seek(int64_t position) override { return status = position == 0 ? 0 : STREAM_STATUS_NOT_POSSIBLE; }
    int64_t read(void*, int64_t length) override {
        status = length > 0 ? STREAM_STATUS_SHORT_READ : STREAM_STATUS_GOOD;
        return 0;
    }
};

// The file stream an output writes to through its adapters; none when it
// writes elsewhere. The walk stops at another archive's entry, which that
// archive answers for.
FILE_OUTPUT_STREAM_TEMPLATE* file_below(OUTPUT_STREAM* stream) {
    while (stream) {
        if (auto* file = dynamic_cast<FILE_OUTPUT_STREAM_TEMPLATE*>(stream)) return file;
        if (dynamic_cast<ARCHIVE_OUTPUT_STREAM*>(stream)) return nullptr;
        auto* adapter = dynamic_cast<OUTPUT_STREAM_ADAPTER*>(stream);
        stream = adapter ? adapter->get_wrapped() : nullptr;
    }
    return nullptr;
}

// Makes sure an output that was not completed cannot replace anything: a
// file being saved by replacement discards its temporary copy.
void abandon_output(OUTPUT_STREAM_REFERENCE& output) {
    if (FILE_OUTPUT_STREAM_TEMPLATE* file = file_below(output.get())) file->abandon_replacement();
    output.reset();
}

ARCHIVE_ITEM* as_archive_item(FILE_ITEM* item) {
    for (int guard = 0; item && guard < 64; ++guard) {
        if (auto* archive_item = dynamic_cast<ARCHIVE_ITEM*>(item)) return archive_item;
        auto* adapter = dynamic_cast<FILE_ITEM_ADAPTER*>(item);
        item = adapter ? adapter->get_wrapped() : nullptr;
    }
    return nullptr;
}

// Directory reading.
struct DIRECTORY_READER {
    INPUT_STREAM& stream;
    REFERENCE_COUNTER<PACKED_ARCHIVE> archive;
    int64_t archive_end;  // absolute end of the archive's stream
    int64_t entries_left;

    bool read_name(STRING& out) {
        uint32_t length = 0;
        if (read_uint32(stream, length) != STREAM_STATUS_GOOD) return false;
        if (length > kMaxNameBytes) return false;
        if (length == 0) {
            out.clear();
            return true;
        }
        if (!read_sized_string(stream, length, out)) return false;
        fold_read_string(out);
        return true;
    }

    bool within_archive(int64_t start, uint64_t length) const {
        return start >= 0 && start <= archive_end && length <= static_cast<uint64_t>(archive_end - start);
    }

    bool read_file(ARCHIVE_ITEM& folder) {
        STRING name;
        STRING type_text;
        if (!read_name(name) || !read_name(type_text)) return false;
        uint64_t offset = 0, stored = 0, size = 0;
        int64_t created = 0, modified = 0;
        read_uint64(stream, offset);
        read_uint64(stream, stored);
        read_uint64(stream, size);
        read_int64(stream, created);
        read_int64(stream, modified);
        if (stream.status != STREAM_STATUS_GOOD) return false;
        if (type_text.is_empty()) return false;
        const SYMBOL type = SYMBOL::intern(type_text.c_str());
        if (type == file_item_constants().folder_type || !is_valid_entry(name, type)) return false;
        const PACKED_ARCHIVE& a = *archive;
        if (offset > static_cast<uint64_t>(archive_end)) return false;
        const int64_t start = a.data_start + static_cast<int64_t>(offset);
        if (!within_archive(start, stored)) return false;
        const bool raw = a.method < ARCHIVE_METHOD_ZIP || a.method > ARCHIVE_METHOD_ZSTD;
        const uint64_t ceiling = raw ? stored : std::max<uint64_t>(stored, 64) * kMaxExpansion;
        if (size > ceiling || size > static_cast<uint64_t>(kMaxEntrySize)) return false;
        if (--entries_left < 0) return false;

        ARCHIVE_ITEM_REFERENCE item(new ARCHIVE_ITEM(archive, name, type));
        item->offset = start;
        item->stored_size = static_cast<int64_t>(stored);
        item->content_size = static_cast<int64_t>(size);
        item->created = date_time_from_seconds(created);
        item->modified = date_time_from_seconds(modified);
        item->parent = &folder;
        folder.files.push_back(std::move(item));
        return true;
    }

    bool read_folder(ARCHIVE_ITEM& folder, int32_t depth) {
        if (depth > kMaxDepth) return false;
        uint32_t count = 0;
        if (read_uint32(stream, count) != STREAM_STATUS_GOOD || count > entries_left) return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!read_file(folder)) return false;
        }
        if (read_uint32(stream, count) != STREAM_STATUS_GOOD || count > entries_left) return false;
        for (uint32_t i = 0; i < count; ++i) {
            STRING name;
            if (!read_name(name) || !is_valid_archive_component(name)) return false;
            if (--entries_left < 0) return false;
            ARCHIVE_ITEM_REFERENCE child(new ARCHIVE_ITEM(archive, name, file_item_constants().folder_type));
            child->parent = &folder;
            ARCHIVE_ITEM& reference = *child;
            folder.folders.push_back(std::move(child));
            if (!read_folder(reference, depth + 1)) return false;
        }
        return true;
    }
};

int32_t write_entry(OUTPUT_STREAM& stream, const ARCHIVE_ITEM& item, int64_t data_start) {
    write_string(stream, item.name);
    if (stream.status != STREAM_STATUS_GOOD) return stream.status;
    if (item.is_folder()) {
        write_uint32(stream, static_cast<uint32_t>(item.files.size()));
        for (const ARCHIVE_ITEM_REFERENCE& file : item.files) {
            if (write_entry(stream, *file, data_start) != STREAM_STATUS_GOOD) return stream.status;
        }
        write_uint32(stream, static_cast<uint32_t>(item.folders.size()));
        for (const ARCHIVE_ITEM_REFERENCE& folder : item.folders) {
            if (write_entry(stream, *folder, data_start) != STREAM_STATUS_GOOD) return stream.status;
        }
        return stream.status;
    }
    // A file never written has no place in the data area: any offset within
    // it will do. Stored bytes below the area cannot be described at all.
    int64_t relative = item.offset - data_start;
    if (relative < 0) {
        if (item.stored_size != 0) {
            if (stream.status == STREAM_STATUS_GOOD) stream.status = STREAM_STATUS_NOT_POSSIBLE;
            return stream.status;
        }
        relative = 0;
    }
    write_string(stream, item.type.get_name());
    write_uint64(stream, static_cast<uint64_t>(relative));
    write_uint64(stream, static_cast<uint64_t>(item.stored_size));
    write_uint64(stream, static_cast<uint64_t>(item.content_size));
    write_int64(stream, seconds_from_date_time(item.created));
    write_int64(stream, seconds_from_date_time(item.modified));
    return stream.status;
}

// Opens the archive at the stream's position; `archive_file` is the item
// other threads read it through.
ARCHIVE_ITEM_REFERENCE open_archive_from(INPUT_STREAM_REFERENCE input, FILE_ITEM* folder, const STRING& name,
                                         FILE_ITEM_REFERENCE archive_file) {
    if (!input) return ARCHIVE_ITEM_REFERENCE();
    const int64_t header_start = input->get_position();
    if (header_start < 0) return ARCHIVE_ITEM_REFERENCE();
    HEADER header;
    if (!read_header(*input, header)) return ARCHIVE_ITEM_REFERENCE();
    const int64_t header_end = header_start + kHeaderSize;
    uint64_t directory_offset = 0, data_offset = 0;
    uint8_t method = 0;
    read_uint64(*input, directory_offset);
    read_uint64(*input, data_offset);
    read_uint8(*input, method);
    if (input->status != STREAM_STATUS_GOOD) return ARCHIVE_ITEM_REFERENCE();
    if (header.format_version < ARCHIVE_FORMAT_VERSION) method = method != 0 ? ARCHIVE_METHOD_ZIP : ARCHIVE_METHOD_RAW;

    const int64_t size = input->get_size();
    const int64_t archive_end = size >= 0 ? size : INT64_MAX;
    const int64_t room = archive_end - header_end;
    if (room < kHeaderSize || directory_offset > static_cast<uint64_t>(room - kHeaderSize) ||
        data_offset > static_cast<uint64_t>(room)) {
        return ARCHIVE_ITEM_REFERENCE();
    }
    const int64_t directory_position = header_end + static_cast<int64_t>(directory_offset);
    if (input->seek(directory_position) != STREAM_STATUS_GOOD) return ARCHIVE_ITEM_REFERENCE();
    HEADER directory_header;
    if (!read_header(*input, directory_header)) return ARCHIVE_ITEM_REFERENCE();

    REFERENCE_COUNTER<PACKED_ARCHIVE> archive(new PACKED_ARCHIVE());
    archive->thread_id = current_thread_id();
    archive->input = input;
    archive->folder = FILE_ITEM_REFERENCE(folder);
    archive->archive_file = archive_file ? archive_file
                                         : (folder ? folder->get_child(name, archive_type()) : FILE_ITEM_REFERENCE());
    archive->header_start = header_start;
    archive->header_end = header_end;
    archive->data_start = header_end + static_cast<int64_t>(data_offset);
    archive->write_cursor = directory_position;
    archive->byte_order = header.byte_order;
    archive->version = header.format_version;
    archive->method = method;
    archive->enciphered = header.type == kEncipheredType;

    ARCHIVE_ITEM_REFERENCE root(new ARCHIVE_ITEM(archive, name, file_item_constants().folder_type));
    archive->root = root.get();
    bool read = false;
    {
        INPUT_STREAM_REFERENCE directory;
        if (header.format_version < ARCHIVE_FORMAT_VERSION) {
            directory = INPUT_STREAM_REFERENCE(new vhcompression::UNCOMPRESSION_STREAM<vhcompression::ZIP_UNCOMPRESSOR>(input));
        } else {
            directory = INPUT_STREAM_REFERENCE(new vhcompression::UNCOMPRESSION_STREAM<vhcompression::ZSTD_UNCOMPRESSOR>(input));
        }
        STRING_STREAM_NOTIFY_SCOPE shared_names;
        const int64_t budget = std::min<int64_t>(kMaxEntries, std::max<int64_t>(archive_end, 4096));
        DIRECTORY_READER reader{*directory, archive, archive_end, budget};
        STRING stored_root_name;
        read = reader.read_name(stored_root_name) && reader.read_folder(*root, 0);
    }
    if (!read) return ARCHIVE_ITEM_REFERENCE();
    root->name = name;
    return root;
}

// Whether every stored entry below `folder` lies where an update keeps it:
// past the preamble, which finishing rewrites, and before the directory,
// which the first new entry overwrites (and which a copy for update ends at).
bool entries_survive_update(const ARCHIVE_ITEM& folder, const PACKED_ARCHIVE& archive) {
    const int64_t first = archive.header_end + ARCHIVE_DATA_OFFSET;
    for (const ARCHIVE_ITEM_REFERENCE& file : folder.files) {
        if (file->stored_size == 0) continue;
        if (file->offset < first || file->stored_size > archive.write_cursor - file->offset) return false;
    }
    for (const ARCHIVE_ITEM_REFERENCE& child : folder.folders) {
        if (!entries_survive_update(*child, archive)) return false;
    }
    return true;
}

// Reads a finished archive back from the file it was written to; true when
// it opens. Outputs that are not files answer true: nothing replaces
// anything there.
bool written_archive_opens(OUTPUT_STREAM& output, int64_t header_start) {
    FILE_OUTPUT_STREAM_TEMPLATE* file = file_below(&output);
    if (!file) return true;
    // The archive may sit behind a prefix of the file (a data-file header):
    // the flushed output and the file differ by that prefix's length.
    const int64_t end = output.get_position();
    const int64_t prefix = file->get_position() - end;
    if (end < 0 || prefix < 0) return false;
    INPUT_STREAM_REFERENCE reader = file->open_reader();
    if (!reader) return false;
    if (prefix > 0) reader = INPUT_STREAM_REFERENCE(new SEGMENT_INPUT_STREAM(reader, prefix, -1));
    if (reader->seek(header_start) != STREAM_STATUS_GOOD) return false;
    const bool opens = static_cast<bool>(open_archive_from(reader, nullptr, STRING("check"), FILE_ITEM_REFERENCE()));
    // The output's own idea of where it stands must stay true.
    reader->seek(end);
    return opens;
}

FILE_ITEM_REFERENCE open_archive_for_resolution(FILE_ITEM* archive_file) {
    return FILE_ITEM_REFERENCE(ARCHIVE_ITEM::open_archive_file(archive_file).get());
}

// Path resolution looks inside archives once this module is linked.
[[maybe_unused]] const bool g_archive_hook_installed = [] {
    install_archive_open_hook(&open_archive_for_resolution);
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------

bool is_valid_archive_component(const STRING& name) {
    if (name.is_empty() || name == "." || name == "..") return false;
    for (const char c : name.view()) {
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

PACKED_ARCHIVE::~PACKED_ARCHIVE() {
    // An archive that was never finished must not replace anything.
    if (output) abandon_output(output);
}

bool PACKED_ARCHIVE::is_owner_thread() const { return thread_id == current_thread_id(); }

int64_t PACKED_ARCHIVE::get_stream_position() const {
    return output ? output->get_position() : STREAM_POSITION_UNKNOWN;
}

// ---------------------------------------------------------------------------

ARCHIVE_ITEM::ARCHIVE_ITEM(REFERENCE_COUNTER<PACKED_ARCHIVE> owner, const STRING& item_name, SYMBOL item_type)
    : archive(std::move(owner)), name(item_name), type(item_type) {}

ARCHIVE_ITEM::~ARCHIVE_ITEM() {
    if (archive && archive->root == this) {
        if (archive->is_writable()) {
            if (archive->is_owner_thread()) {
                finish_archive();
            } else {
                abandon_output(archive->output);
            }
        }
        archive->root = nullptr;
    }
    for (const ARCHIVE_ITEM_REFERENCE& child : files) child->parent = nullptr;
    for (const ARCHIVE_ITEM_REFERENCE& child : folders) child->parent = nullptr;
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::open_archive(INPUT_STREAM_REFERENCE input, FILE_ITEM* folder, const STRING& name) {
    return open_archive_from(std::move(input), folder, name, FILE_ITEM_REFERENCE());
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::open_archive_file(FILE_ITEM* file) {
    if (!file) return ARCHIVE_ITEM_REFERENCE();
    INPUT_STREAM_REFERENCE input = file->open_input_stream();
    if (!input) return ARCHIVE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE folder = file->get_parent();
    return open_archive_from(std::move(input), folder.get(), file->get_name(), FILE_ITEM_REFERENCE(file));
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::open_archive_child(FILE_ITEM* folder, const STRING& name, SYMBOL type) {
    if (!folder) return ARCHIVE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE file = folder->get_child(name, type);
    return open_archive_file(file.get());
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::open_archive_for_update(FILE_ITEM* folder, const STRING& name, SYMBOL type) {
    if (!folder) return ARCHIVE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE file = folder->get_child(name, type);
    if (!file) return ARCHIVE_ITEM_REFERENCE();
    INPUT_STREAM_REFERENCE input = file->open_input_stream();
    if (!input || input->seek(0) != STREAM_STATUS_GOOD) return ARCHIVE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE parent = file->get_parent();
    ARCHIVE_ITEM_REFERENCE root = open_archive_from(input, parent.get(), name, file);
    if (!root || !entries_survive_update(*root, *root->archive)) return ARCHIVE_ITEM_REFERENCE();

    // The new archive is written as a copy: the old file stays whole until
    // the finished copy replaces it. Entry offsets stay valid because the
    // copy keeps every byte before the old directory where it was.
    OUTPUT_STREAM_REFERENCE output = file->open_output_stream(OPEN_MODE_REPLACE);
    if (!output) return ARCHIVE_ITEM_REFERENCE();
    PACKED_ARCHIVE& a = *root->archive;
    const int64_t copy_end = a.write_cursor;
    bool copied = input->seek(0) == STREAM_STATUS_GOOD && output->get_position() == 0;
    std::string block(kCopyBlock, '\0');
    for (int64_t at = 0; copied && at < copy_end;) {
        const int64_t want = std::min<int64_t>(kCopyBlock, copy_end - at);
        copied = input->read(block.data(), want) == want && output->write(block.data(), want) == want;
        at += want;
    }
    if (!copied || output->get_position() != copy_end) {
        abandon_output(output);
        return ARCHIVE_ITEM_REFERENCE();
    }
    a.output = std::move(output);
    a.unreadable_from = copy_end;
    return root;
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::open_archive_with_output(INPUT_STREAM_REFERENCE input,
                                                             OUTPUT_STREAM_REFERENCE output, FILE_ITEM* folder,
                                                             const STRING& name) {
    ARCHIVE_ITEM_REFERENCE root = open_archive(std::move(input), folder, name);
    if (!root || !entries_survive_update(*root, *root->archive)) return ARCHIVE_ITEM_REFERENCE();
    root->archive->output = std::move(output);
    return root;
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::create_archive(OUTPUT_STREAM_REFERENCE output, FILE_ITEM* folder,
                                                   const STRING& name, uint8_t method, bool enciphered,
                                                   uint8_t quality) {
    if (!output) return ARCHIVE_ITEM_REFERENCE();
    const int64_t header_start = output->get_position();
    if (header_start < 0) return ARCHIVE_ITEM_REFERENCE();
    const uint8_t byte_order = byte_order_of(*output);
    write_header(*output, byte_order, enciphered ? kEncipheredType : kPlainType);
    write_uint64(*output, 0);
    write_uint64(*output, 0);
    write_uint8(*output, method);
    if (output->status != STREAM_STATUS_GOOD) {
        abandon_output(output);
        return ARCHIVE_ITEM_REFERENCE();
    }
    REFERENCE_COUNTER<PACKED_ARCHIVE> archive(new PACKED_ARCHIVE());
    archive->thread_id = current_thread_id();
    archive->output = std::move(output);
    archive->folder = FILE_ITEM_REFERENCE(folder);
    archive->archive_file = folder ? folder->get_child(name, archive_type()) : FILE_ITEM_REFERENCE();
    archive->header_start = header_start;
    archive->header_end = header_start + kHeaderSize;
    archive->data_start = archive->header_end + ARCHIVE_DATA_OFFSET;
    archive->write_cursor = header_start + kPreambleSize;
    archive->byte_order = byte_order;
    archive->version = ARCHIVE_FORMAT_VERSION;
    archive->method = method;
    archive->enciphered = enciphered;
    archive->quality = quality;
    ARCHIVE_ITEM_REFERENCE root(new ARCHIVE_ITEM(archive, name, file_item_constants().folder_type));
    archive->root = root.get();
    return root;
}

ARCHIVE_ITEM_REFERENCE ARCHIVE_ITEM::create_archive_file(FILE_ITEM* folder, const STRING& name, SYMBOL type,
                                                        uint8_t method, bool enciphered, uint8_t quality) {
    if (!folder) return ARCHIVE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE file = folder->create_child(name, type);
    if (!file) return ARCHIVE_ITEM_REFERENCE();
    OUTPUT_STREAM_REFERENCE output = file->open_output_stream(OPEN_MODE_REPLACE);
    const FILE_ITEM_REFERENCE parent = file->get_parent();
    ARCHIVE_ITEM_REFERENCE root = create_archive(std::move(output), parent.get(), name, method, enciphered, quality);
    if (root) root->archive->archive_file = file;
    return root;
}

int32_t ARCHIVE_ITEM::finish_archive() {
    if (!archive || archive->root != this || !archive->is_writable() || !archive->is_owner_thread()) {
        return STREAM_STATUS_NOT_POSSIBLE;
    }
    PACKED_ARCHIVE& a = *archive;
    // An entry still being written would land behind the directory, and a
    // failed write left an entry incomplete: neither makes a sound archive.
    if (a.current_entry_stream || a.write_failed) {
        abandon_output(a.output);
        return STREAM_STATUS_NOT_POSSIBLE;
    }
    OUTPUT_STREAM& out = *a.output;
    const int64_t directory_position = a.write_cursor;
    int32_t result = out.seek(directory_position);
    if (result == STREAM_STATUS_GOOD) {
        a.data_start = a.header_end + ARCHIVE_DATA_OFFSET;
        write_header(out, a.byte_order, kPlainType);
        OUTPUT_STREAM_REFERENCE directory = vhcompression::make_zstd_compression_stream(a.output);
        if (!directory) {
            result = STREAM_STATUS_NOT_POSSIBLE;
        } else {
            result = write_entry(*directory, *this, a.data_start);
            directory.reset();
        }
        if (result == STREAM_STATUS_GOOD) result = out.status;
    }
    const int64_t archive_end = out.get_position();
    if (result == STREAM_STATUS_GOOD) {
        // The whole preamble: an archive read as format 7 becomes format 8
        // with the method byte in that format's terms.
        result = out.seek(a.header_start);
        if (result == STREAM_STATUS_GOOD) {
            write_header(out, a.byte_order, a.enciphered ? kEncipheredType : kPlainType);
            write_uint64(out, static_cast<uint64_t>(directory_position - a.header_end));
            write_uint64(out, static_cast<uint64_t>(ARCHIVE_DATA_OFFSET));
            write_uint8(out, a.method);
            result = out.status;
        }
        // Left at the end: a stream below that records where its data ends
        // (an archive inside an archive) must see all of it.
        if (result == STREAM_STATUS_GOOD && archive_end >= 0) result = out.seek(archive_end);
    }
    if (result == STREAM_STATUS_GOOD) result = out.flush();
    if (result == STREAM_STATUS_GOOD && a.write_failed) result = STREAM_STATUS_SHORT_WRITE;
    // The file must open before it replaces the old one.
    if (result == STREAM_STATUS_GOOD && !written_archive_opens(out, a.header_start)) result = STREAM_STATUS_NOT_POSSIBLE;
    if (result != STREAM_STATUS_GOOD) {
        abandon_output(a.output);
        return result;
    }
    a.version = ARCHIVE_FORMAT_VERSION;
    a.output.reset();
    return STREAM_STATUS_GOOD;
}

// ---------------------------------------------------------------------------

void ARCHIVE_ITEM::append_path(STRING& path) const {
    if (parent) parent->append_path(path);
    path.append_string(component_of(name, type));
    if (is_folder()) path.append_char('\\');
}

STRING ARCHIVE_ITEM::get_path() const {
    STRING path = archive && archive->folder ? archive->folder->get_path() : STRING();
    append_path(path);
    return make_normalised_path(path, is_folder() ? PATH_FORM_FOLDER : PATH_FORM_FILE);
}

bool ARCHIVE_ITEM::is_folder() const { return type == file_item_constants().folder_type; }

bool ARCHIVE_ITEM::is_root() const { return archive && archive->root == this && !archive->folder; }

uint64_t ARCHIVE_ITEM::get_size() const { return is_folder() ? 0 : static_cast<uint64_t>(content_size); }

int32_t ARCHIVE_ITEM::get_attributes(uint32_t&) const { return STREAM_STATUS_NOT_POSSIBLE; }

int32_t ARCHIVE_ITEM::set_attributes(uint32_t) { return STREAM_STATUS_NOT_POSSIBLE; }

DATE_TIME ARCHIVE_ITEM::get_modification_time(int32_t selector) const {
    return selector == FILE_TIME_CREATION ? created : modified;
}

int32_t ARCHIVE_ITEM::set_modification_time(int32_t selector, DATE_TIME date_time) {
    (selector == FILE_TIME_CREATION ? created : modified) = date_time;
    return 0;
}

FILE_ITEM_REFERENCE ARCHIVE_ITEM::get_parent() const {
    if (parent) return FILE_ITEM_REFERENCE(parent);
    if (archive && archive->root == this) return archive->folder;
    return FILE_ITEM_REFERENCE();
}

bool ARCHIVE_ITEM::detach_from_parent() {
    if (!parent) return false;
    parent->forget_child_index();
    std::vector<ARCHIVE_ITEM_REFERENCE>& list = is_folder() ? parent->folders : parent->files;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            parent = nullptr;
            list.erase(it);  // may release this item last: nothing follows
            return true;
        }
    }
    parent = nullptr;
    return false;
}

void ARCHIVE_ITEM::clear_children() {
    forget_child_index();
    std::vector<ARCHIVE_ITEM_REFERENCE> gone;
    gone.swap(files);
    for (const ARCHIVE_ITEM_REFERENCE& child : gone) child->parent = nullptr;
    std::vector<ARCHIVE_ITEM_REFERENCE> gone_folders;
    gone_folders.swap(folders);
    for (const ARCHIVE_ITEM_REFERENCE& child : gone_folders) child->parent = nullptr;
}

int32_t ARCHIVE_ITEM::rename(const STRING& new_name, SYMBOL new_type) {
    const bool name_change = !new_name.is_empty() && !names_equal(new_name, name);
    const bool type_change = !keeps_current_type(new_type) && new_type != type;
    if (!name_change && !type_change) return 0;
    if (!archive->is_writable()) return 1;
    if (type_change && (is_folder() || !is_valid_file_type(new_type))) return 1;
    const STRING next_name = name_change ? new_name : name;
    const SYMBOL next_type = type_change ? new_type : type;
    if (!is_valid_entry(next_name, next_type)) return 1;
    name = next_name;
    type = next_type;
    if (parent) parent->forget_child_index();
    return 0;
}

int32_t ARCHIVE_ITEM::move_to(const STRING& new_name, SYMBOL new_type, FILE_ITEM* destination) {
    if (!destination || !destination->is_folder()) return 1;
    ARCHIVE_ITEM* target = as_archive_item(destination);
    if (target == this) return rename(new_name, new_type);
    if (!archive->is_writable() || !target || target->archive.get() != archive.get() || !parent) return 1;
    const bool type_change = !keeps_current_type(new_type) && new_type != type;
    if (type_change && (is_folder() || !is_valid_file_type(new_type))) return 1;
    const STRING next_name = new_name.is_empty() ? name : new_name;
    const SYMBOL next_type = type_change ? new_type : type;
    if (!is_valid_entry(next_name, next_type)) return 1;
    // A folder moved below itself would leave the tree.
    for (const ARCHIVE_ITEM* at = target; at; at = at->parent) {
        if (at == this) return 1;
    }
    ARCHIVE_ITEM_REFERENCE keep(this);
    detach_from_parent();
    name = next_name;
    type = next_type;
    parent = target;
    (is_folder() ? target->folders : target->files).push_back(keep);
    target->index_new_child(this);
    return 0;
}

FILE_ITEM_REFERENCE ARCHIVE_ITEM::copy_to(const STRING& new_name, SYMBOL new_type, FILE_ITEM* destination,
                                          int32_t mode) {
    if (!archive->input) return FILE_ITEM_REFERENCE();
    return copy_file_to(new_name, new_type, destination, mode);
}

int32_t ARCHIVE_ITEM::remove(uint32_t flags) {
    if (!archive->is_writable() || (flags & REMOVE_TO_RECYCLE) || (!parent && !(flags & REMOVE_KEEP_ITEM))) return 1;
    ARCHIVE_ITEM_REFERENCE keep(this);
    if ((flags & REMOVE_CONTENTS) && is_folder()) clear_children();
    if (!(flags & REMOVE_KEEP_ITEM)) detach_from_parent();
    return 0;
}

INPUT_STREAM_REFERENCE ARCHIVE_ITEM::open_input_stream() {
    if (is_folder()) return INPUT_STREAM_REFERENCE();
    PACKED_ARCHIVE& a = *archive;
    INPUT_STREAM_REFERENCE base;
    if (!a.input || offset >= a.unreadable_from) {
        base = INPUT_STREAM_REFERENCE(new EMPTY_INPUT_STREAM());
    } else if (a.is_owner_thread()) {
        base = a.input;
    } else {
        if (!a.archive_file) return INPUT_STREAM_REFERENCE();
        base = a.archive_file->open_input_stream();
        if (!base) return base;
    }
    INPUT_STREAM_REFERENCE stream(new SEGMENT_INPUT_STREAM(base, offset, stored_size));
    if (a.enciphered) {
        stream = vhcrypt::create_decryption_stream(stream);
        if (!stream) return stream;
    }
    switch (a.method) {
    case ARCHIVE_METHOD_ZIP:
        return INPUT_STREAM_REFERENCE(
            new vhcompression::UNCOMPRESSION_STREAM<vhcompression::ZIP_UNCOMPRESSOR>(stream, content_size));
    case ARCHIVE_METHOD_LZ4:
        return INPUT_STREAM_REFERENCE(
            new vhcompression::UNCOMPRESSION_STREAM<vhcompression::LZ4_UNCOMPRESSOR>(stream, content_size));
    case ARCHIVE_METHOD_ZSTD:
        return INPUT_STREAM_REFERENCE(
            new vhcompression::UNCOMPRESSION_STREAM<vhcompression::ZSTD_UNCOMPRESSOR>(stream, content_size));
    default:
        return stream;
    }
}

OUTPUT_STREAM_REFERENCE ARCHIVE_ITEM::open_output_stream(int32_t mode) {
    PACKED_ARCHIVE& a = *archive;
    if (is_folder() || !a.is_writable() || mode != OPEN_MODE_REPLACE || !a.is_owner_thread()) {
        return OUTPUT_STREAM_REFERENCE();
    }
    // Two entries written at once would interleave their bytes.
    if (a.current_entry_stream) return OUTPUT_STREAM_REFERENCE();
    if (a.output->seek(a.write_cursor) != STREAM_STATUS_GOOD) return OUTPUT_STREAM_REFERENCE();
    offset = a.write_cursor;
    stored_size = 0;
    content_size = 0;

    const ARCHIVE_ITEM_REFERENCE self(this);
    const bool compressed = a.method >= ARCHIVE_METHOD_ZIP && a.method <= ARCHIVE_METHOD_ZSTD;
    const bool layered = compressed || a.enciphered;
    OUTPUT_STREAM_REFERENCE chain(new ARCHIVE_OUTPUT_STREAM(a.output, self, layered ? 0 : 2));
    if (a.enciphered) {
        chain = vhcrypt::create_encryption_stream(chain);
        if (!chain) return chain;
    }
    switch (a.method) {
    case ARCHIVE_METHOD_ZIP:
        chain = vhcompression::make_zip_compression_stream(chain, a.quality);
        break;
    case ARCHIVE_METHOD_LZ4:
        chain = vhcompression::make_lz4_compression_stream(chain);
        break;
    case ARCHIVE_METHOD_ZSTD:
        chain = vhcompression::make_zstd_compression_stream(chain, a.quality);
        break;
    default:
        break;
    }
    if (!chain) return chain;
    if (layered) chain = OUTPUT_STREAM_REFERENCE(new ARCHIVE_OUTPUT_STREAM(chain, self, 1));
    a.current_entry_stream = chain.get();
    return chain;
}

int32_t ARCHIVE_ITEM::open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                              int32_t mode) {
    input = open_input_stream();
    output = open_output_stream(mode);
    return input && output ? 0 : 1;
}

bool ARCHIVE_ITEM::child_exists(const STRING& child_name, SYMBOL child_type) const {
    return static_cast<bool>(get_child(child_name, child_type));
}

// The child index. Names of printable ASCII only (nearly all) are keyed by
// their lower-case form: between two such names that is exactly the
// collation's verdict (case is all it ignores there). Any other name may
// equal a plain one under the collation (full-width letters, ignorable
// characters), so those are kept aside and compared one by one, and a look-up
// of such a name goes through keys made by the collation itself.
struct ARCHIVE_ITEM::CHILD_INDEX {
    struct PLACE {
        const ARCHIVE_ITEM* item;
        size_t position;  // in its list
    };
    struct SLOT {
        uint64_t hash;
        const ARCHIVE_ITEM* item;  // null: empty
        size_t position;
    };

    static bool is_plain(std::string_view name) {
        for (const char c : name) {
            if (c < 0x20 || c > 0x7E) return false;
        }
        return true;
    }
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    // FNV-1a over the type's identity and the lower-case name.
    static uint64_t plain_hash(std::string_view name, SYMBOL type) {
        uint64_t hash = 14695981039346656037ull ^ std::bit_cast<uint64_t>(type);
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        return hash;
    }
    static bool plain_equal(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
    static std::string collated_key(const STRING& name, SYMBOL type) {
        const uint64_t bits = std::bit_cast<uint64_t>(type);
        return std::string(reinterpret_cast<const char*>(&bits), sizeof bits) +
               utf8_ignore_case_key(name.c_str(), name.length());
    }

    CHILD_INDEX(const std::vector<ARCHIVE_ITEM_REFERENCE>& file_list,
                const std::vector<ARCHIVE_ITEM_REFERENCE>& folder_list)
        : files(&file_list), folders(&folder_list) {
        rebuild();
    }

    void rebuild() {
        file_count = files->size();
        folder_count = folders->size();
        size_t slots = 16;
        while (slots < 2 * (file_count + folder_count)) slots *= 2;
        table.assign(slots, SLOT{0, nullptr, 0});
        plain_count = 0;
        odd_files.clear();
        odd_folders.clear();
        collated_mode = 0;
        collated.clear();
        for (const auto* list : {files, folders}) {
            for (size_t i = 0; i < list->size(); ++i) enter((*list)[i].get(), i, list == folders);
        }
    }

    void enter(const ARCHIVE_ITEM* child, size_t position, bool folder) {
        if (is_plain(child->name.view())) {
            SLOT& slot = find_slot(child->name.view(), child->type);
            if (!slot.item) ++plain_count;
            slot = SLOT{plain_hash(child->name.view(), child->type), child, position};  // the last one stays
        } else {
            (folder ? odd_folders : odd_files).push_back(PLACE{child, position});
        }
        if (collated_mode) collated[collated_key(child->name, child->type)] = child;
    }

    // A child just appended to its list (the lists' other entries as the
    // index knows them).
    void add(const ARCHIVE_ITEM* child, bool folder) {
        (folder ? folder_count : file_count) += 1;
        if (2 * (plain_count + 1) > table.size()) {
            rebuild();
            return;
        }
        enter(child, (folder ? folder_count : file_count) - 1, folder);
    }

    // The slot of the plain name's entry, or the empty slot where it goes.
    SLOT& find_slot(std::string_view name, SYMBOL type) {
        const uint64_t hash = plain_hash(name, type);
        const size_t mask = table.size() - 1;
        for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
            SLOT& slot = table[at];
            if (!slot.item) return slot;
            if (slot.hash == hash && slot.item->type == type && plain_equal(slot.item->name.view(), name)) return slot;
        }
    }

    bool is_current(const std::vector<ARCHIVE_ITEM_REFERENCE>& file_list,
                    const std::vector<ARCHIVE_ITEM_REFERENCE>& folder_list) const {
        return file_list.size() == file_count && folder_list.size() == folder_count;
    }

    const ARCHIVE_ITEM* find(const STRING& name, SYMBOL type, bool folder) {
        if (is_plain(name.view())) {
            const SLOT& slot = find_slot(name.view(), type);
            const ARCHIVE_ITEM* found = slot.item;
            for (const PLACE& odd : folder ? odd_folders : odd_files) {
                if ((found && odd.position < slot.position) || odd.item->type != type) continue;
                if (names_equal(odd.item->name, name)) found = odd.item;
            }
            return found;
        }
        const std::string probe = collated_key(name, type);
        const char mode = probe[sizeof(uint64_t)];
        if (collated_mode != mode) {
            collated.clear();
            collated_mode = mode;
            for (const auto* list : {files, folders}) {
                for (const ARCHIVE_ITEM_REFERENCE& child : *list) collated[collated_key(child->name, child->type)] = child.get();
            }
        }
        const auto at = collated.find(probe);
        if (at == collated.end()) return nullptr;
        // The collation has the last word.
        return at->second->type == type && names_equal(at->second->name, name) ? at->second : nullptr;
    }

    const std::vector<ARCHIVE_ITEM_REFERENCE>* files;
    const std::vector<ARCHIVE_ITEM_REFERENCE>* folders;
    size_t file_count = 0;
    size_t folder_count = 0;
    // Open addressing over the plain names, at most half full.
    std::vector<SLOT> table;
    size_t plain_count = 0;
    std::vector<PLACE> odd_files;
    std::vector<PLACE> odd_folders;
    // Made on the first look-up of a name that is not plain.
    char collated_mode = 0;
    std::unordered_map<std::string, const ARCHIVE_ITEM*> collated;
};

void ARCHIVE_ITEM::forget_child_index() const {
    std::lock_guard<std::mutex> lock(index_lock_);
    index_.reset();
}

void ARCHIVE_ITEM::index_new_child(const ARCHIVE_ITEM* child) const {
    std::lock_guard<std::mutex> lock(index_lock_);
    if (!index_) return;
    const bool folder = child->is_folder();
    // Only an index that knew every earlier entry can take one more.
    if (index_->file_count + (folder ? 0 : 1) != files.size() || index_->folder_count + (folder ? 1 : 0) != folders.size()) {
        index_.reset();
        return;
    }
    index_->add(child, folder);
}

const ARCHIVE_ITEM* ARCHIVE_ITEM::find_child(const STRING& child_name, SYMBOL child_type) const {
    const bool folder = child_type == file_item_constants().folder_type;
    const std::vector<ARCHIVE_ITEM_REFERENCE>& list = folder ? folders : files;
    // A few entries are quicker compared one by one.
    constexpr size_t kIndexFrom = 4;
    if (list.size() <= kIndexFrom) {
        const ARCHIVE_ITEM* found = nullptr;
        for (const ARCHIVE_ITEM_REFERENCE& child : list) {
            if (child->type == child_type && names_equal(child->name, child_name)) found = child.get();
        }
        return found;
    }
    std::lock_guard<std::mutex> lock(index_lock_);
    if (!index_ || !index_->is_current(files, folders)) index_ = std::make_unique<CHILD_INDEX>(files, folders);
    return index_->find(child_name, child_type, folder);
}

FILE_ITEM_REFERENCE ARCHIVE_ITEM::get_child(const STRING& child_name, SYMBOL child_type) const {
    if (!is_folder()) return FILE_ITEM_REFERENCE();
    return FILE_ITEM_REFERENCE(const_cast<ARCHIVE_ITEM*>(find_child(child_name, child_type)));
}

int32_t ARCHIVE_ITEM::list_children(const STRING& pattern, SYMBOL filter, FOLDER_LISTING_REFERENCE& listing,
                                    uint32_t flags) const {
    if (!listing) listing = FOLDER_LISTING_REFERENCE(new FOLDER_LISTING(8));
    if (!is_folder()) return 1;
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    const bool any_name = pattern == k.wildcard_name;
    auto offer = [&](ARCHIVE_ITEM* candidate) {
        const bool folder = candidate->is_folder();
        const bool type_ok = folder ? (filter == k.folder_type || filter == k.any_type)
                                    : (filter == k.any_type || filter == k.all_files_type || filter == candidate->type);
        if (!type_ok || !(any_name || names_equal(pattern, candidate->name))) return;
        listing->add(candidate, folder);
    };
    if (!(flags & LIST_NOT_SELF)) offer(const_cast<ARCHIVE_ITEM*>(this));
    if (filter == k.folder_type || filter == k.any_type || (flags & LIST_RECURSIVE)) {
        for (const ARCHIVE_ITEM_REFERENCE& folder : folders) {
            // Each folder is offered once, by its parent.
            if (flags & LIST_RECURSIVE) folder->list_children(pattern, filter, listing, LIST_RECURSIVE | LIST_NOT_SELF);
            offer(folder.get());
        }
    }
    if (filter != k.folder_type) {
        for (const ARCHIVE_ITEM_REFERENCE& file : files) offer(file.get());
    }
    return 0;
}

FILE_ITEM_REFERENCE ARCHIVE_ITEM::create_child(const STRING& child_name, SYMBOL child_type) {
    if (!is_folder() || !archive->is_writable()) return FILE_ITEM_REFERENCE();
    if (FILE_ITEM_REFERENCE existing = get_child(child_name, child_type)) return existing;
    if (!is_valid_entry(child_name, child_type)) return FILE_ITEM_REFERENCE();
    ARCHIVE_ITEM_REFERENCE child(new ARCHIVE_ITEM(archive, child_name, child_type));
    child->parent = this;
    (child->is_folder() ? folders : files).push_back(child);
    index_new_child(child.get());
    return FILE_ITEM_REFERENCE(child.get());
}

}  // namespace vhapplication
