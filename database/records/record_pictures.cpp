#include "database/records/record_pictures.h"

#include "database/records/context_values.h"
#include "database/records/database_record.h"
#include "generic/core/unicode.h"
#include "generic/resources/resource_manager.h"
#include "generic/translation/translation.h"

namespace db {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE PATH = make_four_char_code("path");
constexpr FOUR_CHAR_CODE DEFAULT_PATH = make_four_char_code("dfpa");
constexpr FOUR_CHAR_CODE SHOULD_RECOLOUR = make_four_char_code("srec");
constexpr FOUR_CHAR_CODE OWN_PICTURE = make_four_char_code("shph");
// Delegation chains are short; a longer one is a cycle between records.
constexpr int MAXIMUM_DELEGATION_DEPTH = 64;

struct PICTURE_CODE {
    FOUR_CHAR_CODE existing;  // 'apRP' ...
    FOUR_CHAR_CODE own_path;  // 'apRS' ...
    FOUR_CHAR_CODE kind;
};

constexpr PICTURE_CODE picture_codes[] = {
    {make_four_char_code("apRP"), make_four_char_code("apRS"), make_four_char_code("kit2")},
    {make_four_char_code("hpRP"), make_four_char_code("hpRS"), make_four_char_code("kit1")},
    {make_four_char_code("ipRP"), make_four_char_code("ipRS"), make_four_char_code("icnp")},
    {make_four_char_code("lpRP"), make_four_char_code("lpRS"), make_four_char_code("logo")},
    {make_four_char_code("tpRP"), make_four_char_code("tpRS"), make_four_char_code("kit3")},
};

RECORD& kind_folders() {
    static RECORD folders;
    return folders;
}

RECORD& kind_prefixes() {
    static RECORD prefixes;
    return prefixes;
}

bool is_default_path(const STRING& path) {
    return path.find("/default/", -1, 0, 0) >= 0 || path.find("/none/", -1, 0, 0) >= 0;
}

bool is_portrait_path(const STRING& path) {
    return path.find("male/portrait", -1, 0, 1) >= 0 || path.find("female/portrait", -1, 0, 1) >= 0;
}

void append_candidate(TYPED_LIST& out, const STRING& path, bool own, const RECORD& extras) {
    const bool default_path = is_default_path(path);
    const bool recolour = default_path && !is_portrait_path(path);
    RECORD candidate;
    candidate.reserve(4 + extras.size());
    candidate.add_moved(PATH, TYPED_VALUE(path));
    candidate.add_moved(DEFAULT_PATH, TYPED_VALUE(default_path));
    candidate.add_moved(SHOULD_RECOLOUR, TYPED_VALUE(recolour));
    if (own) candidate.add_moved(OWN_PICTURE, TYPED_VALUE(true));
    if (recolour) candidate.update_from(extras);
    out.push_back_moved(TYPED_VALUE(std::move(candidate)));
}

const vhcore::SYMBOL& translatable_type(const vhtranslation::TRANSLATABLE* translatable) {
    static const vhcore::SYMBOL none;
    if (!translatable) return none;
    const vhcore::SYMBOL& generic = translatable->get_generic_type();
    if (!generic.is_null() && !(generic == vhtranslation::unknown_symbol())) return generic;
    return translatable->get_type();
}

bool is_known_picture(const STRING& path) {
    const vhapplication::RESOURCE_MANAGER* manager = vhapplication::RESOURCE_MANAGER::get_instance_pointer();
    return manager && manager->is_known_resource_id(STRING("graphics/").concatenate(path));
}

const PICTURE_CODE* find_picture_code(FOUR_CHAR_CODE code) {
    for (const PICTURE_CODE& entry : picture_codes)
        if (entry.existing == code || entry.own_path == code) return &entry;
    return nullptr;
}

}  // namespace

void register_picture_kind(FOUR_CHAR_CODE kind, const STRING& prefix, const STRING& folder) {
    kind_folders().set(kind, TYPED_VALUE(folder));
    kind_prefixes().set(kind, TYPED_VALUE(prefix));
}

void register_database_picture_kinds() {
    static const struct {
        const char code[5];
        const char* folder;
    } kinds[] = {
        {"bgnd", "background"},
        {"port", "portrait"},
        {"WPrt", "portrait"},
        {"fprt", "female/portrait"},
        {"mirt", "male/portrait"},
        {"fmpr", "female/manager/portrait"},
        {"mmpr", "male/manager/portrait"},
        {"fppr", "female/player/portrait"},
        {"mppr", "male/player/portrait"},
        {"fspr", "female/staff/portrait"},
        {"mspr", "male/staff/portrait"},
        {"firt", "female/icon"},
        {"mprt", "male/icon"},
        {"spsr", "sponsor"},
        {"picn", "match icon"},
        {"logo", "logo"},
        {"hlog", "logo/huge"},
        {"rlgb", "logo/background/right"},
        {"flag", "flag"},
        {"icnp", "icon"},
        {"stdp", "stadium"},
        {"trop", "trophy"},
        {"kit1", "kits/home"},
        {"kit2", "kits/away"},
        {"kit3", "kits/third"},
        {"ktt1", "kit_textures/home"},
        {"ktt2", "kit_textures/away"},
        {"ktt3", "kit_textures/third"},
        {"kib1", "kits/back/outfield/home"},
        {"kib2", "kits/back/outfield/away"},
        {"kib3", "kits/back/outfield/third"},
        {"kbg1", "kits/back/goalkeeper/home"},
        {"kbg2", "kits/back/goalkeeper/away"},
        {"kbg3", "kits/back/goalkeeper/third"},
        {"llgb", "logo/background/left"},
        {"ktgb", "logo/background/kit"},
    };
    for (const auto& kind : kinds) register_picture_kind(make_four_char_code(kind.code), STRING(), STRING(kind.folder));
}

