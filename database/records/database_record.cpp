#include "database/records/database_record.h"

#include "database/records/change_records.h"
#include "database/records/context_values.h"
#include "database/records/database_table.h"
#include "database/records/human_part.h"
#include "database/records/record_hook.h"
#include "database/records/record_pictures.h"
#include "database/records/record_relations.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/translation.h"

namespace db {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

// Delegation chains are short; a longer one is a cycle between records.
constexpr int MAXIMUM_DELEGATION_DEPTH = 64;
thread_local int delegation_depth = 0;

struct DELEGATION_GUARD {
    DELEGATION_GUARD() { ++delegation_depth; }
    ~DELEGATION_GUARD() { --delegation_depth; }
    static bool allowed() { return delegation_depth < MAXIMUM_DELEGATION_DEPTH; }
};

// 'tbcl' and 'ttcl': the delegated record's colour, else the own fallback.
bool get_title_colour(const DATABASE_RECORD& record, FOUR_CHAR_CODE colour, FOUR_CHAR_CODE fallback,
                      TYPED_VALUE& out) {
    if (const DATABASE_RECORD* other = record.get_property_record(colour)) {
        TYPED_VALUE value;
        if (other->get_property(colour, value)) {
            out = std::move(value);
            return true;
        }
    }
    return record.get_property(fallback, out);
}

bool get_list_property(TYPED_VALUE& out, bool reserve, bool (*fill)(const DATABASE_RECORD&, TYPED_LIST&),
                       const DATABASE_RECORD& record) {
    TYPED_LIST list;
    if (reserve) list.reserve(32);
    const bool result = fill(record, list);
    out = TYPED_VALUE(std::move(list));
    return result;
}

bool get_base_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE property, TYPED_VALUE& out, bool& answered) {
    answered = true;
    switch (property) {
        case code("BaCP"):
            out = TYPED_VALUE(true);
            return true;
        case code("DELE"):
        case code("ISTP"):
        case code("rpdr"):
            return false;
        case code("NDDB"): {
            TYPED_VALUE deleted;
            const bool has_deleted = record.get_property(code("DELE"), deleted);
            out = TYPED_VALUE(!(has_deleted && deleted.get_bool()));
            return true;
        }
        case code("chil"):
            return get_list_property(out, false,
                                     [](const DATABASE_RECORD& r, TYPED_LIST& l) {
                                         r.collect_child_references(l);
                                         return true;
                                     },
                                     record);
        case code("dbnm"): {
            STRING name;
            vhtranslation::format_translatable(record.get_translatable(), name, STRING());
            out = TYPED_VALUE(std::move(name));
            return true;
        }
        case code("dref"):
            record_reference_to_typed_value(record.get_reference(), out);
            return true;
        case code("dsha"):
        case code("indx"):
            out = TYPED_VALUE(record.table_index);
            return true;
        case code("duni"):
        case code("id  "):
            out = TYPED_VALUE(record.unique_id);
            return true;
        case code("hier"):
            get_hierarchy_value(record, out);
            return true;
        case code("icon"):
            return record.get_property(code("smpc"), out);
        case code("obtd"):
            out = TYPED_VALUE(record.get_record_type());
            return true;
        case code("prpc"):
            return record.get_property(code("mnpc"), out);
        case code("rdui"):
            out = TYPED_VALUE();
            if (record.random_id != record.unique_id) out = TYPED_VALUE(record.random_id);
            return true;
        case code("subt"):
        case code("titl"):
            return true;
        case code("tbcl"):
            return get_title_colour(record, code("tbcl"), code("bkcl"), out);
        case code("ttcl"):
            return get_title_colour(record, code("ttcl"), code("fcol"), out);
        default:
            answered = false;
            return false;
    }
}

