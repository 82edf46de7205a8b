#pragma once
// Packed archives (".cvf"): one file holding a tree of folders and files,
// each file stored on its own (raw, zlib, LZ4 or zstd; in the '.efa' kind
// also enciphered). An opened archive is a tree of ARCHIVE_ITEMs sharing one
// PACKED_ARCHIVE, so the rest of the system reads archived files exactly as
// files on disk.
//
// Layout (little-endian): a 9-byte header (version 2, byte-order flag, type
// '.cvf' or '.efa', format version 7 or 8, a reserved 0), then the directory
// offset and the data offset (u64 each, counted from byte 9) and the method
// byte; the data area; a second 9-byte header; the directory, compressed
// (zlib for format 7, zstd blocks for format 8). The writer always writes
// format 8.
//
// '.efa' archives are obfuscation, not protection: the key of each entry is
// stored beside it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"

namespace vhapplication {

class ARCHIVE_ITEM;
using ARCHIVE_ITEM_REFERENCE = vhcore::REFERENCE_COUNTER<ARCHIVE_ITEM>;

// Method byte.
constexpr uint8_t ARCHIVE_METHOD_RAW = 0;
constexpr uint8_t ARCHIVE_METHOD_ZIP = 1;
constexpr uint8_t ARCHIVE_METHOD_LZ4 = 2;
constexpr uint8_t ARCHIVE_METHOD_ZSTD = 3;

constexpr uint16_t ARCHIVE_FORMAT_ZIP_DIRECTORY = 7;
constexpr uint16_t ARCHIVE_FORMAT_VERSION = 8;
// Data offset of every archive written here: the data area starts right
// after the 26-byte preamble.
constexpr int64_t ARCHIVE_DATA_OFFSET = 17;
// Quality index of new entries unless the creator gives one.
constexpr uint8_t ARCHIVE_DEFAULT_QUALITY = 2;

// State shared by every item of one archive. The archive belongs to the
// thread that opened or created it: entries read on that thread share its
// input stream, other threads open their own, and only that thread writes.
class PACKED_ARCHIVE : public vhcore::REFERENCE_COUNTED<PACKED_ARCHIVE> {
public:
    ~PACKED_ARCHIVE() override;

    bool is_writable() const { return static_cast<bool>(output); }
    bool is_owner_thread() const;
    // Position of the archive's output stream; -2 when unknown or none.
    int64_t get_stream_position() const;

    uint64_t thread_id = 0;
    vhcore::INPUT_STREAM_REFERENCE input;    // none for an archive made for writing
    vhcore::OUTPUT_STREAM_REFERENCE output;  // none when read-only or finished
    vhcore::FILE_ITEM_REFERENCE archive_file;
    vhcore::FILE_ITEM_REFERENCE folder;
    ARCHIVE_ITEM* root = nullptr;  // not counted

    // The entry output stream being written (identity only, not owned); the
    // stream clears it when it is destroyed.
    const void* current_entry_stream = nullptr;
    // Absolute position where the next entry's data goes.
    int64_t write_cursor = 0;
    int64_t header_start = 0;  // absolute position of the first header
    int64_t header_end = 9;
    int64_t data_start = 9 + ARCHIVE_DATA_OFFSET;
    // Entries at or after this position were written in this session to an
    // output that the input stream does not see (an update written to a new
    // file); they cannot be read back before the archive is reopened.
    int64_t unreadable_from = INT64_MAX;
    uint8_t byte_order = 1;
    uint16_t version = ARCHIVE_FORMAT_VERSION;
    uint8_t method = ARCHIVE_METHOD_RAW;  // in format-8 terms
    bool enciphered = false;
    uint8_t quality = ARCHIVE_DEFAULT_QUALITY;
    // Set by the entry streams when a write below them failed: the archive
    // can then not be finished as sound.
    bool write_failed = false;
};

class ARCHIVE_ITEM final : public vhcore::FILE_ITEM {
public:
    // Opening and creating: each answers the root, or none.

    // Reads the archive at the stream's position, read-only. `folder` is the
    // item that holds the archive file (may be null); the root takes `name`.
    static ARCHIVE_ITEM_REFERENCE open_archive(vhcore::INPUT_STREAM_REFERENCE input, vhcore::FILE_ITEM* folder,
                                               const vhcore::STRING& name);
    static ARCHIVE_ITEM_REFERENCE open_archive_file(vhcore::FILE_ITEM* file);
    static ARCHIVE_ITEM_REFERENCE open_archive_child(vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                                                     vhcore::SYMBOL type);
    // Readable and writable. The changes go to a new copy of the file that
    // replaces the old one only when the archive is finished without error
    // and the copy opens; a format-7 archive is rewritten as format 8. None
    // when an entry's stored bytes lie where an update writes (the preamble
    // or the old directory): the update would lose them.
    static ARCHIVE_ITEM_REFERENCE open_archive_for_update(vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                                                         vhcore::SYMBOL type);
    // Readable and writable in place: new entries are written at the old
    // directory's position of `output`, which must hold the same bytes as
    // `input`. Refused as open_archive_for_update refuses.
    static ARCHIVE_ITEM_REFERENCE open_archive_with_output(vhcore::INPUT_STREAM_REFERENCE input,
                                                          vhcore::OUTPUT_STREAM_REFERENCE output,
                                                          vhcore::FILE_ITEM* folder, const vhcore::STRING& name);
    // Writes the header and preamble of a new archive and answers its empty,
    // writable root (write-only until finished).
    static ARCHIVE_ITEM_REFERENCE create_archive(vhcore::OUTPUT_STREAM_REFERENCE output, vhcore::FILE_ITEM* folder,
                                                const vhcore::STRING& name, uint8_t method, bool enciphered,
                                                uint8_t quality);
    static ARCHIVE_ITEM_REFERENCE create_archive_file(vhcore::FILE_ITEM* folder, const vhcore::STRING& name,
                                                     vhcore::SYMBOL type, uint8_t method, bool enciphered,
                                                     uint8_t quality);

