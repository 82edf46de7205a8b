// Writes the project's fictional sample world as an installed database:
//   corvane_world_generator --out <folder> [--scale empty|small|full|<factor>] [--seed <n>]
// The folder's name is the database's name; its description file is named
// after it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/sample_world/sample_world.h"
#include "database/setup/register_database_types.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

namespace {

int usage() {
    std::fputs("usage: corvane_world_generator --out <folder> [--scale empty|small|full|<factor>] [--seed <n>]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string scale = "small";
    uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else if (std::strcmp(argv[i], "--scale") == 0) {
            scale = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        } else {
            return usage();
        }
    }
    if (out.empty() || argc % 2 == 0) return usage();

    db::sample::WORLD_OPTIONS options;
    options.seed = seed;
    if (scale == "empty") {
        options.scale = db::sample::empty_world();
        options.with_change_data = false;
    } else if (scale == "small") {
        options.scale = db::sample::small_world();
    } else if (scale == "full") {
        options.scale = db::sample::full_world();
    } else {
        const double factor = std::strtod(scale.c_str(), nullptr);
        if (factor <= 0) return usage();
        options.scale = db::sample::full_world(factor);
    }

    db::register_database_types();
    const vhcore::FILE_ITEM_REFERENCE folder =
        vhcore::make_path_item_creating(vhcore::system_path_from_posix(out + "/"));
    const bool written = folder && db::sample::generate_world(*folder, options);
    db::unregister_database_types();
    if (!written) {
        std::fprintf(stderr, "corvane_world_generator: could not write the world to %s\n", out.c_str());
        return 1;
    }
    return 0;
}
