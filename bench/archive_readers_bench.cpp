// Packed archives against the raw work underneath, in the same run: looking
// up every entry of a folder of 500 / 2,000 / 8,000 entries against a hash
// map of the same names, and extracting every zstd entry (4 KB / 64 KB /
// 1 MB each) against reading the stored bytes and decompressing them with
// one reused zstd context.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/paired.h"
#include "generic/core/unicode.h"
#include "generic/files/archive_item.h"
#include "generic/files/tests/archive_test_support.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhapplication::ARCHIVE_ITEM;
using vhapplication::ARCHIVE_ITEM_REFERENCE;
using vhcore::STRING;
using vhcore::SYMBOL;

std::string entry_name(int64_t i) {
    char text[32];
    std::snprintf(text, sizeof(text), "Entry_%06lld", static_cast<long long>(i));
    return text;
}

// An archive file of `count` zstd entries of `size` bytes in its root folder.
class ARCHIVE_FILE {
public:
    ARCHIVE_FILE(int64_t count, int64_t size) {
        vhcore::init_text_services();
        const vhcore::FILE_ITEM_REFERENCE folder = tree_.item();
        {
            ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(
                folder.get(), STRING("pack"), SYMBOL::intern(".cvf"), vhapplication::ARCHIVE_METHOD_ZSTD, false, 2);
            for (int64_t i = 0; root && i < count; ++i) {
                const std::string content = vhapplication::testing::sample_text(static_cast<size_t>(size), static_cast<uint32_t>(i + 1));
                if (!vhapplication::testing::write_entry(*root, entry_name(i).c_str(), ".dat", content)) return;
            }
            if (!root || root->finish_archive() != 0) return;
        }
        root = ARCHIVE_ITEM::open_archive_child(folder.get(), STRING("pack"), SYMBOL::intern(".cvf"));
        descriptor_ = ::open(tree_.posix("pack.cvf").c_str(), O_RDONLY);
    }
    ~ARCHIVE_FILE() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    bool ok() const { return root && descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    ARCHIVE_ITEM_REFERENCE root;

private:
    vhcore::testing::TEMP_TREE tree_;
    int descriptor_ = -1;
};

void BM_ArchiveChildLookUp(benchmark::State& state) {
    const int64_t count = state.range(0);
    ARCHIVE_FILE archive(count, 16);
    if (!archive.ok() || static_cast<int64_t>(archive.root->files.size()) != count) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    const SYMBOL type = SYMBOL::intern(".dat");
    std::vector<STRING> names;
    std::vector<std::string> folded;
    std::unordered_map<std::string, ARCHIVE_ITEM*> map;
    for (int64_t i = 0; i < count; ++i) {
        std::string name = entry_name(i);
        names.emplace_back(name.c_str());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        folded.push_back(name + ".dat");
    }
    for (const auto& file : archive.root->files) {
        std::string key(file->name.view());
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        map[key + ".dat"] = file.get();
    }
    for (const STRING& name : names) {
        if (!archive.root->get_child(name, type)) {
            state.SkipWithError("an entry was not found");
            return;
        }
    }
    corvane_bench::run_paired(
        state,
        [&] {
            for (const std::string& key : folded) benchmark::DoNotOptimize(map.find(key));
        },
        [&] {
            for (const STRING& name : names) benchmark::DoNotOptimize(archive.root->get_child(name, type));
        });
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ArchiveChildLookUp)->Arg(500)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare library's work for one entry: its stored bytes read from the
// file, then each block's frame decompressed with one reused context.
bool raw_extract(int descriptor, const ARCHIVE_ITEM& item, ZSTD_DCtx* context, std::vector<uint8_t>& stored,
                 std::vector<uint8_t>& content) {
    stored.resize(static_cast<size_t>(item.stored_size));
    if (::pread(descriptor, stored.data(), stored.size(), item.offset) != static_cast<ssize_t>(stored.size())) {
        return false;
    }
    content.resize(static_cast<size_t>(item.content_size));
    size_t in = 0;
    size_t out = 0;
    while (in + 4 <= stored.size()) {
        uint32_t frame = 0;
        std::memcpy(&frame, stored.data() + in, 4);
        in += 4;
        const size_t made = ZSTD_decompressDCtx(context, content.data() + out, content.size() - out, stored.data() + in, frame);
        if (ZSTD_isError(made)) return false;
        in += frame;
        out += made;
    }
    return out == content.size();
}

bool archive_extract(ARCHIVE_ITEM& item, std::vector<uint8_t>& content) {
    content.resize(static_cast<size_t>(item.content_size));
    vhcore::INPUT_STREAM_REFERENCE in = item.open_input_stream();
    return in && in->read(content.data(), item.content_size) == item.content_size;
}

// Entry sizes in kilobytes; about 16 MB of content each time.
void BM_ArchiveExtractZstd(benchmark::State& state) {
    const int64_t size = state.range(0) * 1024;
    const int64_t count = std::max<int64_t>(16, (int64_t{16} << 20) / size);
    ARCHIVE_FILE archive(count, size);
    if (!archive.ok()) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    std::vector<uint8_t> stored;
    std::vector<uint8_t> raw_content;
    std::vector<uint8_t> content;
    for (const auto& file : archive.root->files) {
        if (!raw_extract(archive.descriptor(), *file, context.get(), stored, raw_content) ||
            !archive_extract(*file, content) || content != raw_content) {
            state.SkipWithError("an entry did not extract");
            return;
        }
    }
    corvane_bench::run_paired(
        state,
        [&] {
            for (const auto& file : archive.root->files) raw_extract(archive.descriptor(), *file, context.get(), stored, raw_content);
        },
        [&] {
            for (const auto& file : archive.root->files) archive_extract(*file, content);
        });
    state.SetBytesProcessed(state.iterations() * count * size);
}
BENCHMARK(BM_ArchiveExtractZstd)->Arg(4)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