bool is_picture_kind(FOUR_CHAR_CODE kind) {
    const TYPED_VALUE* folder = kind_folders().find_value(kind);
    return folder && !folder->is_null();
}

STRING picture_kind_folder(FOUR_CHAR_CODE kind) { return kind_folders().get(kind).get_string(); }

STRING picture_kind_prefix(FOUR_CHAR_CODE kind) { return kind_prefixes().get(kind).get_string(); }

void build_picture_paths(const DATABASE_RECORD& record, TYPED_LIST& out, FOUR_CHAR_CODE kind, const RECORD& context,
                         bool default_only) {
    RECORD extras;
    record.is_picture_property(extras, kind);

    const vhtranslation::TRANSLATABLE_REFERENCE translatable = record.get_translatable();
    STRING name;
    vhtranslation::format_translatable(translatable, name, STRING("path"));
    name = vhcore::to_lower_unicode(name);

    TYPED_VALUE default_kind;
    record.get_property(kind == make_four_char_code("icnp") ? make_four_char_code("deit") : make_four_char_code("dept"),
                        default_kind);

    STRING type = translatable_type(translatable.get()).get_name();
    const vhcore::SYMBOL override_type = record.get_picture_type_override();
    if (!override_type.is_null()) type = override_type.get_name();

    const RECORD_KEY key = record.get_key(static_cast<int32_t>(kind));
    const STRING base = picture_kind_prefix(kind).concatenate(type).concatenate_char('/');
    const STRING folder = picture_kind_folder(kind);

    if (!default_only) {
        if (key.unique_id != -1)
            append_candidate(out, base.concatenate(STRING::from_int32(key.unique_id)).concatenate_char('/').concatenate(folder),
                             true, extras);
        if (key.random_id != -1 && key.random_id != key.unique_id)
            append_candidate(out, base.concatenate(STRING::from_int32(key.random_id)).concatenate_char('/').concatenate(folder),
                             false, extras);
        append_candidate(out, base.concatenate(name).concatenate_char('/').concatenate(folder), false, extras);
    }
    const TYPED_VALUE* allows_default = context.find_value(DEFAULT_PATH);
    if (allows_default && !allows_default->is_null() && !allows_default->get_bool()) return;
    STRING default_folder = folder;
    const bool portrait_kind = kind == make_four_char_code("WPrt") || kind == make_four_char_code("port") ||
                               kind == make_four_char_code("icnp");
    if (portrait_kind && !default_kind.is_null())
        default_folder = picture_kind_folder(static_cast<FOUR_CHAR_CODE>(default_kind.get_unsigned()));
    append_candidate(out, base.concatenate("none/").concatenate(default_folder), false, extras);
}

bool select_existing_picture(RECORD& out, const TYPED_LIST& candidates, bool defaults_only) {
    out.clear();
    for (const TYPED_VALUE* candidate : candidates) {
        if (!candidate) continue;
        const RECORD& fields = candidate->get_record();
        const STRING path = fields.get(PATH).get_string();
        if (path.is_empty() || !is_known_picture(path)) continue;
        if (defaults_only && !is_default_path(path)) continue;
        out = fields;
        break;
    }
    return !out.is_empty();
}

bool choose_existing_picture(const DATABASE_RECORD& record, TYPED_LIST& candidates, FOUR_CHAR_CODE kind,
                             const RECORD& context) {
    if (candidates.is_empty()) record.get_picture_paths(candidates, kind, context, false);
    RECORD chosen;
    return select_existing_picture(chosen, candidates, false);
}

bool get_picture_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    if (is_picture_kind(code)) {
        TYPED_LIST candidates;
        candidates.reserve(32);
        record.get_picture_paths(candidates, code, context_values(), false);
        const DATABASE_RECORD* next = record.get_property_record(code);
        for (int depth = 0; next && depth < MAXIMUM_DELEGATION_DEPTH; ++depth) {
            next->get_picture_paths(candidates, code, context_values(), false);
            next = next->get_property_record(code);
        }
        out = TYPED_VALUE(std::move(candidates));
        return true;
    }
    const PICTURE_CODE* picture = find_picture_code(code);
    if (!picture) return false;
    TYPED_LIST candidates;
    record.get_picture_paths(candidates, picture->kind, RECORD::empty_record(), false);
    if (code == picture->existing) {
        RECORD chosen;
        if (select_existing_picture(chosen, candidates, false) && !is_default_path(chosen.get(PATH).get_string()))
            out = TYPED_VALUE(std::move(chosen));
        return true;
    }
    for (const TYPED_VALUE* candidate : candidates) {
        if (candidate && candidate->get_record().get_bool(OWN_PICTURE)) {
            out = candidate->get_record().get(PATH);
            break;
        }
    }
    return true;
}

}  // namespace db
