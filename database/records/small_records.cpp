#include "database/records/small_records.h"

#include <atomic>

namespace db {

namespace {
std::atomic<CHANGE_COMMAND_RUNNER> change_command_runner{nullptr};
}

void install_change_command_runner(CHANGE_COMMAND_RUNNER runner) {
    change_command_runner.store(runner, std::memory_order_release);
}

bool APP_DATABASE_RECORD::set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) {
    if (code != vhcore::make_four_char_code("comm")) return DATABASE_RECORD::set_property(code, value);
    const CHANGE_COMMAND_RUNNER runner = change_command_runner.load(std::memory_order_acquire);
    return runner && runner(value.get_string());
}

void MEDIA_SOURCE::clean_up() {
    for (MEDIA_CLUB* club : clubs) free_to_pool(club);
    release_plain_list(clubs);
    name.clear();
    release_plain_list(bytes);
    release_plain_list(comps);
    release_plain_list(local_regions);
    release_plain_list(nations);
}

MEDIA_CLUB* MEDIA_SOURCE::add_club_entry(const vhcore::STRING& text, DATABASE_RECORD* club) {
    MEDIA_CLUB* entry = allocate_record<MEDIA_CLUB>();
    entry->text = text;
    entry->club = club;
    clubs.push_back(entry);
    return entry;
}

vhtranslation::TRANSLATABLE_REFERENCE REMOVED_RECORD::get_translatable() const {
    return vhtranslation::make_string_translatable(texts[0]);
}

}  // namespace db
