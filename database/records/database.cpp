#include "database/records/database.h"

#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/record_hook.h"
#include "database/records/record_pictures.h"
#include "database/records/stream_counts.h"
#include "generic/core/unicode.h"
#include "generic/files/data_file_streams.h"
#include "generic/logging/native_message_box.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

struct TABLE_TYPE {
    int32_t record_type;
    TABLE_MAKER maker;
};

struct FACTORY_ENTRY {
    int32_t record_type;
    int32_t class_byte;
    RECORD_FACTORY factory;
};

struct REGISTRY {
    std::vector<TABLE_TYPE> tables;
    std::vector<FACTORY_ENTRY> factories;
};

REGISTRY& registry() {
    static REGISTRY instance;
    return instance;
}

// The least a record takes in a table stream: its class byte and header.
constexpr int64_t MINIMUM_RECORD_BYTES = 13;

bool equal_ignoring_case(const vhcore::STRING& a, const vhcore::STRING& b) {
    return vhcore::compare_utf8_ignore_case(a.c_str(), b.c_str(), -1, a.length(), b.length()) == 0;
}

}  // namespace

uint8_t game_mode = 1;

std::shared_mutex& person_table_lock() {
    static std::shared_mutex lock;
    return lock;
}

void register_table_type(int32_t record_type, TABLE_MAKER maker) {
    for (TABLE_TYPE& entry : registry().tables) {
        if (entry.record_type == record_type && entry.maker == maker) return;
    }
    registry().tables.push_back({record_type, maker});
}

void register_record_factory(int32_t record_type, int32_t class_byte, RECORD_FACTORY factory) {
    for (FACTORY_ENTRY& entry : registry().factories) {
        if (entry.record_type == record_type && entry.class_byte == class_byte) {
            entry.factory = factory;
            return;
        }
    }
    registry().factories.push_back({record_type, class_byte, factory});
}

void clear_record_class_registry() {
    registry().tables.clear();
    registry().factories.clear();
}

size_t registered_table_type_count() { return registry().tables.size(); }

DATABASE::DATABASE() = default;

DATABASE::~DATABASE() {
    destroy_tables();
    if (made_hooks_) destroy_database_hooks();
}

void DATABASE::initialise() {
    register_database_picture_kinds();
    create_database_hooks();
    made_hooks_ = true;
    create_tables();
}

void DATABASE::create_tables() {
    destroy_tables();
    tables_.reserve(registry().tables.size());
    for (const TABLE_TYPE& type : registry().tables) tables_.push_back({type.record_type, type.maker(type.record_type)});
}

void DATABASE::destroy_tables() {
    // Newest first, so that a table made to list records of another is gone
    // before the records.
    while (!tables_.empty()) {
        if (tables_.back().table) tables_.back().table->destroy_and_free(0);
        tables_.pop_back();
    }
}

void DATABASE::reset() {
    for (TABLE_ENTRY& entry : tables_) {
        if (entry.table) entry.table->reset();
    }
    blocked_names.clear();
    swear_words.clear();
}

DATABASE_TABLE_BASE* DATABASE::get_table(int32_t record_type) const {
    for (const TABLE_ENTRY& entry : tables_) {
        if (entry.record_type == record_type) return entry.table.get();
    }
    return nullptr;
}

DATABASE_RECORD* DATABASE::create_record(int32_t record_type, uint8_t class_byte) const {
    RECORD_FACTORY any = nullptr;
    for (const FACTORY_ENTRY& entry : registry().factories) {
        if (entry.record_type != record_type) continue;
        if (entry.class_byte == class_byte) return entry.factory();
        if (entry.class_byte < 0) any = entry.factory;
    }
    return any ? any() : nullptr;
}

vhapplication::ARCHIVE_ITEM_REFERENCE DATABASE::open_data_archive(bool server, vhcore::FILE_ITEM* folder) {
    vhcore::FILE_ITEM* where = folder ? folder : database_folder.get();
    const vhcore::STRING name(server ? "server_db" : "client_db");
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    vhcore::INPUT_STREAM_REFERENCE stream =
        where ? vhcore::open_data_file_for_reading(header, where, name, vhcore::SYMBOL::intern(".dat"), 0)
              : vhcore::INPUT_STREAM_REFERENCE();
    if (!stream) {
        if (!host().suppresses_load_errors())
            vhcore::show_message_box(vhcore::STRING("Error"), vhcore::STRING("Could not load the database"));
        return {};
    }
    loaded_data_version = header.version;
    if (server && header.version < WIDE_VALUES_DATA_VERSION) return {};
    if (header.version > CURRENT_DATA_VERSION) return {};
    return vhapplication::ARCHIVE_ITEM::open_archive(stream, where, name);
}

