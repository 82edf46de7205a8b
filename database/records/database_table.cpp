#include "database/records/database_table.h"

#include <algorithm>

#include "database/records/database_record.h"
#include "database/records/stream_counts.h"
#include "generic/streams/stream_values.h"
#include "generic/xml/parser_variables.h"

namespace db {

namespace {

constexpr int64_t REPLACED_ID_BYTES = 12;

// Search order: by old id, then by random id. Entries with random id 0 come
// first among those of one old id; a random id of 0 on either side matches
// any random id.
bool replaced_id_less(const REPLACED_ID& a, const REPLACED_ID& b) {
    if (a.old_unique_id != b.old_unique_id) return a.old_unique_id < b.old_unique_id;
    return a.random_id < b.random_id;
}

bool is_sorted_list(const REPLACED_ID_LIST& list) {
    return std::is_sorted(list.begin(), list.end(), replaced_id_less);
}

uint16_t game_start_year = 2022;
cvdate::VH_DATE current_game_date;

constexpr uint32_t skin_tones[20] = {
    0xFFFCECDF, 0xFFF7D3BD, 0xFFE9CCAE, 0xFFE5C2A4, 0xFFDFBCA0, 0xFFDBAF96, 0xFFDCB58E,
    0xFFE5AF81, 0xFFDAA26F, 0xFFC59C80, 0xFFC49069, 0xFFC39071, 0xFFB37752, 0xFFA0644A,
    0xFF965543, 0xFF874837, 0xFF79402F, 0xFF733E30, 0xFF6C3B2D, 0xFF5C2E1F,
};

}  // namespace

int32_t read_replaced_id_list(vhcore::INPUT_STREAM& stream, REPLACED_ID_LIST& list) {
    uint32_t count = 0;
    if (const int32_t status = vhcore::read_uint32(stream, count); status != 0) return status;
    if (count >= REPLACED_ID_COUNT_LIMIT) return 1;
    list.reserve(list.size() + static_cast<size_t>(bounded_reserve(stream, count, REPLACED_ID_BYTES)));
    for (uint32_t i = 0; i < count; ++i) {
        REPLACED_ID entry;
        vhcore::read_int32(stream, entry.old_unique_id);
        vhcore::read_int32(stream, entry.new_unique_id);
        vhcore::read_int32(stream, entry.random_id);
        if (!stream.is_good()) return 1;
        list.push_back(entry);
    }
    return stream.status;
}

int32_t write_replaced_id_list(vhcore::OUTPUT_STREAM& stream, const REPLACED_ID_LIST& list) {
    if (vhcore::write_uint32(stream, static_cast<uint32_t>(list.size())) != 0) return 1;
    for (const REPLACED_ID& entry : list) {
        vhcore::write_int32(stream, entry.old_unique_id);
        vhcore::write_int32(stream, entry.new_unique_id);
        if (vhcore::write_int32(stream, entry.random_id) != 0) return 1;
    }
    return 0;
}

DATABASE_TABLE_BASE::DATABASE_TABLE_BASE(int32_t record_type, uint8_t flags)
    : record_type_(record_type), flags_(flags) {}

DATABASE_TABLE_BASE::~DATABASE_TABLE_BASE() = default;

void DATABASE_TABLE_BASE::reset_base() {
    pointer_list.clear();
    replaced_ids_.clear();
    index_map_.clear();
    deferred_changes_.reset();
    highest_unique_id_ = 0;
    populated_ = 0;
    state = 0;
}

bool DATABASE_TABLE_BASE::read_tail(vhcore::INPUT_STREAM& stream) {
    replaced_ids_.clear();
    if (read_replaced_id_list(stream, replaced_ids_) != 0) return false;
    vhcore::read_uint8(stream, replaced_ids_sorted_);
    vhcore::read_int32(stream, highest_unique_id_);
    if (!stream.is_good()) return false;
    // A list the file calls sorted that is not would mislead every search.
    if (replaced_ids_sorted_ && !is_sorted_list(replaced_ids_)) replaced_ids_sorted_ = 0;
    populated_ = 1;
    state = 0;
    return true;
}

bool DATABASE_TABLE_BASE::write_tail(vhcore::OUTPUT_STREAM& stream) const {
    if (write_replaced_id_list(stream, replaced_ids_) != 0) return false;
    vhcore::write_uint8(stream, replaced_ids_sorted_);
    return vhcore::write_int32(stream, highest_unique_id_) == 0;
}

void DATABASE_TABLE_BASE::add_replaced_id(const REPLACED_ID& entry) {
    if (!replaced_ids_.empty() && replaced_id_less(entry, replaced_ids_.back())) replaced_ids_sorted_ = 0;
    replaced_ids_.push_back(entry);
}

int32_t DATABASE_TABLE_BASE::remap_id(int32_t unique_id, int32_t random_id) {
    if (replaced_ids_.empty()) return unique_id;
    if (!replaced_ids_sorted_) {
        std::sort(replaced_ids_.begin(), replaced_ids_.end(), replaced_id_less);
        replaced_ids_sorted_ = 1;
    }
    // The entries of this old id; among them an exact random id wins over
    // one that matches any.
    const auto [first, last] = std::equal_range(
        replaced_ids_.begin(), replaced_ids_.end(), REPLACED_ID{unique_id, 0, 0},
        [](const REPLACED_ID& a, const REPLACED_ID& b) { return a.old_unique_id < b.old_unique_id; });
    if (first != last) {
        if (random_id == 0) return first->new_unique_id;
        const auto exact = std::lower_bound(first, last, REPLACED_ID{unique_id, 0, random_id}, replaced_id_less);
        if (exact != last && exact->random_id == random_id) return exact->new_unique_id;
        if (first->random_id == 0) return first->new_unique_id;
    }
    // The id itself has no entry: a record may have been renumbered and be
    // known by its random id alone. Random id 0 names no record this way.
    if (random_id != 0) {
        for (const REPLACED_ID& entry : replaced_ids_)
            if (entry.random_id == random_id) return entry.new_unique_id;
    }
    return unique_id;
}

int32_t DATABASE_TABLE_BASE::map_old_table_index(int32_t table_index) const {
    if (index_map_.empty() && table_index >= 0 && static_cast<uint64_t>(table_index) < get_count()) return table_index;
    const auto found = index_map_.find(table_index);
    return found == index_map_.end() ? -1 : found->second;
}

bool DATABASE_TABLE_BASE::keys_refer_to_same_record(RECORD_KEY a, RECORD_KEY b) {
    if (a == b) return true;
    return find_by_key(a) == find_by_key(b);
}

void DATABASE_TABLE_BASE::add_deferred_change(vhcore::RECORD& change) {
    if (!deferred_changes_) deferred_changes_ = std::make_unique<vhcore::TYPED_LIST>();
    deferred_changes_->push_back_moved(vhcore::TYPED_VALUE(std::move(change)));
}

void DATABASE_TABLE_BASE::renumber_table_indexes() {
    const uint64_t count = get_count();
    for (uint64_t slot = 0; slot < count; ++slot) {
        if (DATABASE_RECORD* record = get_record(static_cast<int32_t>(slot)))
            record->table_index = static_cast<int32_t>(slot);
    }
}

void DATABASE_TABLE_BASE::get_file_name(vhcore::STRING& name, bool extra, bool old_save) const {
    const char* prefix = old_save ? "table_for_old_save_" : extra ? "table_extra_" : "table_";
    name = vhcore::STRING(prefix).concatenate(vhcore::STRING::from_int32(record_type_));
}

vhcore::STRING DATABASE_TABLE_BASE::get_file_name(bool extra, bool old_save) const {
    vhcore::STRING name;
    get_file_name(name, extra, old_save);
    return name;
}

uint16_t get_game_start_year() { return game_start_year; }

void set_game_start_year(uint16_t year) {
    if (year > 2022) return;
    game_start_year = year;
    static const vhcore::SYMBOL variable =
        vhcore::SYMBOL::intern_with_code("game.start_year", vhcore::make_four_char_code("GStY"));
    vhcore::TYPED_VALUE value(static_cast<int>(year));
    vhxml::VARIABLE_MANAGER::get_instance().set_variable(variable, value, false);
}

void store_game_start_year(uint16_t year) { game_start_year = year; }

cvdate::VH_DATE get_current_game_date() { return current_game_date; }

void set_current_game_date(const cvdate::VH_DATE& date) { current_game_date = date; }

uint32_t get_skin_tone_colour(int32_t index) {
    return index >= 0 && index < 20 ? skin_tones[index] : 0;
}

}  // namespace db
