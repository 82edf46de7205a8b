// Resources: finding an already loaded resource by name among 10,000, and
// the start-up choice between scanning the roots (2,000 files) and reading
// the resource cache written after an earlier scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_type.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhapplication::RESOURCE_ID;
using vhapplication::RESOURCE_MANAGER;
using vhapplication::RESOURCE_REFERENCE;

// Reads its file whole on load.
class FILE_RESOURCE final : public vhapplication::RESOURCE_IMP {
public:
    FILE_RESOURCE(const vhcore::FILE_ITEM_REFERENCE& root, const vhapplication::RESOURCE_CACHE_REFERENCE& cache,
                  const vhapplication::RESOURCE_TYPE* type, vhcore::SYMBOL extension)
        : RESOURCE_IMP(root, cache), type_(type), extension_(extension) {}

    const vhapplication::RESOURCE_TYPE* get_type() const override { return type_; }
    bool is_loaded() const override { return loaded_; }
    void unload() override {
        content_.clear();
        loaded_ = false;
    }
    bool load(RESOURCE_ID name) override {
        vhcore::INPUT_STREAM_REFERENCE stream = open_item_stream(name.get_name(), extension_);
        if (!stream) return false;
        char buffer[256];
        for (int64_t got = 0; (got = stream->read(buffer, sizeof(buffer))) > 0;)
            content_.append(buffer, static_cast<size_t>(got));
        loaded_ = true;
        return true;
    }

private:
    const vhapplication::RESOURCE_TYPE* type_;
    vhcore::SYMBOL extension_;
    std::string content_;
    bool loaded_ = false;
};

class FILE_RESOURCE_TYPE final : public vhapplication::RESOURCE_TYPE {
public:
    FILE_RESOURCE_TYPE(const char* name, const char* extension)
        : RESOURCE_TYPE(name), extension_(vhcore::SYMBOL::intern(extension)) {}
    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const vhapplication::RESOURCE_CACHE_REFERENCE& cache) override {
        return RESOURCE_REFERENCE(new FILE_RESOURCE(root, cache, this, extension_));
    }
    bool handles_extension(vhcore::SYMBOL extension) const override { return extension == extension_; }

private:
    vhcore::SYMBOL extension_;
};

FILE_RESOURCE_TYPE& data_type() {
    static FILE_RESOURCE_TYPE type("Data", ".dat");
    return type;
}
FILE_RESOURCE_TYPE& markup_type() {
    static FILE_RESOURCE_TYPE type("Markup", ".xml");
    return type;
}

// A root "app/" of `count` files, 50 to a folder; with `markup` every fourth
// one is markup. Answers the names of the data files.
std::vector<std::string> write_root(const vhcore::testing::TEMP_TREE& tree, int count, bool markup) {
    std::vector<std::string> names;
    tree.make_folder("app");
    for (int i = 0; i < count; ++i) {
        const std::string folder = "app/f" + std::to_string(i / 50);
        if (i % 50 == 0) tree.make_folder(folder);
        const std::string stem = folder.substr(4) + "/item_" + std::to_string(i);
        if (markup && i % 4 == 3) {
            tree.write("app/" + stem + ".xml", "<record/>");
        } else {
            tree.write("app/" + stem + ".dat", "data " + std::to_string(i));
            names.push_back(stem);
        }
    }
    return names;
}

// File manager and resource manager over a temporary tree, with one root.
class RESOURCE_SETUP {
public:
    RESOURCE_SETUP(int file_count, bool markup) : user_folders(tree) {
        data_names = write_root(tree, file_count, markup);
        if (!vhcore::FILE_MANAGER::exists()) vhcore::FILE_MANAGER::create_instance();
        vhcore::FILE_MANAGER::get_instance_pointer()->initialise();
        manager = RESOURCE_MANAGER::create_instance();
        ready = manager->initialise(vhapplication::PARSER_FACTORY());
        manager->register_resource_type(&data_type());
        manager->register_resource_type(&markup_type());
        manager->add_resource_root(tree.item("app/").get(), vhcore::NULL_SYMBOL);
    }
    ~RESOURCE_SETUP() {
        manager->clear_and_forget_types();
        RESOURCE_MANAGER::destroy_instance();
        vhcore::FILE_MANAGER::shutdown_instance();
    }

