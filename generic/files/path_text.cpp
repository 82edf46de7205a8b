#include "generic/files/path_text.h"

#include <string>
#include <string_view>

#include "generic/core/unicode.h"
#include "generic/object/symbol_manager.h"

namespace vhcore {

namespace {

STRING to_string(const std::string& s) { return STRING(std::string_view(s)); }

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_relative_text(std::string_view s) {
    if (s.empty() || is_separator(s.front())) return false;
    const size_t colon = s.find(':');
    const size_t separator = s.find_first_of("\\/");
    if (colon == std::string_view::npos || separator == std::string_view::npos || colon > separator) return true;
    // Only a text of fewer than three characters can still be relative here.
    return STRING(s).character_count() < 3;
}

void unify(std::string& s, int32_t form) {
    if (s.empty()) return;
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    if (form == PATH_FORM_FOLDER) {
        if (s.back() != '\\') s.push_back('\\');
    } else if (form == PATH_FORM_FILE) {
        if (s.back() == '\\') s.pop_back();
    } else if (s.back() != '\\') {
        const size_t last_separator = s.rfind('\\');
        const size_t last_dot = s.rfind('.');
        const bool names_file = last_dot != std::string::npos && last_dot != 0 &&
                                (last_separator == std::string::npos || last_dot > last_separator);
        if (!names_file) s.push_back('\\');
    }
    if (s.size() >= 3 && s.find("\\.\\") != std::string::npos) {
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size();) {
            if (s.compare(i, 3, "\\.\\") == 0) {
                out.push_back('\\');
                i += 3;
            } else {
                out.push_back(s[i++]);
            }
        }
        s.swap(out);
    }
}

void collapse_parent_steps(std::string& s) {
    const bool relative = is_relative_text(s);
    size_t search = 0;
    for (;;) {
        const size_t c = s.find("\\..\\", search);
        if (c == std::string::npos || c == 0) return;
        const size_t e = s.rfind('\\', c - 1);
        const size_t start = e == std::string::npos ? 0 : e + 1;
        const std::string_view component(s.data() + start, c - start);
        search = c + 4;
        if (e == std::string::npos && !relative) continue;  // never above a drive or the root
        if (component.empty() || component == "." || component == "..") continue;
        s.erase(start, c + 4 - start);
        search = e == std::string::npos ? 0 : e;
    }
}

// Characters that no file name may hold.
constexpr std::string_view kInvalidNameCharacters = ":/\\\"*?><|[]";

// Position of the dot that starts the extension in the last component, npos
// when it has none. A leading dot starts a name (".profile"), not an
// extension, so that stem and type join back into the same name.
size_t extension_dot(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

std::string_view file_name_view(std::string_view s) {
    if (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    const size_t separator = s.rfind('\\');
    return separator == std::string_view::npos ? s : s.substr(separator + 1);
}

}  // namespace

const FILE_ITEM_CONSTANTS& file_item_constants() {
    static const FILE_ITEM_CONSTANTS constants{
        STRING("\\"),
        STRING(".\\"),
        STRING(),
        STRING("*"),
        SYMBOL::intern("*"),
        SYMBOL::intern("file"),
        SYMBOL::intern("container"),
        SYMBOL::intern("."),
        SYMBOL::intern("unchanged"),
        SYMBOL::intern(".cfg"),
        SYMBOL::intern(".rtf"),
        SYMBOL::intern(".tmp"),
        SYMBOL::intern(".txt"),
        SYMBOL::intern(".xml"),
    };
    return constants;
}

bool keeps_current_type(SYMBOL type) { return type.is_null() || type == file_item_constants().unchanged_type; }

void unify_path(STRING& path, int32_t form) {
    if (path.is_empty()) return;
    std::string s(path.view());
    unify(s, form);
    if (s != path.view()) path = to_string(s);
}

STRING make_unified_path(const STRING& path, int32_t form) {
    STRING result = path;
    unify_path(result, form);
    return result;
}

void normalise_path(STRING& path, const STRING& source, int32_t form) {
    if (source.is_empty()) {
        path.clear();
        return;
    }
    std::string s(source.view());
    unify(s, form);
    collapse_parent_steps(s);
    if (s == source.view()) {
        path = source;
    } else {
        path = to_string(s);
    }
}

STRING make_normalised_path(const STRING& path, int32_t form) {
    STRING result;
    normalise_path(result, path, form);
    return result;
}

bool is_relative_path(const STRING& path) { return is_relative_text(path.view()); }

STRING combine_paths(const STRING& base, const STRING& second) {
    if (base.is_empty()) return STRING();
    std::string_view rest = second.view();
    if (rest.empty() || rest.front() == '\\' || !is_relative_text(rest)) return second;
    STRING folder = base;
    while (rest.substr(0, 3) == "..\\") {
        folder = get_parent_path(folder);
        rest.remove_prefix(3);
    }
    if (rest.substr(0, 2) == ".\\") rest.remove_prefix(2);
    std::string joined(folder.view());
    joined.append(rest);
    return to_string(joined);
}

STRING get_parent_path(const STRING& path) {
    const std::string_view s = path.view();
    if (s.empty()) return STRING();
    size_t end = s.size();
    if (s.back() == '\\') --end;
    const size_t separator = end == 0 ? std::string_view::npos : s.rfind('\\', end - 1);
    if (separator != std::string_view::npos) {
        return make_normalised_path(STRING(s.substr(0, separator + 1)), PATH_FORM_AUTOMATIC);
    }
    return is_relative_text(s) ? file_item_constants().current_folder_path : file_item_constants().root_path;
}

STRING append_type_to_name(const STRING& name, SYMBOL type) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (type == k.any_type || type == k.all_files_type) return name.concatenate_literal(".*");
    if (type == k.folder_type || type == k.no_extension_type || type.is_null()) return name;
    return name.concatenate(type.get_name());
}

STRING join_path(const STRING& folder, const STRING& name, SYMBOL type) {
    if (folder.is_empty()) return STRING();
    if (type == file_item_constants().folder_type) {
        return combine_paths(folder, make_unified_path(name, PATH_FORM_FOLDER));
    }
    return make_normalised_path(folder.concatenate(append_type_to_name(name, type)), PATH_FORM_FILE);
}

STRING get_file_name(const STRING& path) { return STRING(file_name_view(path.view())); }

STRING get_file_stem(const STRING& path) {
    if (path.is_empty()) return STRING();
    const std::string_view name = file_name_view(path.view());
    if (path.view().back() == '\\') return STRING(name);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return STRING(name);
    return STRING(name.substr(0, dot));
}

SYMBOL get_path_extension_symbol(const STRING& path) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (path.is_empty()) return k.no_extension_type;
    if (path.view().back() == '\\') return k.folder_type;
    const std::string_view name = file_name_view(path.view());
    const size_t dot = extension_dot(name);
    if (dot == std::string_view::npos || dot + 1 == name.size()) return k.no_extension_type;
    return get_symbol_manager().find_or_add(name.substr(dot));
}

