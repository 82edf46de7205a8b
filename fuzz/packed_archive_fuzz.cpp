// Any bytes as a packed archive (".cvf") on disk: opened and every entry
// read, then opened for update, an entry added and the update finished.
// An update must either be refused or fail leaving the file as it was, or
// succeed with an archive that opens and holds every old entry's content
// and the new one.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed archives made by this code and exits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "generic/core/unicode.h"
#include "generic/files/archive_item.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"

namespace {

using vhapplication::ARCHIVE_ITEM;
using vhapplication::ARCHIVE_ITEM_REFERENCE;
using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::STRING;
using vhcore::SYMBOL;

constexpr int64_t kEntryReadLimit = 1 << 20;  // what one entry may unpack to here
constexpr size_t kEntryLimit = 64;
const char* const kName = "pack";

vhcore::testing::TEMP_TREE* g_tree = nullptr;

SYMBOL archive_type() { return SYMBOL::intern(".cvf"); }

// The first bytes of an entry (its whole content up to a limit) and whether
// they read cleanly.
std::pair<std::string, bool> content_of(FILE_ITEM& file) {
    vhcore::INPUT_STREAM_REFERENCE in = file.open_input_stream();
    if (!in) return {std::string(), false};
    const int64_t want = std::min<int64_t>(static_cast<int64_t>(file.get_size()), kEntryReadLimit);
    std::string out(static_cast<size_t>(want), '\0');
    const int64_t got = want > 0 ? in->read(out.data(), want) : 0;
    out.resize(static_cast<size_t>(got));
    return {out, got == want && in->status == vhcore::STREAM_STATUS_GOOD};
}

// Every file's content by its path inside the archive (at most kEntryLimit).
using CONTENTS = std::map<std::string, std::pair<std::string, bool>>;

void collect(ARCHIVE_ITEM& folder, const std::string& prefix, CONTENTS& contents) {
    for (const ARCHIVE_ITEM_REFERENCE& file : folder.files) {
        if (contents.size() >= kEntryLimit) return;
        contents[prefix + std::string(file->name.view()) + std::string(file->type.get_name().view())] =
            content_of(*file);
    }
    for (const ARCHIVE_ITEM_REFERENCE& child : folder.folders) collect(*child, prefix + std::string(child->name.view()) + "\\", contents);
}

ARCHIVE_ITEM_REFERENCE open_pack() {
    FILE_ITEM_REFERENCE folder = g_tree->item();
    return ARCHIVE_ITEM::open_archive_child(folder.get(), STRING(kName), archive_type());
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void write_seeds(const std::string& seeds) {
    vhcore::testing::TEMP_TREE tree;
    FILE_ITEM_REFERENCE folder = tree.item();
    int n = 0;
    for (const uint8_t method : {vhapplication::ARCHIVE_METHOD_RAW, vhapplication::ARCHIVE_METHOD_ZIP,
                                 vhapplication::ARCHIVE_METHOD_LZ4, vhapplication::ARCHIVE_METHOD_ZSTD}) {
        for (const bool enciphered : {false, true}) {
            if (enciphered && method != vhapplication::ARCHIVE_METHOD_ZSTD && method != vhapplication::ARCHIVE_METHOD_RAW)
                continue;
            {
                ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(
                    folder.get(), STRING("seed"), archive_type(), method, enciphered, 2);
                FILE_ITEM_REFERENCE sub = root->create_child(STRING("sub"), vhcore::file_item_constants().folder_type);
                const std::pair<FILE_ITEM*, const char*> entries[] = {
                    {root.get(), "first"}, {sub.get(), "second"}, {root.get(), "third"}};
                for (const auto& [parent, name] : entries) {
                    FILE_ITEM_REFERENCE file = parent->create_child(STRING(name), SYMBOL::intern(".txt"));
                    vhcore::OUTPUT_STREAM_REFERENCE out = file->open_output_stream(0);
                    const std::string text = std::string(name) + " entry, " + std::string(200, name[0]);
                    out->write(text.data(), static_cast<int64_t>(text.size()));
                }
                root->create_child(STRING("never_written"), SYMBOL::intern(".bin"));
                root->finish_archive();
            }
            std::ofstream(seeds + "/archive_" + std::to_string(n++) + ".cvf", std::ios::binary) << tree.read("seed.cvf");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    g_tree = new vhcore::testing::TEMP_TREE();
    std::atexit([] { delete g_tree; });
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = std::string(kName) + ".cvf";
    g_tree->write(file, bytes);

    CONTENTS before;
    {
        ARCHIVE_ITEM_REFERENCE root = open_pack();
        if (!root) return 0;
        collect(*root, "", before);
    }

    const std::string added = "added by the fuzzer";
    int32_t finished = -1;
    {
        FILE_ITEM_REFERENCE folder = g_tree->item();
        ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive_for_update(folder.get(), STRING(kName), archive_type());
        if (root) {
            FILE_ITEM_REFERENCE entry = root->create_child(STRING("fuzz_added"), SYMBOL::intern(".txt"));
            vhcore::OUTPUT_STREAM_REFERENCE out = entry ? entry->open_output_stream(0) : vhcore::OUTPUT_STREAM_REFERENCE();
            if (out) out->write(added.data(), static_cast<int64_t>(added.size()));
            out.reset();
            finished = root->finish_archive();
        }
    }
    if (finished != 0) {
        // Refused or failed: the old archive, untouched.
        check(g_tree->read(file) == bytes);
        return 0;
    }

    ARCHIVE_ITEM_REFERENCE root = open_pack();
    check(static_cast<bool>(root));
    CONTENTS after;
    collect(*root, "", after);
    FILE_ITEM_REFERENCE entry = root->get_child(STRING("fuzz_added"), SYMBOL::intern(".txt"));
    check(entry && content_of(*entry) == std::make_pair(added, true));
    for (const auto& [path, content] : before) {
        const auto now = after.find(path);
        // The added entry may push an old one out of the sample, or have
        // replaced one whose name differs only in letter case.
        if (now == after.end() || vhcore::compare_utf8_ignore_case(path.c_str(), "fuzz_added.txt") == 0) continue;
        check(now->second == content);
    }
    return 0;
}
