#include "database/records/database.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/database_log.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/record_pictures.h"
#include "database/records/stream_counts.h"
#include "generic/core/unicode.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

struct FACTORY_ENTRY {
    int32_t class_byte;
    RECORD_FACTORY factory;
};

// Factories by record type + 1 (type -1 makes removed records), so that a
// loader making a record per entry finds its factory at once.
constexpr size_t FACTORY_TYPE_SLOTS = RECORD_TYPE_LAST + 2;

struct REGISTRY {
    std::array<TABLE_MAKER, TABLE_SLOT_COUNT> tables{};
    std::array<std::vector<FACTORY_ENTRY>, FACTORY_TYPE_SLOTS> factories;
};



REGISTRY& registry() {
    static REGISTRY instance;
    return instance;
}

std::vector<FACTORY_ENTRY>* factories_of(int32_t record_type) {
    const int64_t slot = static_cast<int64_t>(record_type) + 1;
    if (slot < 0 || slot >= static_cast<int64_t>(FACTORY_TYPE_SLOTS)) return nullptr;
    return &registry().factories[static_cast<size_t>(slot)];
}

std::atomic<DATABASE_BASE*> current_database{nullptr};

// The least a record takes in a table stream: its class byte and header.
constexpr int64_t MINIMUM_RECORD_BYTES = 13;

bool equal_ignoring_case(const vhcore::STRING& a, const vhcore::STRING& b) {
    return vhcore::compare_utf8_ignore_case(a.c_str(), b.c_str(), -1, a.length(), b.length()) == 0;
}

}  // namespace

std::shared_mutex& person_table_lock() {
    static std::shared_mutex lock;
    return lock;
}

void register_table_type(int32_t slot, TABLE_MAKER maker) {
    if (slot >= 0 && slot < TABLE_SLOT_COUNT) registry().tables[static_cast<size_t>(slot)] = maker;
}

void register_record_factory(int32_t record_type, int32_t class_byte, RECORD_FACTORY factory) {
    std::vector<FACTORY_ENTRY>* entries = factories_of(record_type);
    if (!entries) return;
    for (FACTORY_ENTRY& entry : *entries) {
        if (entry.class_byte == class_byte) {
            entry.factory = factory;
            return;
        }
    }
    entries->push_back({class_byte, factory});
}

void clear_record_class_registry() {
    registry().tables.fill(nullptr);
    for (std::vector<FACTORY_ENTRY>& entries : registry().factories) entries.clear();
}

size_t registered_table_type_count() {
    return static_cast<size_t>(std::count_if(registry().tables.begin(), registry().tables.end(),
                                             [](TABLE_MAKER maker) { return maker != nullptr; }));
}

DATABASE_BASE::DATABASE_BASE() {
    DATABASE_BASE* none = nullptr;
    current_database.compare_exchange_strong(none, this);
}

DATABASE_BASE::~DATABASE_BASE() {
    DATABASE_BASE::destroy_tables();
    for (FIXTURE_RECORD* record : fixture_records) record->destroy(1);
    DATABASE_BASE* self = this;
    current_database.compare_exchange_strong(self, nullptr);
}

DATABASE_BASE* DATABASE_BASE::get_instance_pointer() { return current_database.load(std::memory_order_acquire); }

void DATABASE_BASE::create_tables() {
    for (const int32_t slot : TABLE_CREATION_ORDER) {
        const TABLE_MAKER maker = registry().tables[static_cast<size_t>(slot)];
        if (!maker) {
            destroy_table(slot);
            continue;
        }
        // The removed-record table answers type 28 but is made with -1.
        const int32_t type = slot == RECORD_TYPE_REMOVED_RECORD  ? RECORD_TYPE_NONE
                             : slot == ACTUAL_PLAYER_TABLE_SLOT ? RECORD_TYPE_PERSON
                                                                : slot;
        set_table(slot, maker(type));
    }
    if (DATABASE_TABLE_BASE* persons = tables_[RECORD_TYPE_PERSON].get()) persons->change_lock = &person_table_lock();
}

void DATABASE_BASE::set_table(int32_t slot, std::unique_ptr<DATABASE_TABLE_BASE> table) {
    destroy_table(slot);
    tables_[static_cast<size_t>(slot)] = std::move(table);
}

void DATABASE_BASE::destroy_table(int32_t slot) {
    if (slot < 0 || slot >= TABLE_SLOT_COUNT) return;
    std::unique_ptr<DATABASE_TABLE_BASE>& table = tables_[static_cast<size_t>(slot)];
    if (!table) return;
    table->destroy_and_free(0);
    table.reset();
}

void DATABASE_BASE::destroy_tables() {
    for (const int32_t slot : TABLE_DESTRUCTION_ORDER) destroy_table(slot);
}

DATABASE_RECORD* DATABASE_BASE::create_registered_record(int32_t record_type, uint8_t class_byte) const {
    return make_registered_record(record_type, class_byte);
}

DATABASE_RECORD* make_registered_record(int32_t record_type, int32_t class_byte) {
    const std::vector<FACTORY_ENTRY>* entries = factories_of(record_type);
    if (!entries) return nullptr;
    RECORD_FACTORY any = nullptr;
    for (const FACTORY_ENTRY& entry : *entries) {
        if (entry.class_byte == class_byte) return entry.factory();
        if (entry.class_byte < 0) any = entry.factory;
    }
    return any ? any() : nullptr;
}

vhapplication::ARCHIVE_ITEM_REFERENCE DATABASE_BASE::open_data_archive(bool server, vhcore::FILE_ITEM* folder) {
    vhcore::FILE_ITEM* where = folder ? folder : database_folder.get();
    const vhcore::STRING name(server ? "server_db" : "client_db");
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    vhcore::INPUT_STREAM_REFERENCE stream =
        where ? vhcore::open_data_file_for_reading(header, where, name, vhcore::SYMBOL::intern(".dat"), 0)
              : vhcore::INPUT_STREAM_REFERENCE();
    if (!stream) {
        if (!host().suppresses_load_errors()) show_database_load_error();
        return {};
    }
    loaded_data_version = header.version;
    if (server && header.version < WIDE_VALUES_DATA_VERSION) return {};
    if (header.version > CURRENT_DATA_VERSION) return {};
    return vhapplication::ARCHIVE_ITEM::open_archive(stream, where, name);
}

bool DATABASE_BASE::read_table(vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE& table, uint8_t option) {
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
        DATABASE_RECORD* record = create_registered_record(table.get_record_type(), class_byte);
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

bool DATABASE_BASE::write_table(vhcore::OUTPUT_STREAM& stream, const DATABASE_TABLE_BASE& table) const {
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

void DATABASE_BASE::add_blocked_name(std::unique_ptr<BLOCKED_NAME> entry) {
    if (!entry || (entry->first_name.is_empty() && entry->second_name.is_empty())) return;
    blocked_names.push_back(std::move(entry));
}

void DATABASE_BASE::add_swear_word(std::unique_ptr<SWEAR_WORD> entry) {
    if (!entry || entry->word.is_empty() || entry->language.is_null()) return;
    swear_words.push_back(std::move(entry));
}

bool DATABASE_BASE::is_blocked_name(const vhcore::STRING& first_name, const vhcore::STRING& second_name) const {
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

void show_database_load_error() { report_database_problem("Error", "Could not load the database"); }

void report_database_problem(const char* caption, const char* text) {
    // A box would stop a batch run until someone answers it: the log and
    // standard error carry the message instead.
    DATABASE_LOG(caption, ": ", text);
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

uint16_t get_loaded_data_version() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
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

}  // namespace db
