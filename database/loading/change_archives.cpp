#include "database/loading/change_archives.h"

#include "database/database/database_changes.h"
#include "database/host/database_host.h"
#include "database/loading/change_files.h"
#include "database/records/database_log.h"
#include "generic/compression/compression_stream.h"
#include "generic/core/unicode.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr vhcore::FOUR_CHAR_CODE LANGUAGE = make_four_char_code("CULN");
constexpr vhcore::FOUR_CHAR_CODE EXPIRY = make_four_char_code("TDED");
constexpr vhcore::FOUR_CHAR_CODE CLIENT_FIELD = make_four_char_code("ISCF");
constexpr vhcore::FOUR_CHAR_CODE LANGUAGE_FIELD = make_four_char_code("ISLF");
constexpr int64_t READ_BUFFER_SIZE = 65536;
constexpr uint16_t ZLIB_ARCHIVE_VERSION = 5;

TODAY_FUNCTION& today_function() {
    static TODAY_FUNCTION function;
    return function;
}

cvdate::VH_DATE today() { return today_function() ? today_function()() : cvdate::VH_DATE::today(); }

vhcore::SYMBOL archive_type() { return vhcore::SYMBOL::intern(".dbc"); }

bool equal_ignoring_case(const STRING& a, const STRING& b) {
    return vhcore::utf8_equals_ignore_case(a.c_str(), a.length(), b.c_str(), b.length());
}

void report(const char* message, const FILE_ITEM& file) {
    const STRING text = STRING(message).concatenate(file.get_path());
    DATABASE_LOG(text.c_str());
    host().add_comp_error(text, true, 0);
}

// The layers over an archive's content, or none when it is passed over.
INPUT_STREAM_REFERENCE open_payload(FILE_ITEM& file) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const INPUT_STREAM_REFERENCE rest = vhcore::open_item_data_file(header, &file, 0);
    if (!rest) return {};
    const uint16_t version = header.version;
    if (version < ZLIB_ARCHIVE_VERSION || version == 9998 || version == 9999) return {};
    INPUT_STREAM_REFERENCE enciphered;
    uint8_t flag = 0;
    if (version == ZLIB_ARCHIVE_VERSION) {
        enciphered = vhcompression::make_zip_uncompression_stream(rest);
        if (vhcore::read_uint8(*enciphered, flag) != vhcore::STREAM_STATUS_GOOD) return {};
        if (flag == 0) {
            report(NON_ENCRYPTED_ARCHIVE_MESSAGE, file);
            return {};
        }
    } else {
        if (vhcore::read_uint8(*rest, flag) != vhcore::STREAM_STATUS_GOOD || flag == 0) return {};
        enciphered = rest;
    }
    // Lengths other than 16 leave nothing that could be deciphered: the
    // archive is passed over rather than read as noise.
    INPUT_STREAM_REFERENCE plain = vhcrypt::create_decryption_stream(enciphered);
    if (!plain) return {};
    if (version != ZLIB_ARCHIVE_VERSION) plain = vhcompression::make_zstd_uncompression_stream(plain);
    return INPUT_STREAM_REFERENCE(new vhcore::BUFFERED_INPUT_STREAM(plain, READ_BUFFER_SIZE));
}

int32_t archive_language(const RECORD& header) {
    const TYPED_VALUE& value = header.get(LANGUAGE);
    if (value.is_null()) return -1;
    return typed_value_to_record_key(value).unique_id;
}

bool is_expired(const RECORD& header) {
    const TYPED_VALUE& value = header.get(EXPIRY);
    if (value.is_null()) return false;
    const cvdate::VH_DATE expiry = cvdate::VH_DATE::from_typed_value(value);
    const cvdate::VH_DATE now = today();
    if (now.get_year() != expiry.get_year()) return now.get_year() > expiry.get_year();
    return now.get_day_of_year() > expiry.get_day_of_year();
}

void apply_archive(DATABASE& database, FILE_ITEM& file, bool language_pass) {
    const INPUT_STREAM_REFERENCE payload = open_payload(file);
    if (!payload) return;
    vhcore::INPUT_STREAM& in = *payload;
    RECORD header;
    bool valid = vhcore::read_record(in, header) == vhcore::STREAM_STATUS_GOOD;
    if (valid) {
        RECORD second;
        valid = vhcore::read_record(in, second) == vhcore::STREAM_STATUS_GOOD;
        header.update_from_moved(second);
    }
    const int32_t language = archive_language(header);
    if (is_expired(header)) {
        report(EXPIRED_ARCHIVE_MESSAGE, file);
        return;
    }
    if (language_pass && language != -1) {
        const int32_t current = database.database_languages.empty() ? -1 : database.database_languages[0];
        if (language != current) return;
    }
    if (!valid) return;
    uint32_t count = 0;
    if (vhcore::read_uint32(in, count) != vhcore::STREAM_STATUS_GOOD) return;
    for (uint32_t i = 0; i < count; ++i) {
        RECORD change;
        if (vhcore::read_record(in, change) != vhcore::STREAM_STATUS_GOOD) return;
        change.remove(CLIENT_FIELD);
        if (language != -1 && change.get_bool(LANGUAGE_FIELD)) change.set(LANGUAGE, TYPED_VALUE(language));
        apply_database_change(database, change, false, true, false, false, true, nullptr, nullptr, false, nullptr,
                              language_pass);
    }
}

