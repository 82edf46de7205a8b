#pragma once
// The stock tactical styles with their tactics and strategy entries, read
// from the game data for the current language: the styles are the records
// of the XML resource "tactics/styles"; a style's tactics are the ".tac"
// files of its folder under "tactics" in the match folder; its strategy
// entry is the ".stra" file of the same name in "tactics". The display
// texts of the tactics are built in the loaded language, so the loader
// rebuilds its lists, in place, when the language has changed.
//
// Only the application's logic thread uses the loader: it takes no lock and
// a rebuild replaces what other readers would be looking at.
#include <cstdint>
#include <memory>
#include <vector>

#include "database/match_shared/tactic.h"
#include "database/match_shared/tactical_styles.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"

namespace vhmatch {

using vhmatchshared::TACTICAL_STYLE;
using vhmatchshared::TACTICAL_STYLE_REFERENCE;

struct STRATEGY_ENTRY {
    TACTIC_HEADER header;
    vhcore::STRING hint;
    int32_t style_id_copy = 0;
};

class TACTIC_LOADER : public vhcore::AUTOMATIC_SINGLETON<TACTIC_LOADER> {
public:
    TACTIC_LOADER() = default;
    virtual ~TACTIC_LOADER();
    TACTIC_LOADER(const TACTIC_LOADER&) = delete;
    TACTIC_LOADER& operator=(const TACTIC_LOADER&) = delete;

    // Rebuilds every list when the translation manager's language is not
    // the one loaded; with no manager or no language loaded nothing loads.
    void ensure_current_language();
    // Empties the four lists, keeping their storage.
    void clear();
    // Append; neither clears first.
    void load_styles_and_tactics();
    void load_strategies();
    // The text of the first style of the index; the empty text when none
    // has it.
    const vhcore::STRING& get_style_text(uint8_t style_index);
    // The styles of the current language.
    const std::vector<TACTICAL_STYLE_REFERENCE>& get_styles() {
        ensure_current_language();
        return styles;
    }

    // The folder "tactics" of the match folder, looked up in packed
    // archives as well as on disk; none when the file manager keeps no match
    // folder.
    static vhcore::FILE_ITEM_REFERENCE get_tactics_folder();

    std::vector<TACTICAL_STYLE_REFERENCE> styles;
    std::vector<std::unique_ptr<TACTIC>> tactics;
    std::vector<STRATEGY_ENTRY> strategies;
    std::vector<vhcore::STRING> strategy_file_names;
    vhcore::SYMBOL loaded_language;
};

}  // namespace vhmatch
