#include "database/records/record_relations.h"

#include "database/records/context_values.h"
#include "database/records/database_record.h"
#include "database/records/person_records.h"
#include "generic/object/data_buffer.h"
#include "generic/translation/translation_manager.h"

namespace db {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE ID = make_four_char_code("id  ");
constexpr FOUR_CHAR_CODE SIBLINGS = make_four_char_code("sibs");
constexpr FOUR_CHAR_CODE HIERARCHY = make_four_char_code("hier");
constexpr FOUR_CHAR_CODE OPERATION = make_four_char_code("lsop");
constexpr FOUR_CHAR_CODE OLD_VALUE = make_four_char_code("olvl");
constexpr FOUR_CHAR_CODE NEW_VALUE = make_four_char_code("valu");
constexpr FOUR_CHAR_CODE LIST_INDEX = make_four_char_code("dbli");
constexpr FOUR_CHAR_CODE NAME_FIELDS[] = {make_four_char_code("name"), make_four_char_code("type"),
                                          make_four_char_code("numb")};
constexpr int MAXIMUM_HIERARCHY_DEPTH = 64;

bool contains_reference(const TYPED_LIST& references, const RECORD_REFERENCE& wanted) {
    for (const TYPED_VALUE* value : references) {
        if (!value) continue;
        RECORD_REFERENCE reference;
        typed_value_get_record_reference(*value, reference);
        if (RECORD_REFERENCE::equals(reference, wanted)) return true;
    }
    return false;
}

bool is_human_manager(const DATABASE_RECORD& record) {
    const auto* person = dynamic_cast<const PERSON*>(&record);
    return person && person->get_human_part() != nullptr;
}

bool is_english_language() {
    const vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return false;
    const vhcore::SYMBOL language = manager->get_language();
    return language == vhcore::SYMBOL::intern("english") || language == vhcore::SYMBOL::intern("english (us)");
}

// Sets each name field the record holds on the entry.
void set_present_fields(ALTERNATIVE_NAME_ENTRY& entry, const RECORD& fields) {
    for (const FOUR_CHAR_CODE code : NAME_FIELDS) {
        if (const TYPED_VALUE* value = fields.find_value(code)) set_alternative_name_field(entry, code, *value);
    }
}

// The position of the entry an edit means: the list position of the
// context's 'dbli' when its entry equals the edit's, else the first equal.
int32_t find_edited_entry(const ALTERNATIVE_NAME_LIST* list, const RECORD& wanted) {
    if (!list) return -1;
    const TYPED_VALUE& position = context_values().get(LIST_INDEX);
    if (!position.is_null()) {
        const int64_t at = position.get_int();
        if (at >= 0 && at < static_cast<int64_t>(list->size()) && (*list)[static_cast<size_t>(at)] &&
            alternative_name_to_record(*(*list)[static_cast<size_t>(at)]).equals(wanted))
            return static_cast<int32_t>(at);
    }
    return find_alternative_name_index(list, wanted);
}

void remove_entry(ALTERNATIVE_NAME_LIST& list, size_t at) {
    free_alternative_name_entry(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

void remove_all_entries(ALTERNATIVE_NAME_LIST* list) {
    if (!list) return;
    while (!list->empty()) remove_entry(*list, list->size() - 1);
}

bool edit_alternative_names(ALTERNATIVE_NAME_LIST** holder, const RECORD& edit) {
    const TYPED_VALUE* operation = edit.find_value(OPERATION);
    if (!operation || operation->is_null()) return false;
    const RECORD& old_value = edit.get(OLD_VALUE).get_record();
    switch (operation->get_int()) {
        case 0:
            return holder && make_alternative_name_entry(*holder, STRING(), 0, 0) != nullptr;
        case 1: {
            if (!holder) return false;
            const int32_t at = find_edited_entry(*holder, old_value);
            if (at < 0) return false;
            return set_alternative_name_field(*(**holder)[static_cast<size_t>(at)],
                                              static_cast<FOUR_CHAR_CODE>(edit.get(ID).get_unsigned()),
                                              edit.get(NEW_VALUE));
        }
        case 2: {
            if (!holder) return false;
            const int32_t at = find_edited_entry(*holder, old_value);
            if (at < 0) return false;
            remove_entry(**holder, static_cast<size_t>(at));
            return true;
        }
        case 3:
            if (holder) remove_all_entries(*holder);
            return true;
        case 4: {
            if (!holder) return false;
            ALTERNATIVE_NAME_ENTRY* entry = make_alternative_name_entry(*holder, STRING(), 0, 0);
            set_present_fields(*entry, old_value);
            return true;
        }
        case 5:
            return true;
        default:
            return false;
    }
}

}  // namespace

void get_hierarchy_value(const DATABASE_RECORD& record, TYPED_VALUE& out) {
    TYPED_LIST levels;
    const DATABASE_RECORD* current = &record;
    for (int depth = 0; current && depth < MAXIMUM_HIERARCHY_DEPTH; ++depth) {
        const RECORD_REFERENCE own = current->get_reference();
        const DATABASE_RECORD* parent = current->get_property_record(HIERARCHY);
        TYPED_LIST siblings;
        if (parent) parent->collect_child_references(siblings);
        if (!contains_reference(siblings, own)) siblings.push_back_moved(record_reference_value(own));
        RECORD level(ID, record_reference_value(own), SIBLINGS, TYPED_VALUE(std::move(siblings)));
        levels.insert_moved(TYPED_VALUE(std::move(level)), 0);
        current = parent;
    }
    out = TYPED_VALUE(std::move(levels));
}

int32_t get_tracking_status(const DATABASE_RECORD& record) {
    HUMAN_PART* human = get_context_hhum_record();
    if (!human) return 0;
    const bool marked = human->is_marked(record);
    const bool eligible = human->can_mark(record);
    const int32_t type = record.get_record_type();
    const bool marked_by_type = type == 0 || type == 3 || type == 5 || type == 9 || type == 24 || type == 25;
    if (eligible && marked_by_type) {
        // asked from the service below
    } else if (eligible && type == RECORD_TYPE_PERSON) {
        if (!marked && is_human_manager(record)) return 1;
    } else if (!marked) {
        return 1;
    }
    const EXTERN_HUMAN_NON_PLAYER* service = human_service();
    const uint8_t flags = service ? service->get_flags(human, record.get_reference(), 0, 0) : 0;
    if ((flags & 3) == 3) return 3;
    if (flags & 1) return 4;
    if (flags & 2) return 5;
    if (flags & 4) return 6;
    return 2;
}

void set_tracking_status(const DATABASE_RECORD& record, int32_t status) {
    HUMAN_PART* human = get_context_hhum_record();
    if (!human) return;
    const int32_t current = get_tracking_status(record);
    if (current <= 1 || current == status) return;
    if (status == 1 || status == 2) {
        human->remove_mark(record);
    } else {
        human->mark(record);
    }
}

bool get_alternative_names_value(const DATABASE_RECORD& record, TYPED_VALUE& out) {
    if (is_english_language() && record.get_record_type() != RECORD_TYPE_PLAYER_TYPE) return false;
    TYPED_LIST names;
    if (const ALTERNATIVE_NAME_LIST* list = record.alternative_name_list()) {
        names.reserve(static_cast<uint32_t>(list->size()));
        for (const ALTERNATIVE_NAME_ENTRY* entry : *list) {
            if (entry) names.push_back_moved(TYPED_VALUE(alternative_name_to_record(*entry)));
        }
    }
    out = TYPED_VALUE(std::move(names));
    return true;
}

bool set_alternative_names(DATABASE_RECORD& record, const TYPED_VALUE& value) {
    ALTERNATIVE_NAME_LIST** holder = record.get_alternative_names();
    if (value.is_record()) return edit_alternative_names(holder, value.get_record());
    if (!value.is_list()) return false;
    if (holder) {
        remove_all_entries(*holder);
        for (const TYPED_VALUE* item : value.get_list()) {
            ALTERNATIVE_NAME_ENTRY* entry = make_alternative_name_entry(*holder, STRING(), 0, 0);
            if (item) set_present_fields(*entry, item->get_record());
        }
    }
    return true;
}

bool export_records_to_value(const DATABASE_RECORD& record, const std::vector<const DATABASE_RECORD*>& records,
                             TYPED_VALUE& out) {
    std::vector<const DATABASE_RECORD*> exported;
    bool found = false;
    for (const DATABASE_RECORD* listed : records) {
        if (!listed) continue;
        exported.push_back(listed);
        if (listed == &record) {
            found = true;
            break;
        }
    }
    if (!found) exported.push_back(&record);

    TYPED_LIST objects;
    objects.reserve(static_cast<uint32_t>(exported.size()));
    for (const DATABASE_RECORD* item : exported) {
        TYPED_LIST hsub;
        item->collect_hsub_values(hsub);
        TYPED_LIST xsub;
        item->collect_xsub_values(xsub);
        TYPED_LIST codes;
        item->add_export_property_codes(codes);
        RECORD object;
        object.reserve(3 + codes.size());
        object.add_moved(make_four_char_code("objt"), record_reference_value(item->get_reference()));
        object.add_moved(make_four_char_code("hsub"), TYPED_VALUE(std::move(hsub)));
        object.add_moved(make_four_char_code("xsub"), TYPED_VALUE(std::move(xsub)));
        for (const TYPED_VALUE* code : codes) {
            if (!code) continue;
            const auto property = static_cast<FOUR_CHAR_CODE>(code->get_unsigned());
            TYPED_VALUE value;
            item->get_property(property, value);
            object.add_moved(property, std::move(value));
        }
        objects.push_back_moved(TYPED_VALUE(std::move(object)));
    }
    out = TYPED_VALUE(RECORD(make_four_char_code("objL"), TYPED_VALUE(std::move(objects))));
    return true;
}

TYPED_VALUE human_entry_to_data_value(const HUMAN_PART& human, const HUMAN_ENTRY& entry) {
    vhcore::DATA_BUFFER buffer;
    human.write_entry(entry, *buffer.output);
    return vhcore::DATA_TYPED_TRAITS::make_value(buffer);
}

bool is_note_field_code(FOUR_CHAR_CODE code) {
    return code == make_four_char_code("ndet") || code == make_four_char_code("noni") ||
           code == make_four_char_code("ntfl") || code == make_four_char_code("ntgs");
}

bool get_human_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    HUMAN_PART* human = get_context_hhum_record();
    if (code == make_four_char_code("nots")) {
        out = human ? human->get_note(record) : TYPED_VALUE();
        return true;
    }
    if (code == make_four_char_code("noni") || code == make_four_char_code("ntfl") ||
        code == make_four_char_code("ntgs")) {
        out = human ? human->get_note_field(record, code) : TYPED_VALUE();
        return true;
    }
    if (code == make_four_char_code("nsss")) {
        out = TYPED_VALUE(get_tracking_status(record));
        return true;
    }
    if (code == make_four_char_code("sLst") || code == make_four_char_code("sbin")) {
        HUMAN_ENTRY entry;
        if (!human || !human->find_entry(record, entry)) return true;
        if (code == make_four_char_code("sbin")) {
            out = human_entry_to_data_value(*human, entry);
            return true;
        }
        TYPED_LIST values;
        values.reserve(static_cast<uint32_t>(entry.values.size()));
        for (const uint32_t item : entry.values) values.push_back_moved(TYPED_VALUE(static_cast<int>(item)));
        out = TYPED_VALUE(std::move(values));
        return true;
    }
    return false;
}

bool set_human_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, const TYPED_VALUE& value, bool& handled) {
    handled = true;
    HUMAN_PART* human = get_context_hhum_record();
    if (code == make_four_char_code("note") || code == make_four_char_code("nots")) {
        if (human) human->set_note(record, value);
        return human != nullptr;
    }
    if (is_note_field_code(code)) {
        if (!human) {
            handled = false;
            return false;
        }
        human->set_note_field(record, code, value);
        return true;
    }
    if (code == make_four_char_code("nsss")) {
        set_tracking_status(record, static_cast<int32_t>(value.get_int()));
        return true;
    }
    if (code == make_four_char_code("sbin")) {
        if (!human) return true;
        // A value that holds no readable entry leaves the mark as it is.
        const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::DATA_TYPED_TRAITS::open_input_stream(value);
        HUMAN_ENTRY entry;
        if (!stream || !human->read_entry(*stream, entry)) return false;
        human->mark_with_entry(record, entry);
        return true;
    }
    handled = false;
    return false;
}

}  // namespace db