    // Writes the directory and completes the file; on the root of a writable
    // archive, on its thread, with no entry stream open. A file is read back
    // before it replaces anything. 0 when the archive is complete; otherwise
    // non-zero and the archive stays as it was before (a file being replaced
    // keeps its old content). Afterwards the archive is read-only. Releasing
    // the root finishes it the same way.
    int32_t finish_archive();

    ~ARCHIVE_ITEM() override;

    vhcore::STRING get_name() const override { return name; }
    vhcore::SYMBOL get_extension() const override { return type; }
    vhcore::STRING get_path() const override;
    bool is_folder() const override;
    bool is_file() const override { return !is_folder(); }
    bool is_hidden() const override { return false; }
    bool is_root() const override;
    bool is_drive() const override { return false; }
    uint64_t get_size() const override;
    int32_t get_attributes(uint32_t& attributes) const override;
    int32_t set_attributes(uint32_t attributes) override;
    vhcore::DATE_TIME get_modification_time(int32_t selector) const override;
    int32_t set_modification_time(int32_t selector, vhcore::DATE_TIME date_time) override;
    vhcore::FILE_ITEM_REFERENCE get_parent() const override;
    int32_t rename(const vhcore::STRING& new_name, vhcore::SYMBOL new_type) override;
    int32_t move_to(const vhcore::STRING& new_name, vhcore::SYMBOL new_type, vhcore::FILE_ITEM* destination) override;
    vhcore::FILE_ITEM_REFERENCE copy_to(const vhcore::STRING& new_name, vhcore::SYMBOL new_type,
                                        vhcore::FILE_ITEM* destination, int32_t mode) override;
    int32_t remove(uint32_t flags) override;
    vhcore::INPUT_STREAM_REFERENCE open_input_stream() override;
    // Mode 0 only: entries are written whole, one after another.
    vhcore::OUTPUT_STREAM_REFERENCE open_output_stream(int32_t mode) override;
    int32_t open_read_write_streams(vhcore::INPUT_STREAM_REFERENCE& input, vhcore::OUTPUT_STREAM_REFERENCE& output,
                                    int32_t mode) override;
    bool child_exists(const vhcore::STRING& child_name, vhcore::SYMBOL child_type) const override;
    // Names compare ignoring letter case; of several matches the last wins.
    vhcore::FILE_ITEM_REFERENCE get_child(const vhcore::STRING& child_name, vhcore::SYMBOL child_type) const override;
    // The pattern is "*" or a whole name (ignoring case); no wildcards.
    int32_t list_children(const vhcore::STRING& pattern, vhcore::SYMBOL filter, vhcore::FOLDER_LISTING_REFERENCE& listing,
                          uint32_t flags) const override;
    vhcore::FILE_ITEM_REFERENCE create_child(const vhcore::STRING& child_name, vhcore::SYMBOL child_type) override;

    // Entry fields.
    vhcore::REFERENCE_COUNTER<PACKED_ARCHIVE> archive;
    vhcore::STRING name;
    vhcore::SYMBOL type;
    int64_t offset = 0;        // absolute position of the first stored byte
    int64_t stored_size = 0;   // bytes as stored (after compression and enciphering)
    int64_t content_size = 0;  // bytes as the user wrote them
    vhcore::DATE_TIME created = 0;
    vhcore::DATE_TIME modified = 0;
    std::vector<ARCHIVE_ITEM_REFERENCE> files;    // folders only, directory order
    std::vector<ARCHIVE_ITEM_REFERENCE> folders;  // folders only, directory order
    ARCHIVE_ITEM* parent = nullptr;               // not counted; null for the root

    ARCHIVE_ITEM(vhcore::REFERENCE_COUNTER<PACKED_ARCHIVE> owner, const vhcore::STRING& item_name,
                 vhcore::SYMBOL item_type);

private:
    struct CHILD_INDEX;

    void append_path(vhcore::STRING& path) const;
    void clear_children();
    bool detach_from_parent();
    // The children listed again: the index is rebuilt at the next look-up.
    void forget_child_index() const;
    // After a child was appended to its list.
    void index_new_child(const ARCHIVE_ITEM* child) const;
    const ARCHIVE_ITEM* find_child(const vhcore::STRING& child_name, vhcore::SYMBOL child_type) const;

    // Children by name ignoring case and by type, made on the first look-up
    // in a folder of more than a few entries; look-ups may come from any
    // thread that reads the archive.
    mutable std::mutex index_lock_;
    mutable std::unique_ptr<CHILD_INDEX> index_;
};

// True when `name` can be one component of a path: not empty, not "." or
// "..", no separator, colon or control character. Entry names read from an
// archive and names given to its items must pass, so nothing taken out of an
// archive can land outside the folder it is copied to.
bool is_valid_archive_component(const vhcore::STRING& name);

}  // namespace vhapplication