bool DATABASE::read_table(vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE& table, uint8_t option) {
    uint32_t count = 0;
    uint8_t flags = 0;
    vhcore::read_uint32(stream, count);
    vhcore::read_uint8(stream, flags);
    if (!stream.is_good()) return false;
    table.set_flags(flags);
    // Never more slots than the stream can hold records.
    if (vhcore::get_remaining_size(stream) >= 0 && count > entries_the_stream_can_hold(stream, MINIMUM_RECORD_BYTES))
        return false;
    RECORD_READ_ARGUMENTS arguments;
    arguments.database = this;
    arguments.table_type = table.get_record_type();
    arguments.option = option;
    arguments.table = &table;
    arguments.slot_count = count;
    for (uint32_t slot = 0; slot < count; ++slot) {
        uint8_t class_byte = 0;
        if (vhcore::read_uint8(stream, class_byte) != 0) return false;
        DATABASE_RECORD* record = create_record(table.get_record_type(), class_byte);
        if (!record) return false;
        arguments.slot_index = static_cast<int32_t>(slot);
        if (!record->read_from_stream(stream, arguments)) {
            if (table.get_record(record->table_index) != record) record->destroy(1);
            return false;
        }
        if (table.get_record(record->table_index) != record) {
            // The class read the record without placing it.
            record->destroy(1);
            return false;
        }
    }
    return table.read_tail(stream);
}

bool DATABASE::write_table(vhcore::OUTPUT_STREAM& stream, const DATABASE_TABLE_BASE& table) const {
    uint32_t count = 0;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        if (table.get_record(static_cast<int32_t>(slot))) ++count;
    vhcore::write_uint32(stream, count);
    if (vhcore::write_uint8(stream, table.get_flags()) != 0) return false;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot) {
        const DATABASE_RECORD* record = table.get_record(static_cast<int32_t>(slot));
        if (!record) continue;
        if (vhcore::write_uint8(stream, record->get_record_subtype()) != 0) return false;
        if (!record->write_to_stream(stream)) return false;
    }
    return table.write_tail(stream);
}

void DATABASE::add_blocked_name(std::unique_ptr<BLOCKED_NAME> entry) {
    if (!entry || (entry->first_name.is_empty() && entry->second_name.is_empty())) return;
    blocked_names.push_back(std::move(entry));
}

void DATABASE::add_swear_word(std::unique_ptr<SWEAR_WORD> entry) {
    if (!entry || entry->word.is_empty() || entry->language.is_null()) return;
    swear_words.push_back(std::move(entry));
}

bool DATABASE::is_blocked_name(const vhcore::STRING& first_name, const vhcore::STRING& second_name) const {
    for (const auto& entry : blocked_names) {
        const bool has_first = !entry->first_name.is_empty();
        const bool has_second = !entry->second_name.is_empty();
        if (has_first && !equal_ignoring_case(entry->first_name, first_name)) continue;
        if (has_second && !equal_ignoring_case(entry->second_name, second_name)) continue;
        if (has_first || has_second) return true;
    }
    return false;
}

vhapplication::ARCHIVE_ITEM_REFERENCE create_data_archive(vhcore::FILE_ITEM* folder, bool server, uint16_t version) {
    if (!folder) return {};
    const vhcore::STRING name(server ? "server_db" : "client_db");
    vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
        folder, name, vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!stream) return {};
    return vhapplication::ARCHIVE_ITEM::create_archive(stream, folder, name, vhapplication::ARCHIVE_METHOD_ZSTD, false,
                                                       vhapplication::ARCHIVE_DEFAULT_QUALITY);
}

vhcore::OUTPUT_STREAM_REFERENCE create_table_file(vhapplication::ARCHIVE_ITEM& archive, const vhcore::STRING& name,
                                                  uint16_t version) {
    const vhcore::SYMBOL type = vhcore::SYMBOL::intern(".dat");
    const vhcore::FILE_ITEM_REFERENCE item = archive.create_child(name, type);
    if (!item) return {};
    const vhcore::OUTPUT_STREAM_REFERENCE stream = item->open_output_stream(0);
    if (!stream) return {};
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    return vhcore::write_data_file_header(header, stream, vhcore::data_file_type_code(type), version, false, true);
}

uint16_t get_loaded_data_version() {
    const DATABASE* database = DATABASE::get_instance_pointer();
    return database ? database->loaded_data_version : CURRENT_DATA_VERSION;
}

bool read_value_by_data_version(vhcore::INPUT_STREAM& stream, int64_t& destination) {
    if (get_loaded_data_version() < WIDE_VALUES_DATA_VERSION) {
        int32_t narrow = 0;
        vhcore::read_int32(stream, narrow);
        destination = narrow;
    } else {
        vhcore::read_int64(stream, destination);
    }
    return stream.is_good();
}

DATABASE_RECORD* record_from_reference(const RECORD_REFERENCE& reference) {
    const int32_t type = reference.get_type();
    if (type == RECORD_TYPE_NONE) return nullptr;
    const int32_t index = reference.get_index();
    // Fixtures without a slot are found from their context by the database
    // that keeps the fixture list.
    if (index == static_cast<int32_t>(REFERENCE_INDEX_MASK)) return nullptr;
    const DATABASE* database = DATABASE::get_instance_pointer();
    const DATABASE_TABLE_BASE* table = database ? database->get_table(type) : nullptr;
    if (!table) return nullptr;
    return game_mode ? table->get_active_record(index) : table->get_record(index);
}

}  // namespace db
