#pragma once
// Installed databases: each is a folder holding its data archive
// ("server_db" ".dat") and an XML description named after the folder
// (folder N holds N ".xml"). The databases live in "db" folders: the one
// beside the base data folder and one in every installed update.
//
// A description is a record: 'reqv' the lowest application version that may
// use it (needed), 'date', 'cvcd' console edition, 'cvmd' mobile edition,
// 'beta', 'dsku' the store product it is tied to, 'vers' its version, 'name'
// and 'desc' (texts, or translations given 'vers' as argument 1). The
// listing adds 'fold' (the folder) and 'file' (the folder's name).
#include <cstdint>
#include <vector>

#include "database/database/database.h"
#include "generic/application/version_number.h"
#include "generic/dates/game/game_date.h"
#include "generic/files/archive_item.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"

namespace db {

// On its first call keeps the folder the special item `database_folder`
// holds (when it holds one) as the base data folder for the run.
void remember_base_data_folder();
// The base data folder remembered (none before, or when there was none).
vhcore::FILE_ITEM_REFERENCE get_base_data_folder();
// Forgets the remembered folder, so that the next call remembers again
// (for a run that lays out its folders anew, such as a test).
void forget_base_data_folder();
// The existing "db" folders of the base data folder and of every installed
// update's folder, in that order; answers their count.
size_t list_database_roots(std::vector<vhcore::FILE_ITEM_REFERENCE>& out);

struct DATABASE_LISTING_FILTER {
    bool include_main = true;
    bool include_console = true;
    bool include_beta = true;
    bool include_mobile = true;
    bool include_sku_tied = true;
    vhcore::STRING sku;      // empty: any
    vhcore::STRING version;  // empty: any
    cvdate::VH_DATE not_before;  // 1 January 1900: any
};

// Appends the description of every installed database the filter keeps,
// the databases of each root's child folders before the root's own; when
// nothing is listed and sku-tied databases were left out, lists once more
// with them and without a sku. Answers the list's size.
uint32_t list_installed_databases(vhcore::TYPED_LIST& list, const DATABASE_LISTING_FILTER& filter);
// The description of the installed database in that folder, copied into
// `out`; false (out unchanged) when none is installed there.
bool find_installed_database_description(const vhcore::FILE_ITEM& folder, vhcore::RECORD& out);
// The folder's own description file parsed, installed or not; false when
// it is missing or does not parse.
bool read_database_description(const vhcore::FILE_ITEM& folder, vhcore::RECORD& out);

// The version of the running program the 'reqv' test compares with: the
// application's, unless one is set here (a run without an application).
void set_listing_application_version(const vhapplication::VERSION_NUMBER* version);

// "server_db" ".dat" of the folder (the database's folder when none) as a
// data file of any type: its version becomes the loaded data version; none,
// without a message, when the file is missing or its version lies outside
// 3036-3506; else the packed archive behind the header.
vhapplication::ARCHIVE_ITEM_REFERENCE open_extractor_archive(DATABASE& database, vhcore::FILE_ITEM* folder);

}  // namespace db