// The archive's content written plain: the two header records, the count
// and the changes.
bool write_payload(vhcore::OUTPUT_STREAM& out, const CHANGE_ARCHIVE_CONTENT& content) {
    vhcore::write_record(out, content.first_header);
    vhcore::write_record(out, content.second_header);
    vhcore::write_uint32(out, static_cast<uint32_t>(content.changes.size()));
    for (const RECORD& change : content.changes)
        if (vhcore::write_record(out, change) != 0) return false;
    return out.is_good();
}

void write_key_header(vhcore::OUTPUT_STREAM& out, const vhcrypt::KEY_RECORD& key) {
    vhcore::write_uint32(out, vhcrypt::AES_128::KEY_LENGTH);
    vhcore::write_uint32(out, vhcrypt::AES_128::COUNTER_LENGTH);
    out.write(key.key, vhcrypt::AES_128::KEY_LENGTH);
    out.write(key.counter, vhcrypt::AES_128::COUNTER_LENGTH);
}

}  // namespace

std::vector<FILE_ITEM_REFERENCE> collect_change_archive_files(const FILE_ITEM* folder) {
    std::vector<FILE_ITEM_REFERENCE> files;
    if (!folder) return files;
    list_files_recursively(*folder, archive_type(), false, files);
    const FILE_ITEM_REFERENCE parent = folder->get_parent();
    const FILE_ITEM_REFERENCE beside =
        parent ? parent->get_child(STRING("dbc"), vhcore::SYMBOL::intern("container")) : FILE_ITEM_REFERENCE();
    if (beside) list_files_recursively(*beside, archive_type(), false, files);
    return files;
}

void load_change_archives(DATABASE& database, CHANGE_ARCHIVE_PASS pass) {
    if (pass == CHANGE_ARCHIVE_LANGUAGE_PASS && !database.load_language_archives) return;
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    const FILE_ITEM_REFERENCE folder =
        files ? files->get_special_item(vhcore::SYMBOL::intern("database_folder")) : FILE_ITEM_REFERENCE();
    if (!folder || !folder->is_folder()) return;
    apply_change_archives(database, pass == CHANGE_ARCHIVE_LANGUAGE_PASS, STRING("changes"),
                          collect_change_archive_files(folder.get()));
}

void apply_change_archives(DATABASE& database, bool language_pass, const STRING& excluded_folder,
                           const std::vector<FILE_ITEM_REFERENCE>& files) {
    for (const FILE_ITEM_REFERENCE& file : files) {
        const FILE_ITEM_REFERENCE parent = file->get_parent();
        if (parent && equal_ignoring_case(parent->get_name(), excluded_folder)) continue;
        database.current_change_archive_name = file->get_name();
        apply_archive(database, *file, language_pass);
        database.current_change_archive_name = STRING();
    }
}

FILE_ITEM_REFERENCE find_change_archive(const STRING& name) {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    const FILE_ITEM_REFERENCE folder =
        files ? files->get_special_item(vhcore::SYMBOL::intern("database_folder")) : FILE_ITEM_REFERENCE();
    if (!folder) return {};
    for (const FILE_ITEM_REFERENCE& file : collect_change_archive_files(folder.get()))
        if (equal_ignoring_case(file->get_name(), name)) return file;
    return {};
}

void set_change_archive_today(TODAY_FUNCTION function) { today_function() = std::move(function); }

bool write_change_archive(FILE_ITEM& folder, const STRING& name, uint16_t version,
                          const CHANGE_ARCHIVE_CONTENT& content, const vhcrypt::KEY_RECORD& key, bool enciphered) {
    const OUTPUT_STREAM_REFERENCE file =
        vhcore::create_data_file_for_writing(&folder, name, archive_type(), version, vhcore::OPEN_MODE_REPLACE);
    if (!file) return false;
    bool written = false;
    if (version == ZLIB_ARCHIVE_VERSION) {
        {
            const OUTPUT_STREAM_REFERENCE zip = vhcompression::make_zip_compression_stream(file, 6);
            vhcore::write_uint8(*zip, enciphered ? 1 : 0);
            if (enciphered) {
                write_key_header(*zip, key);
                const OUTPUT_STREAM_REFERENCE cipher(new vhcrypt::ENCRYPTION_STREAM_IMPLEMENTATION<vhcrypt::AES_128>(zip, key));
                written = write_payload(*cipher, content) && zip->is_good();
            } else {
                written = write_payload(*zip, content);
            }
        }
    } else {
        vhcore::write_uint8(*file, enciphered ? 1 : 0);
        if (enciphered) {
            write_key_header(*file, key);
            const OUTPUT_STREAM_REFERENCE cipher(
                new vhcrypt::ENCRYPTION_STREAM_IMPLEMENTATION<vhcrypt::AES_128>(file, key));
            {
                const OUTPUT_STREAM_REFERENCE zstd = vhcompression::make_zstd_compression_stream(cipher);
                written = write_payload(*zstd, content);
                written = zstd->flush() == 0 && written;
            }
            written = written && cipher->is_good();
        } else {
            const OUTPUT_STREAM_REFERENCE zstd = vhcompression::make_zstd_compression_stream(file);
            written = write_payload(*zstd, content);
        }
    }
    return written && file->flush() == 0 && file->is_good();
}

}  // namespace db