STRING set_path_extension(const STRING& path, SYMBOL type) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (type == k.unchanged_type || type == k.any_type || type == k.all_files_type ||
        type == get_path_extension_symbol(path)) {
        return path;
    }
    std::string_view base = path.view();
    if (path != k.root_path && path != k.current_folder_path) {
        if (!base.empty() && base.back() == '\\') {
            base.remove_suffix(1);
        } else {
            const std::string_view name = file_name_view(base);
            const size_t dot = extension_dot(name);
            if (dot != std::string_view::npos) base = base.substr(0, base.size() - name.size() + dot);
        }
    }
    std::string result(base);
    if (type == k.folder_type) {
        result.push_back('\\');
    } else if (type != k.no_extension_type) {
        result.append(type.get_name().view());
    }
    return to_string(result);
}

STRING make_valid_file_name(const STRING& name) {
    std::string text(name.view());
    bool changed = false;
    for (char& c : text) {
        if (kInvalidNameCharacters.find(c) != std::string_view::npos) {
            c = '_';
            changed = true;
        }
    }
    return changed ? to_string(text) : name;
}

bool is_valid_file_name(const STRING& name) {
    static const char* const kReservedNames[] = {
        "CON",  "PRN",  "AUX",  "CLOCK$", "NUL",  "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
        "COM9", "LPT0", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", ".",    "..",
    };
    const std::string_view text = name.view();
    if (text.empty()) return false;
    if (name.character_count() == 1) {
        if (kInvalidNameCharacters.find(text.front()) != std::string_view::npos) return false;
        if (is_white_space_character(utf8_decode_code_point(text.data(), 0))) return false;
    } else if (text.find_first_of(kInvalidNameCharacters) != std::string_view::npos) {
        return false;
    }
    for (const char* reserved : kReservedNames) {
        if (compare_utf8_ignore_case(text.data(), reserved, -1, static_cast<int32_t>(text.size()), -1) == 0) return false;
    }
    return true;
}

}  // namespace vhcore
