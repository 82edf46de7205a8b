#pragma once
// Start-data tables that read their records on demand, straight from their
// table file in the server database archive. The caller's visitor sees every
// record the table holds and then every record read, and decides whether a
// read record stays.
#include <cstdint>
#include <functional>

#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/typed_table.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db {

template <class T>
using START_DATA_VISITOR = std::function<void(T* record, bool& keep)>;

// What becomes of a record's stored links once it is read.
template <class T>
using START_DATA_RESOLVER = void (*)(T& record, DATABASE_BASE& database);

// Visits the slots (with visit_existing), then, while the table is not
// populated and load_from_file asks for it, reads "table_<type>" of the
// server archive: count, flags byte (it replaces the table's), then each
// record as its kind byte and its stream form. A record the visitor keeps is
// added; the others are destroyed. The loaded data version ends at 3506,
// except after a failure: a record that cannot be read, or a file that ends
// before its count. A missing archive or table file is no failure. An empty
// visitor is refused before anything is done. Answers whether it succeeded.
template <class T>
bool load_start_data_table(DATABASE_TABLE<T>& table, const START_DATA_VISITOR<T>& visitor, bool visit_existing,
                     bool load_from_file, START_DATA_RESOLVER<T> resolve) {
    if (!visitor) {
        DATABASE_LOG("load_start_data: no visitor for table ", table.get_record_type());
        return false;
    }
    if (visit_existing) {
        for (T* record : table.records()) {
            bool keep = false;
            visitor(record, keep);
        }
    }
    if (table.is_populated() || !load_from_file) return true;
    DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    if (!database) return false;

    const vhapplication::ARCHIVE_ITEM_REFERENCE archive = database->open_data_archive(true);
    if (!archive) {
        database->loaded_data_version = CURRENT_DATA_VERSION;
        return true;
    }
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::open_data_file_for_reading(
        header, archive.get(), table.get_file_name(), vhcore::SYMBOL::intern(".dat"), 0);
    uint32_t count = 0;
    uint8_t flags = 0;
    if (stream) {
        vhcore::read_uint32(*stream, count);
        vhcore::read_uint8(*stream, flags);
    }
    if (!stream || !stream->is_good()) {
        database->loaded_data_version = CURRENT_DATA_VERSION;
        return true;
    }
    table.set_flags(flags);

    RECORD_READ_ARGUMENTS arguments;
    arguments.flag = true;
    arguments.database = database;
    arguments.table_type = table.get_record_type();
    arguments.option = 1;
    bool succeeded = true;
    for (uint32_t i = 0; i < count && succeeded; ++i) {
        uint8_t kind = 0;
        if (vhcore::read_uint8(*stream, kind) != 0) {
            DATABASE_LOG("start data ", table.get_file_name().c_str(), " ends after ", i, " of ", count, " records");
            succeeded = false;
            break;
        }
        T* record = T::create();
        arguments.slot_index = static_cast<int32_t>(i);
        if (!record->read_from_stream(*stream, arguments)) {
            DATABASE_LOG("start data ", table.get_file_name().c_str(), ": record ", i, " cannot be read");
            record->destroy(1);
            succeeded = false;
            break;
        }
        if (resolve) resolve(*record, *database);
        bool keep = false;
        visitor(record, keep);
        if (keep) {
            table.add_record(record);
        } else {
            record->destroy(1);
        }
    }
    if (succeeded) database->loaded_data_version = CURRENT_DATA_VERSION;
    return succeeded;
}

}  // namespace db
