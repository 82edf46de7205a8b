#pragma once
// Shared by the resource tests: in-memory byte streams, a counting resource
// with no file, and a resource manager over a temporary tree of roots with
// small resource types whose resources read their file whole and count
// loads and unloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_type.h"
#include "generic/streams/stream_values.h"
#include "generic/streams/tests/test_streams.h"

namespace vhapplication::testing {

inline RESOURCE_ID id(const char* name) { return RESOURCE_ID::from_c_string(name); }

// In-memory byte streams: what is written collects in `bytes()`; a short
// read sets 'sned'.
struct BYTES_OUTPUT {
    vhcore::REFERENCE_COUNTER<vhcore::testing::BYTES_OUTPUT_STREAM> stream{new vhcore::testing::BYTES_OUTPUT_STREAM()};
    const std::vector<uint8_t>& bytes() const { return stream->data; }
};
using BYTES_INPUT = vhcore::testing::BYTES_INPUT_STREAM;

class COUNTING_TYPE;

// A resource without a file: loads succeed when asked to, and loads,
// unloads and destruction are counted.
class COUNTING_RESOURCE final : public RESOURCE_IMP {
public:
    COUNTING_RESOURCE(COUNTING_TYPE* type, const RESOURCE_CACHE_REFERENCE& cache, int* destroyed)
        : RESOURCE_IMP(vhcore::FILE_ITEM_REFERENCE(), cache), type_(type), destroyed_(destroyed) {}
    ~COUNTING_RESOURCE() override {
        if (destroyed_) ++*destroyed_;
    }

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return loaded_; }
    void unload() override {
        loaded_ = false;
        ++unloads;
    }
    bool load(RESOURCE_ID name) override {
        last_name = name;
        if (!load_succeeds) return false;
        loaded_ = true;
        ++loads;
        return true;
    }

    RESOURCE_ID last_name;
    bool load_succeeds = true;
    int loads = 0;
    int unloads = 0;

private:
    COUNTING_TYPE* type_;
    int* destroyed_;
    bool loaded_ = false;
};

class COUNTING_TYPE final : public RESOURCE_TYPE {
public:
    COUNTING_TYPE() : RESOURCE_TYPE("Counting") {}
    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE&,
                                       const RESOURCE_CACHE_REFERENCE& cache) override {
        return RESOURCE_REFERENCE(new COUNTING_RESOURCE(this, cache, nullptr));
    }
    bool handles_extension(vhcore::SYMBOL) const override { return false; }
};

inline const RESOURCE_TYPE* COUNTING_RESOURCE::get_type() const { return type_; }

class TEST_RESOURCE_TYPE;

class TEST_RESOURCE final : public RESOURCE_IMP {
public:
    TEST_RESOURCE(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache,
                  TEST_RESOURCE_TYPE* type)
        : RESOURCE_IMP(root, cache), type_(type) {}

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return loaded_.load(); }
    void unload() override;
    bool load(RESOURCE_ID name) override;
    // A marker byte stands for the resource's own cached data.
    int32_t write_cache(vhcore::OUTPUT_STREAM* stream) const override {
        if (!stream) return 1;
        return vhcore::write_uint8(*stream, 0x5A);
    }
    int32_t read_cache(vhcore::INPUT_STREAM* stream) override {
        if (!stream) return 1;
        uint8_t marker = 0;
        if (vhcore::read_uint8(*stream, marker) != 0) return stream->status;
        return marker == 0x5A ? 0 : 1;
    }

    // Read only while a reference is held.
    const std::string& content() const { return content_; }

private:
    TEST_RESOURCE_TYPE* type_;
    std::atomic<int32_t> busy_{0};  // loads and unloads running now
    std::atomic<bool> loaded_{false};
    std::string content_;
};

class TEST_RESOURCE_TYPE final : public RESOURCE_TYPE {
public:
    TEST_RESOURCE_TYPE(const char* type_name, const char* extension, uint8_t placement = SKIN_PLACEMENT_ANY_ROOT)
        : RESOURCE_TYPE(type_name), extension_(vhcore::SYMBOL::intern(extension)), placement_(placement) {}

    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override {
        return RESOURCE_REFERENCE(new TEST_RESOURCE(root, cache, this));
    }
    // Extensions in any letter case, as file systems that keep case give them.
    bool handles_extension(vhcore::SYMBOL extension) const override {
        std::string text(extension.get_name().view());
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return text == extension_.get_name().view();
    }
    uint8_t get_skin_placement() const override { return placement_; }

    vhcore::SYMBOL extension() const { return extension_; }

