#pragma once
// Path texts: UTF-8 STRINGs with "\" as separator ("/" is turned into "\").
// A folder path ends with "\", a file path never does; "\" alone is the root
// and ".\" the current folder. Type symbols name what a path is: "container"
// (a folder), "." (a file without extension), ".xml" and the like (a file with
// that extension), and as filters "*" (anything) and "file" (any file).
#include <cstdint>

#include "generic/core/string.h"
#include "generic/object/symbol.h"

namespace vhcore {

// Forms of unify_path / normalise_path.
constexpr int32_t PATH_FORM_AUTOMATIC = 0;
constexpr int32_t PATH_FORM_FILE = 1;
constexpr int32_t PATH_FORM_FOLDER = 2;

// Texts and symbols shared by the path operations and the file items, made on
// first use.
struct FILE_ITEM_CONSTANTS {
    STRING root_path;            // "\"
    STRING current_folder_path;  // ".\"
    STRING empty_name;           // in rename, move and copy: keep the current name
    STRING wildcard_name;        // "*": the match-all name pattern
    SYMBOL any_type;             // "*": files and folders
    SYMBOL all_files_type;       // "file": files of any extension
    SYMBOL folder_type;          // "container"
    SYMBOL no_extension_type;    // ".": files without extension
    SYMBOL unchanged_type;       // "unchanged": keep the current type
    // Extensions that other parts name files with.
    SYMBOL cfg_type;
    SYMBOL rtf_type;
    SYMBOL tmp_type;
    SYMBOL txt_type;
    SYMBOL xml_type;
};
const FILE_ITEM_CONSTANTS& file_item_constants();

// True for the null symbol and "unchanged", which keep an item's own type.
bool keeps_current_type(SYMBOL type);

// Separators to "\", then the form: 1 file (no trailing "\"), 2 folder
// (trailing "\"), 0 automatic (a last component with a dot that is not the
// path's first character stays a file, anything else becomes a folder).
// "\.\" inside the path becomes "\". The empty path stays empty.
void unify_path(STRING& path, int32_t form);
STRING make_unified_path(const STRING& path, int32_t form);
// unify_path, then each "component\..\" is removed (never a leading "..", an
// empty or "." component, nor a component in front of which the path is
// absolute and nothing more is left).
void normalise_path(STRING& path, const STRING& source, int32_t form);
STRING make_normalised_path(const STRING& path, int32_t form);

// Not empty, not starting with "\", and no drive ("X:" before the first "\").
bool is_relative_path(const STRING& path);
// The second path resolved against the base folder path ("..\" steps up, a
// leading ".\" is dropped); an absolute second path replaces the base. Not
// normalised; an empty base gives the empty path.
STRING combine_paths(const STRING& base, const STRING& second);
// The folder holding the last component: "\" for a top-level item and for the
// root itself, ".\" for a relative name without folder.
STRING get_parent_path(const STRING& path);
// "*" and "file" append ".*", "container" and "." nothing, an extension its
// text.
STRING append_type_to_name(const STRING& name, SYMBOL type);
// The path of the child of that name and type inside the folder.
STRING join_path(const STRING& folder, const STRING& name, SYMBOL type);
// The last component without a trailing "\".
STRING get_file_name(const STRING& path);
// The last component without its extension (folders keep their dots).
STRING get_file_stem(const STRING& path);
// "container" for a folder path, "." when the last component has no
// extension, else the extension with its dot (".xml"; no case folding).
SYMBOL get_path_extension_symbol(const STRING& path);
// The path with its type changed: "container" makes it a folder path, "."
// drops the extension, an extension replaces the current one. "unchanged",
// "*", "file" and the path's own type leave it as it is.
STRING set_path_extension(const STRING& path, SYMBOL type);

// Each of : / \ " * ? > < | [ ] replaced by "_".
STRING make_valid_file_name(const STRING& name);
// False for the empty name, a name holding one of the characters above, a
// single white-space character, and the reserved device names ("CON",
// "nul", "Com1", ...) and "." / "..", compared whole and ignoring case.
bool is_valid_file_name(const STRING& name);

}  // namespace vhcore
