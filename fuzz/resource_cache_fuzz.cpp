// Any bytes as the resource cache section, read into a manager with the
// frame's and the language files' resource types registered; then a few
// names are resolved through whatever mappings and listings were restored.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/resources/language_resources.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_mapping.h"
#include "generic/resources/resource_services.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhapplication::RESOURCE_ID;
using vhapplication::RESOURCE_MANAGER;

struct STATE {
    vhcore::testing::TEMP_TREE tree;
    vhcore::testing::TEMP_USER_FOLDERS user_folders{tree};
    RESOURCE_MANAGER* manager = nullptr;
};
STATE* g_state = nullptr;

// Names the seeds use, so that mutated mappings can point at one another.
const char* const kNames[] = {"a", "alias", "loop", "ui/b", "ui", "languages", "languages/english"};

void write_seeds(const std::string& folder) {
    vhcore::testing::TEMP_TREE& tree = g_state->tree;
    RESOURCE_MANAGER& manager = *g_state->manager;
    for (const char* sub : {"app/ui", "app/languages"}) tree.make_folder(sub);
    tree.write("app/a.xml", "<record><name>a</name></record>");
    tree.write("app/ui/b.txt", "b");
    tree.write("app/ui/c.json", "{\"c\": 1}");
    tree.write("app/languages/english.ltf", "KEY-1: a\nSTR-1: One\n");
    tree.write("user/d.txt", "d");
    // Both roots are stored relative to their special folders, so the seed
    // holds no path of this machine.
    manager.add_resource_root(tree.item("user/").get(), vhcore::SYMBOL::intern("user_folder"));
    manager.add_resource_root(tree.item("app/").get(), vhcore::SYMBOL::intern("application_root"));
    manager.scan_roots();
    manager.add_cached_resource(
        RESOURCE_ID::from_c_string("alias"),
        vhapplication::RESOURCE_REFERENCE(new vhapplication::RESOURCE_MAPPING_IMP(RESOURCE_ID::from_c_string("ui/b"),
                                                                                  {}, true)));
    manager.add_cached_resource(
        RESOURCE_ID::from_c_string("loop"),
        vhapplication::RESOURCE_REFERENCE(
            new vhapplication::RESOURCE_MAPPING_IMP(RESOURCE_ID::from_c_string("alias"), {}, false)));
    auto* out = new vhcore::testing::BYTES_OUTPUT_STREAM();
    vhcore::OUTPUT_STREAM_REFERENCE stream(out);
    if (manager.write_resource_cache(stream) != 0) std::fprintf(stderr, "seed cache was not written\n");
    std::ofstream(folder + "/roots_and_mappings.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(out->data.data()), static_cast<std::streamsize>(out->data.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_state = new STATE();
    std::atexit([] {
        if (RESOURCE_MANAGER::exists()) {
            RESOURCE_MANAGER::get_instance_pointer()->clear_and_forget_types();
            RESOURCE_MANAGER::destroy_instance();
        }
        delete g_state;
    });
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::exists() ? vhcore::FILE_MANAGER::get_instance_pointer()
                                                                : vhcore::FILE_MANAGER::create_instance();
    files->initialise();
    // Roots named relative to these resolve inside the temporary tree.
    for (const char* special : {"user", "app"}) g_state->tree.make_folder(special);
    files->set_special_item(vhcore::SYMBOL::intern("user_folder"), g_state->tree.item("user/"));
    files->set_special_item(vhcore::SYMBOL::intern("application_root"), g_state->tree.item("app/"));
    g_state->manager = RESOURCE_MANAGER::create_instance();
    g_state->manager->initialise(vhapplication::PARSER_FACTORY());
    vhapplication::register_frame_resource_types();
    vhapplication::MANAGER_LANGUAGE_RESOURCES().register_resource_types();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    RESOURCE_MANAGER& manager = *g_state->manager;
    manager.clear();
    const vhcore::INPUT_STREAM_REFERENCE stream(
        new vhcore::testing::BYTES_INPUT_STREAM(std::vector<uint8_t>(data, data + size)));
    if (manager.read_resource_cache(stream) == 0) {
        manager.get_resource_breakdown();
        for (const char* name : kNames) {
            const RESOURCE_ID id = RESOURCE_ID::from_c_string(name);
            manager.resolve_resource_id(id);
            std::vector<RESOURCE_ID> listed;
            manager.list_all_resources(id, listed);
        }
    }
    manager.clear();
    return 0;
}