bool get_extended_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE property, TYPED_VALUE& out,
                           bool& answered) {
    answered = true;
    switch (property) {
        case code("RelO"):
            return get_list_property(out, false,
                                     [](const DATABASE_RECORD& r, TYPED_LIST& l) {
                                         r.collect_related_objects(l);
                                         return true;
                                     },
                                     record);
        case code("alnm"):
            return get_alternative_names_value(record, out);
        case code("ccnn"): {
            const bool person = record.is_person();
            out = TYPED_VALUE(person);
            if (!person) {
                if (const DATABASE_RECORD* other = record.get_property_record(code("ccnn")))
                    return other->get_property(code("ccnn"), out);
            }
            return true;
        }
        case code("dsub"):
            return record.export_detail_value(out);
        case code("hsub"):
            return get_list_property(
                out, true, [](const DATABASE_RECORD& r, TYPED_LIST& l) { return r.collect_hsub_values(l); }, record);
        case code("xsub"):
            return get_list_property(
                out, true, [](const DATABASE_RECORD& r, TYPED_LIST& l) { return r.collect_xsub_values(l); }, record);
        case code("prnt"): {
            const DATABASE_RECORD* parent = record.get_property_record(vhcore::NULL_FOUR_CHAR_CODE);
            if (parent && parent->is_active_in_game()) record_reference_to_typed_value(parent->get_reference(), out);
            return true;
        }
        case code("sibs"):
            return get_list_property(out, false,
                                     [](const DATABASE_RECORD& r, TYPED_LIST& l) {
                                         r.collect_sibling_references(l);
                                         return true;
                                     },
                                     record);
        case code("subo"):
            return record.export_to_value(out);
        default:
            if (get_human_property(record, property, out)) return true;
            answered = false;
            return false;
    }
}

void set_header_from(DATABASE_RECORD& record, FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    if (property == code("dsha")) record.table_index = static_cast<int32_t>(value.get_int());
    if (property == code("duni")) record.unique_id = typed_value_to_record_key(value).unique_id;
    if (property == code("rdui")) record.random_id = static_cast<int32_t>(value.get_int());
}

// 'COPY': only a record the change's finder has just made receives the
// copyable properties of this one.
bool copy_into_changed_record(const DATABASE_RECORD& source, const TYPED_VALUE& change) {
    TYPED_LIST codes;
    if (!source.get_copyable_property_codes(codes)) return false;
    bool existing = false;
    DATABASE_RECORD* target = find_change_record(change.get_record(), existing);
    if (!target) return false;
    if (existing) return true;
    for (const TYPED_VALUE* item : codes) {
        if (!item) continue;
        const auto property = static_cast<FOUR_CHAR_CODE>(item->get_unsigned());
        TYPED_VALUE value;
        if (source.get_property(property, value)) target->set_property(property, value);
    }
    return true;
}

}  // namespace

DATABASE_RECORD::~DATABASE_RECORD() = default;

DATABASE_RECORD* DATABASE_RECORD::destroy(int32_t free_flag) {
    DATABASE_RECORD* result = this;
    if (free_flag) delete this;
    return result;
}

bool DATABASE_RECORD::has_property(FOUR_CHAR_CODE property) const {
    TYPED_VALUE discarded;
    return get_property(property, discarded);
}

bool DATABASE_RECORD::get_property(FOUR_CHAR_CODE property, TYPED_VALUE& out) const {
    if (get_picture_property(*this, property, out)) return true;
    bool answered = false;
    const bool base = get_base_property(*this, property, out, answered);
    if (answered) return base;
    const bool extended = get_extended_property(*this, property, out, answered);
    if (answered) return extended;
    if (const EXTERN_DATABASE_RECORD* hook = record_property_hook()) {
        if (hook->get_property_hook(*this, property, out)) return true;
    }
    if (!DELEGATION_GUARD::allowed()) return false;
    DELEGATION_GUARD guard;
    const DATABASE_RECORD* other = get_property_record(property);
    return other && other->get_property(property, out);
}

bool DATABASE_RECORD::set_property(FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    if (EXTERN_DATABASE_RECORD* hook = record_property_hook()) {
        if (!hook->skips_set_hook() && hook->set_property_hook(*this, property, value)) return true;
    }
    switch (property) {
        case code("COPY"):
            return copy_into_changed_record(*this, value);
        case code("alnm"):
            return set_alternative_names(*this, value);
        case code("dsha"):
        case code("duni"):
        case code("rdui"):
            set_header_from(*this, property, value);
            return true;
        default: {
            bool handled = false;
            const bool result = set_human_property(*this, property, value, handled);
            if (handled) return result;
            break;
        }
    }
    if (!DELEGATION_GUARD::allowed()) return false;
    DELEGATION_GUARD guard;
    DATABASE_RECORD* other = get_property_record(property);
    return other && other->set_property(property, value);
}

bool DATABASE_RECORD::get_copyable_property_codes(TYPED_LIST&) const { return false; }

RECORD_KEY DATABASE_RECORD::get_key(int32_t) const { return {unique_id, random_id == 0 ? unique_id : random_id}; }

DATABASE_RECORD* DATABASE_RECORD::get_property_record(FOUR_CHAR_CODE) const { return nullptr; }