    vhcore::testing::TEMP_TREE tree;
    vhcore::testing::TEMP_USER_FOLDERS user_folders;
    std::vector<std::string> data_names;
    RESOURCE_MANAGER* manager = nullptr;
    bool ready = false;
};

// Names in a shuffled order, so the look-ups do not walk the table in order.
std::vector<RESOURCE_ID> shuffled_ids(const std::vector<std::string>& names) {
    std::vector<RESOURCE_ID> ids;
    for (size_t i = 0; i < names.size(); ++i)
        ids.push_back(RESOURCE_ID::from_c_string(names[(i * 7919) % names.size()].c_str()));
    return ids;
}

void BM_GetLoadedResource(benchmark::State& state) {
    RESOURCE_SETUP setup(10000, false);
    if (!setup.ready || setup.manager->scan_roots() != 0) {
        state.SkipWithError("scan failed");
        return;
    }
    const std::vector<RESOURCE_ID> ids = shuffled_ids(setup.data_names);
    // Held here, so every resource stays loaded between look-ups.
    std::vector<RESOURCE_REFERENCE> held;
    for (RESOURCE_ID id : ids) {
        held.push_back(setup.manager->get_resource(id, &data_type()));
        if (!held.back()) {
            state.SkipWithError("a resource did not load");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        RESOURCE_REFERENCE found = setup.manager->get_resource(ids[i], &data_type());
        benchmark::DoNotOptimize(found.get());
        if (++i == ids.size()) i = 0;
    }
    state.counters["entries"] = static_cast<double>(setup.manager->get_resource_count());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLoadedResource);

constexpr int SCANNED_FILES = 2000;

void BM_ScanRoots(benchmark::State& state) {
    RESOURCE_SETUP setup(SCANNED_FILES, true);
    if (!setup.ready) {
        state.SkipWithError("no resource manager");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        setup.manager->clear();
        state.ResumeTiming();
        if (setup.manager->scan_roots() != 0) state.SkipWithError("scan failed");
    }
    state.counters["entries"] = static_cast<double>(setup.manager->get_resource_count());
    state.SetItemsProcessed(state.iterations() * SCANNED_FILES);
}
BENCHMARK(BM_ScanRoots)->Unit(benchmark::kMillisecond);

void BM_ReadResourceCache(benchmark::State& state) {
    RESOURCE_SETUP setup(SCANNED_FILES, true);
    if (!setup.ready || setup.manager->scan_roots() != 0) {
        state.SkipWithError("scan failed");
        return;
    }
    const size_t scanned = setup.manager->get_resource_count();
    vhcore::REFERENCE_COUNTER<vhcore::testing::BYTES_OUTPUT_STREAM> out(new vhcore::testing::BYTES_OUTPUT_STREAM());
    if (setup.manager->write_resource_cache(vhcore::OUTPUT_STREAM_REFERENCE(out.get())) != 0) {
        state.SkipWithError("the cache was not written");
        return;
    }
    for (auto _ : state) {
        // Read from memory, so only decoding and rebuilding the table count.
        state.PauseTiming();
        setup.manager->clear();
        vhcore::INPUT_STREAM_REFERENCE in(new vhcore::testing::BYTES_INPUT_STREAM(out->data));
        state.ResumeTiming();
        if (setup.manager->read_resource_cache(in) != 0)
            state.SkipWithError("the cache was not read");
    }
    if (setup.manager->get_resource_count() != scanned) state.SkipWithError("the cache gave other entries");
    state.counters["entries"] = static_cast<double>(scanned);
    state.counters["cache_bytes"] = static_cast<double>(out->data.size());
    state.SetItemsProcessed(state.iterations() * SCANNED_FILES);
}
BENCHMARK(BM_ReadResourceCache)->Unit(benchmark::kMillisecond);

}  // namespace
