#include "generic/translation/translation_usage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/language_text_file.h"

namespace vhtranslation {

namespace {
const vhcore::SYMBOL g_preload_extension = vhcore::SYMBOL::intern(".ltp");
const vhcore::STRING g_preload_name("preload");
const vhcore::STRING g_pound_sign("\xC2\xA3");

// The log lines name the unit that writes the ranking.
constexpr const char* USAGE_LOG_UNIT = "language_cache_creator";
}  // namespace

vhcore::LOG_CHANNEL_DEFINITION translation_usage_log_channel("translation usage", vhcore::LOG_ENABLED,
                                                             vhcore::LOG_LEVEL_ALL, &vhcore::root_log_channel);

const vhcore::SYMBOL& preload_extension_symbol() { return g_preload_extension; }
const vhcore::STRING& preload_file_name() { return g_preload_name; }
const vhcore::STRING& pound_sign_text() { return g_pound_sign; }

const LANGUAGE_STREAM_TYPE& ltf_stream_type() {
    static const LANGUAGE_STREAM_TYPE type("LTF Stream", ltf_extension_symbol());
    return type;
}

const LANGUAGE_STREAM_TYPE& ltc_stream_type() {
    static const LANGUAGE_STREAM_TYPE type("LTC Stream", ltc_extension_symbol());
    return type;
}

void write_usage_data(vhcore::FILE_ITEM* folder, const std::map<uint32_t, uint32_t>& usage) {
    // The map is in ascending id order; a stable sort keeps it among equal counts.
    std::vector<std::pair<uint32_t, uint32_t>> ranking(usage.begin(), usage.end());
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    // Ranks of the records that reached the file; the log tells only those as preloaded.
    std::map<uint32_t, uint32_t> written_rank;
    vhcore::FILE_ITEM_REFERENCE item = folder ? folder->create_child(g_preload_name, g_preload_extension)
                                              : vhcore::FILE_ITEM_REFERENCE();
    vhcore::OUTPUT_STREAM_REFERENCE out;
    if (item) {
        vhcore::DATA_FILE_HEADER record;
        vhcore::default_data_file_header(record);
        out = vhcore::open_data_file_output_stream(record, item.get(), PRELOAD_VERSION, 0);
    }
    if (out) {
        vhcore::write_uint32(*out, static_cast<uint32_t>(ranking.size()));
        for (uint32_t rank = 0; rank < ranking.size() && out->is_good(); ++rank) {
            vhcore::write_uint32(*out, ranking[rank].first);
            vhcore::write_uint32(*out, rank);
            if (out->is_good()) written_rank[ranking[rank].first] = rank;
        }
        // Buffered records that a failed flush lost were not written either.
        if (out->flush() != vhcore::STREAM_STATUS_GOOD) written_rank.clear();
        out = vhcore::OUTPUT_STREAM_REFERENCE();
    }

    constexpr int32_t level = vhcore::LOG_LEVEL_NORMAL;
    if (!vhcore::is_log_channel_enabled(&translation_usage_log_channel, level)) return;
    vhcore::log_submit_pieces(&translation_usage_log_channel, USAGE_LOG_UNIT, __LINE__, "write_usage_data", level,
                              static_cast<uint32_t>(ranking.size()),
                              " translations have been used at least once.");
    for (uint32_t rank = 0; rank < ranking.size(); ++rank) {
        const uint32_t id = ranking[rank].first;
        const auto written = written_rank.find(id);
        const bool preload =
            id != 0xFFFFFFFFu && written != written_rank.end() && written->second < PRELOAD_RANK_LIMIT;
        vhcore::log_submit_pieces(&translation_usage_log_channel, USAGE_LOG_UNIT, __LINE__, "write_usage_data",
                                  level, "Translation ID ", id, " has been used ", ranking[rank].second,
                                  " times, placing it at rank ", rank, ". Preload: ", preload);
    }
}

std::map<uint32_t, uint32_t> read_preload_ranks(const vhcore::FILE_ITEM* folder) {
    std::map<uint32_t, uint32_t> ranks;
    if (!folder) return ranks;
    vhcore::DATA_FILE_HEADER record;
    vhcore::default_data_file_header(record);
    // Any type code; only the version must match.
    vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(record, folder, g_preload_name, g_preload_extension, PRELOAD_VERSION);
    if (!stream) return ranks;
    uint32_t count = 0;
    if (vhcore::read_uint32(*stream, count) != vhcore::STREAM_STATUS_GOOD) return ranks;
    // The count is not trusted: a short file keeps the records it holds.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, rank = 0;
        vhcore::read_uint32(*stream, id);
        vhcore::read_uint32(*stream, rank);
        if (!stream->is_good()) break;
        ranks[id] = rank;
    }
    return ranks;
}

bool LTF_STREAM_RESOURCE_IMP::load(const vhcore::STRING& path) {
    unload();
    if (!item_) return false;
    vhcore::FILE_ITEM_REFERENCE file;
    if (path.is_empty()) {
        file = item_;
    } else {
        // A relative path is resolved from the resource's folder, in its file type.
        const vhcore::FILE_ITEM_REFERENCE folder = item_->is_folder() ? item_ : item_->get_parent();
        if (folder) file = folder->get_item_at_path(path);
        if (file && file->get_extension() != type_->get_extension()) file.reset();
    }
    if (!file || !file->is_file()) return false;
    stream_ = file->open_input_stream();
    if (stream_) file_ = file;
    return is_loaded();
}

void LTF_STREAM_RESOURCE_IMP::unload() {
    stream_.reset();
    file_.reset();
}

}  // namespace vhtranslation
