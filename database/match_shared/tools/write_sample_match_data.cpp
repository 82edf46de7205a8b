// Writes the match data of the fictional sample world (tactical styles,
// tactics, strategies, hair catalogue and colours) below a data folder:
//   corvane_sample_match_data <data folder>
// The build runs it on its own data folder.
#include <cstdio>
#include <string>

#include "database/match_shared/sample_match_data.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    const vhcore::FILE_ITEM_REFERENCE data = vhcore::make_path_item_creating(vhcore::system_path_from_posix(folder));
    if (!data || !vhmatchshared::write_sample_match_data(data.get())) {
        std::fprintf(stderr, "the sample match data could not be written below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
