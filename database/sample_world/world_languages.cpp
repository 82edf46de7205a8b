#include "database/sample_world/world_languages.h"

#include <memory>
#include <vector>

#include "database/records/database.h"
#include "generic/files/data_file_streams.h"

namespace db::sample {

using vhcore::STRING;

namespace {

STRING with_prefix(const char* prefix, const STRING& text) {
    return prefix && *prefix && !text.is_empty() ? STRING(prefix).concatenate(text) : text;
}

template <size_t N>
void copy_texts(LANGUAGE_NAME_ENTRY& entry, const std::array<STRING, N>& texts) {
    for (size_t i = 0; i < N && i < entry.texts.size(); ++i) entry.texts[i] = texts[i];
}

void copy_alternative_names(LANGUAGE_NAME_ENTRY& entry, DATABASE_RECORD& record) {
    ALTERNATIVE_NAME_LIST** names = record.get_alternative_names();
    if (!names || !*names) return;
    for (const ALTERNATIVE_NAME_ENTRY* name : **names)
        make_alternative_name_entry(entry.alternative_names, name->name, name->type, name->number);
}

}  // namespace

void fill_language_entry(uint8_t kind, const DATABASE_RECORD& source, const char* prefix, LANGUAGE_NAME_ENTRY& entry) {
    auto& record = const_cast<DATABASE_RECORD&>(source);
    entry.unique_id = record.unique_id;
    if (auto* nation = dynamic_cast<const NATION*>(&record)) {
        entry.texts = {nation->name, nation->short_name, nation->three_letter_name, nation->nationality};
        entry.forms = {nation->long_name_form, nation->short_name_form};
    } else if (auto* club = dynamic_cast<const CLUB*>(&record)) {
        entry.texts[0] = club->name;
        entry.texts[1] = club->short_name;
        if (const CLUB_IN_GAME_DATA* in_game = club->club_in_game_data.get()) {
            entry.texts[2] = in_game->six_letter_name;
            entry.texts[3] = in_game->three_letter_name;
        }
        if (club->in_game_data) entry.texts[5] = club->in_game_data->nickname;
        entry.forms = {club->long_name_form, club->short_name_form, club->nickname_form};
    } else if (auto* comp = dynamic_cast<const COMP*>(&record)) {
        entry.texts = {comp->name, comp->short_name, comp->three_letter_name};
        entry.forms = {comp->name_gender, comp->short_name_gender};
    } else if (auto* continent = dynamic_cast<const CONTINENT*>(&record)) {
        copy_texts(entry, continent->texts);
        entry.forms = {continent->forms[0], continent->forms[1], continent->forms[2]};
    } else if (auto* derby = dynamic_cast<const DERBY*>(&record)) {
        copy_texts(entry, derby->texts);
        entry.forms = derby->forms;
    } else if (auto* stage = dynamic_cast<const STAGE_NAME*>(&record)) {
        copy_texts(entry, stage->texts);
        entry.forms = {stage->forms[0], stage->forms[1], stage->forms[2]};
    } else if (auto* stadium = dynamic_cast<const STADIUM*>(&record)) {
        copy_texts(entry, stadium->texts);
        entry.forms[0] = stadium->name_gender;
    } else if (auto* award = dynamic_cast<const AWARD*>(&record)) {
        copy_texts(entry, award->texts);
        entry.forms = {award->name_gender, award->short_name_gender};
    } else if (auto* injury = dynamic_cast<const INJURY*>(&record)) {
        copy_texts(entry, injury->texts);
        entry.forms = {injury->forms[0], injury->forms[1]};
    } else if (auto* local_region = dynamic_cast<const LOCAL_REGION*>(&record)) {
        copy_texts(entry, local_region->texts);
        entry.forms = {local_region->forms[0], local_region->forms[1]};
    } else if (auto* city = dynamic_cast<const CITY*>(&record)) {
        copy_texts(entry, city->texts);
        entry.forms[0] = city->name_form;
    } else if (auto* source_record = dynamic_cast<const MEDIA_SOURCE*>(&record)) {
        entry.texts[0] = source_record->name;
        entry.forms[0] = source_record->name_form;
    } else if (auto* type = dynamic_cast<const PLAYER_TYPE*>(&record)) {
        entry.forms = {type->forms[0], type->forms[1]};
    } else if (auto* region = dynamic_cast<const REGION*>(&record)) {
        copy_texts(entry, region->texts);
    } else if (auto* agreement = dynamic_cast<const AGREEMENT*>(&record)) {
        copy_texts(entry, agreement->texts);
        entry.forms[0] = agreement->name_form;
    }
    // Every kind but the player types names its record: give a nameless
    // record a name of its own so the tables carry text.
    if (kind != LANGUAGE_KIND_PLAYER_TYPES && entry.texts[0].is_empty())
        entry.texts[0] = STRING("Name ").concatenate(STRING::from_int32(entry.unique_id));
    for (STRING& text : entry.texts) text = with_prefix(prefix, text);
    copy_alternative_names(entry, record);
}

bool write_language_archive(const DATABASE& database, vhcore::FILE_ITEM& folder, int32_t language_id,
                            const char* prefix, uint16_t version) {
    const STRING name = STRING("lang_db_").concatenate(STRING::from_int32(language_id));
    const vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
        &folder, name, vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!stream) return false;
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive = vhapplication::ARCHIVE_ITEM::create_archive(
        stream, &folder, name, vhapplication::ARCHIVE_METHOD_ZSTD, false, vhapplication::ARCHIVE_DEFAULT_QUALITY);
    if (!archive) return false;
    for (uint8_t kind = 1; kind <= LANGUAGE_KIND_COUNT; ++kind) {
        if (kind == LANGUAGE_KIND_PERSON_NAMES) continue;
        std::vector<std::unique_ptr<LANGUAGE_NAME_ENTRY>> owned;
        std::vector<const LANGUAGE_NAME_ENTRY*> entries;
        const DATABASE_TABLE_BASE* table = database.get_table(language_kind_record_type(kind));
        for (uint64_t index = 0; table && index < table->get_count(); ++index) {
            const DATABASE_RECORD* record = table->get_record(static_cast<int32_t>(index));
            if (!record) continue;
            owned.push_back(std::make_unique<LANGUAGE_NAME_ENTRY>());
            fill_language_entry(kind, *record, prefix, *owned.back());
            entries.push_back(owned.back().get());
        }
        if (!write_language_table(*archive, language_id, kind, entries, version)) return false;
    }
    // Translations of the first few person names of each kind.
    PERSON_NAME_TABLE person_names;
    for (size_t kind = 0; kind < database.person_name_lists.size(); ++kind) {
        const PERSON_NAME_LIST& list = database.person_name_lists[kind];
        for (size_t i = 0; i < list.entries.size() && i < 5; ++i) {
            const PERSON_NAME* name = list.entries[i];
            if (!name) continue;
            // The world's names are nameless yet: key them by position.
            const STRING text = !name->text.is_empty()
                                    ? name->text
                                    : STRING("Name ").concatenate(STRING::from_int32(name->position));
            PERSON_NAME_KEY key;
            key.first = text;
            key.number = static_cast<int32_t>(kind);
            person_names.set(key, with_prefix(prefix, text));
        }
    }
    {
        const vhcore::OUTPUT_STREAM_REFERENCE names = create_table_file(
            *archive, PERSON_NAME_TABLE::file_name(language_id), version);
        if (!names || !person_names.write_records(*names) || names->flush() != 0) return false;
    }
    return archive->finish_archive() == 0;
}

}  // namespace db::sample