    std::atomic<int32_t> loads{0};
    std::atomic<int32_t> unloads{0};
    // Loads or unloads of one resource that ran at the same time.
    std::atomic<int32_t> overlapping{0};

private:
    vhcore::SYMBOL extension_;
    uint8_t placement_;
};

inline const RESOURCE_TYPE* TEST_RESOURCE::get_type() const { return type_; }

inline void TEST_RESOURCE::unload() {
    if (busy_.fetch_add(1) > 0) ++type_->overlapping;
    content_.clear();
    --busy_;
    loaded_.store(false);
    ++type_->unloads;
}

inline bool TEST_RESOURCE::load(RESOURCE_ID name) {
    if (busy_.fetch_add(1) > 0) ++type_->overlapping;
    struct LEAVE {
        std::atomic<int32_t>& count;
        ~LEAVE() { --count; }
    } leave{busy_};
    vhcore::INPUT_STREAM_REFERENCE stream = open_item_stream(name.get_name(), type_->extension());
    if (!stream) return false;
    std::string text;
    char buffer[256];
    for (;;) {
        const int64_t got = stream->read(buffer, sizeof(buffer));
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
        if (got < static_cast<int64_t>(sizeof(buffer))) break;
    }
    content_ = std::move(text);
    loaded_.store(true);
    ++type_->loads;
    return true;
}

// The types the tests register: ".dat" data, ".png" pictures, ".svg"
// vector graphics, ".png" textures that never come from skin roots, ".xml"
// markup.
struct TEST_TYPES {
    TEST_RESOURCE_TYPE data{"Data", ".dat"};
    TEST_RESOURCE_TYPE picture{"Picture", ".png"};
    TEST_RESOURCE_TYPE vector{"Vector", ".svg"};
    TEST_RESOURCE_TYPE texture{"Texture", ".png", SKIN_PLACEMENT_NOT_SKIN_ROOTS};
    TEST_RESOURCE_TYPE markup{"Markup", ".xml"};
};

inline std::string content_of(const RESOURCE_REFERENCE& resource) {
    return resource ? static_cast<const TEST_RESOURCE*>(resource.get())->content() : std::string("<none>");
}

class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        user_folders = std::make_unique<vhcore::testing::TEMP_USER_FOLDERS>(tree);
        files = vhcore::FILE_MANAGER::exists() ? vhcore::FILE_MANAGER::get_instance_pointer()
                                               : vhcore::FILE_MANAGER::create_instance();
        files->initialise();
        manager = RESOURCE_MANAGER::create_instance();
        ASSERT_TRUE(manager->initialise(PARSER_FACTORY()));
        types = std::make_unique<TEST_TYPES>();
        for (TEST_RESOURCE_TYPE* type : {&types->data, &types->picture, &types->vector, &types->texture,
                                         &types->markup}) {
            manager->register_resource_type(type);
        }
    }
    void TearDown() override {
        if (RESOURCE_MANAGER::exists()) {
            RESOURCE_MANAGER::get_instance_pointer()->clear_and_forget_types();
            RESOURCE_MANAGER::destroy_instance();
        }
        for (vhcore::SYMBOL special : specials) files->set_special_item(special, vhcore::FILE_ITEM_REFERENCE());
        files->shutdown_instance();
    }

    // Writes a file below the tree, making its folders.
    void write(const std::string& relative, const std::string& content) {
        make_folders(relative.substr(0, relative.rfind('/') + 1));
        tree.write(relative, content);
    }
    void make_folders(const std::string& relative) {
        for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
            tree.make_folder(relative.substr(0, slash));
        }
    }
    // A root folder ("a/") added in search order.
    void add_root(const std::string& folder, vhcore::SYMBOL base = vhcore::NULL_SYMBOL) {
        make_folders(folder);
        manager->add_resource_root(tree.item(folder).get(), base);
    }
    void set_special(const char* name, const std::string& folder) {
        make_folders(folder);
        const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern(name);
        files->set_special_item(symbol, tree.item(folder));
        specials.push_back(symbol);
    }
    RESOURCE_REFERENCE get(const char* name, const RESOURCE_TYPE& type) {
        return manager->get_resource(id(name), &type);
    }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::TEMP_USER_FOLDERS> user_folders;
    vhcore::FILE_MANAGER* files = nullptr;
    RESOURCE_MANAGER* manager = nullptr;
    std::unique_ptr<TEST_TYPES> types;
    std::vector<vhcore::SYMBOL> specials;
};

}  // namespace vhapplication::testing
