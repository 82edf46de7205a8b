#pragma once
// Change archives (".dbc"): lists of database changes shipped beside the
// extracted data and applied on top of it, in a main pass after the load
// and a language pass after every switch of the database language.
//
// File: the data-file header (type '.dbc', the archive version), then
//   version 6 and later: an enciphered flag byte, the key header (lengths
//     16 and 16, key, initial counter block) and AES-128-CTR cipher text of
//     a zstd stream;
//   version 5: a zlib stream holding the flag byte, the key header and the
//     cipher text.
// The payload: two header records (the second's entries replace the
// first's), a uint32 change count and the change records. The key travels
// with the archive: this hides the content from a casual look and protects
// nothing. Keys are never logged.
#include <cstdint>
#include <functional>
#include <vector>

#include "database/database/database.h"
#include "generic/dates/game/game_date.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/streams/enciphered_stream.h"

namespace db {

inline constexpr const char* NON_ENCRYPTED_ARCHIVE_MESSAGE =
    "Attempting to load a non-encrypted DBC from a folder where only encrypted DBC's should be present: ";
inline constexpr const char* EXPIRED_ARCHIVE_MESSAGE = "DBC used after expiry date: ";

enum CHANGE_ARCHIVE_PASS : uint8_t { CHANGE_ARCHIVE_MAIN_PASS = 0, CHANGE_ARCHIVE_LANGUAGE_PASS = 1 };

// The ".dbc" files below the folder (its own first, then each sub-folder,
// depth first; hidden ones and symbolically linked folders left out), then
// those of the folder "dbc" beside it.
std::vector<vhcore::FILE_ITEM_REFERENCE> collect_change_archive_files(const vhcore::FILE_ITEM* folder);
// The archives of `database_folder`, applied in the pass; the language pass
// only when the database's `load_language_archives` is set.
void load_change_archives(DATABASE& database, CHANGE_ARCHIVE_PASS pass);
// Applies the archives in list order, passing over those whose folder is
// named `excluded_folder` (any letter case). Refused archives go to the
// host's comp errors (not enciphered, expired) or are passed over silently.
void apply_change_archives(DATABASE& database, bool language_pass, const vhcore::STRING& excluded_folder,
                           const std::vector<vhcore::FILE_ITEM_REFERENCE>& files);
// The first archive of `database_folder` named `name` (ignoring case).
vhcore::FILE_ITEM_REFERENCE find_change_archive(const vhcore::STRING& name);

// Today's local date as the expiry check sees it; replaceable (none
// restores the system clock).
using TODAY_FUNCTION = std::function<cvdate::VH_DATE()>;
void set_change_archive_today(TODAY_FUNCTION today);

// ---- writing (the sample world and the tests)

struct CHANGE_ARCHIVE_CONTENT {
    vhcore::RECORD first_header;
    vhcore::RECORD second_header;
    std::vector<vhcore::RECORD> changes;
};

// Writes `name` ".dbc" into the folder in the form of `version` (5: zlib
// outside; any other: cipher outside, as 6), with the enciphered flag as
// given (a cleared flag writes the payload plain). True when every write
// succeeded.
bool write_change_archive(vhcore::FILE_ITEM& folder, const vhcore::STRING& name, uint16_t version,
                          const CHANGE_ARCHIVE_CONTENT& content, const vhcrypt::KEY_RECORD& key, bool enciphered = true);

}  // namespace db