bool DATABASE_RECORD::matches_search_text(const NAME_PATTERN& pattern, uint32_t options) const {
    return match_name_against_tokens(record_name_text(this), pattern.tokens, (options & NAME_MATCH_LOOSE) != 0);
}

void DATABASE_RECORD::collect_sibling_references(TYPED_LIST&) const {}

void DATABASE_RECORD::collect_related_objects(TYPED_LIST&) const {}

void DATABASE_RECORD::add_reference_to_value_list(TYPED_LIST& out) const {
    const HUMAN_PART* human = get_context_hhum_record();
    if (!human) return;
    const RECORD_REFERENCE own = get_reference();
    out.push_back_moved(record_reference_value(own));
    if (const DATABASE_RECORD* person = human->get_person()) {
        const RECORD_REFERENCE human_reference = person->get_reference();
        if (!RECORD_REFERENCE::equals(human_reference, own)) out.push_back_moved(record_reference_value(human_reference));
    }
}

RECORD_REFERENCE DATABASE_RECORD::get_reference() const {
    return RECORD_REFERENCE(make_record_reference(get_record_type(), table_index));
}

bool DATABASE_RECORD::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    // The three fields in one read: loaders read this header per record.
    uint8_t header[12];
    if (stream.read(header, sizeof(header)) != static_cast<int64_t>(sizeof(header)) || !stream.is_good()) return false;
    table_index = static_cast<int32_t>(vhcore::load_little_endian(header, 4));
    unique_id = static_cast<int32_t>(vhcore::load_little_endian(header + 4, 4));
    random_id = static_cast<int32_t>(vhcore::load_little_endian(header + 8, 4));
    if (static_cast<uint32_t>(table_index) > STORED_INDEX_LIMIT) table_index = arguments.slot_index;
    if (arguments.table) {
        // A stored index past what the file announced would grow the table
        // towards ten million empty slots.
        if (table_index < 0 || static_cast<uint32_t>(table_index) >= arguments.slot_count) return false;
        arguments.table->set_record_at(this, table_index, true);
    }
    return true;
}

bool DATABASE_RECORD::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    if (vhcore::write_int32(stream, table_index) != 0) return false;
    if (vhcore::write_int32(stream, unique_id) != 0) return false;
    return vhcore::write_int32(stream, random_id == 0 ? unique_id : random_id) == 0;
}

bool DATABASE_RECORD::load(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_from_stream(stream, arguments);
}

bool DATABASE_RECORD::save(vhcore::OUTPUT_STREAM& stream) const { return write_to_stream(stream); }

int32_t DATABASE_RECORD::get_property_kind(FOUR_CHAR_CODE) const { return 0; }

vhtranslation::TRANSLATABLE_REFERENCE DATABASE_RECORD::get_translatable() const {
    static const STRING broken("Broken db record variable");
    return vhtranslation::make_string_translatable(broken);
}

void DATABASE_RECORD::get_picture_paths(TYPED_LIST& out, FOUR_CHAR_CODE kind, const RECORD& context,
                                        bool default_only) const {
    build_picture_paths(*this, out, kind, context, default_only);
}

bool DATABASE_RECORD::is_picture_property(RECORD&, FOUR_CHAR_CODE kind) const {
    return kind == code("bgnd") || kind == code("ktgb") || kind == code("stdp") || kind == code("trop");
}

bool DATABASE_RECORD::collect_child_references(TYPED_LIST&) const { return true; }

void DATABASE_RECORD::collect_linked_objects(TYPED_LIST&) const {}

bool DATABASE_RECORD::export_to_value(TYPED_VALUE& out) const { return export_records_to_value(*this, {}, out); }

bool DATABASE_RECORD::export_detail_value(TYPED_VALUE&) const { return true; }

bool DATABASE_RECORD::collect_xsub_values(TYPED_LIST&) const { return true; }

bool DATABASE_RECORD::collect_hsub_values(TYPED_LIST&) const { return true; }

bool DATABASE_RECORD::add_export_property_codes(TYPED_LIST&) const { return true; }

FOUR_CHAR_CODE DATABASE_RECORD::map_property_code_through_hook(FOUR_CHAR_CODE property) const {
    const EXTERN_DATABASE_RECORD* hook = record_property_hook();
    return hook ? hook->map_property_code(*this, property) : property;
}

const ALTERNATIVE_NAME_LIST* DATABASE_RECORD::alternative_name_list() const {
    ALTERNATIVE_NAME_LIST** holder = const_cast<DATABASE_RECORD*>(this)->get_alternative_names();
    return holder ? *holder : nullptr;
}

}  // namespace db
