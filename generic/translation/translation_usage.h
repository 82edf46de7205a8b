#pragma once
// Usage ranking of translated texts: the preload file ("preload.ltp") lists
// the fetched translation ids, most used first, so that the next language
// cache marks the top ranks to be read up front.
//
// Also the two kinds of stream resource through which language files are
// opened ("LTF Stream" for ".ltf" text files, "LTC Stream" for ".ltc"
// caches). The resource manager lives above this module: it wraps these in
// its own resource types, and finds the files through the LANGUAGE_RESOURCES
// hook of the language start-up.
#include <cstdint>
#include <map>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/logging/log_manager.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"

namespace vhtranslation {

constexpr uint16_t PRELOAD_VERSION = 4;
// Ranks below this are preloaded (ranks 0 to 1000).
constexpr uint32_t PRELOAD_RANK_LIMIT = 1001;

const vhcore::SYMBOL& preload_extension_symbol();  // ".ltp"
const vhcore::STRING& preload_file_name();         // "preload"
const vhcore::STRING& pound_sign_text();           // "£", for the money formatters
extern vhcore::LOG_CHANNEL_DEFINITION translation_usage_log_channel;

// Writes the ranking of `usage` (id -> fetch count) into "preload.ltp" in the
// folder and logs one line per used text. A null folder writes nothing but
// still logs (every text then not preloaded).
void write_usage_data(vhcore::FILE_ITEM* folder, const std::map<uint32_t, uint32_t>& usage);

// The ranks of "preload.ltp" in the folder, id -> rank (empty when missing or
// not of version 4). A short file keeps the records it holds.
std::map<uint32_t, uint32_t> read_preload_ranks(const vhcore::FILE_ITEM* folder);

// A kind of language stream resource: its name and the one extension it handles.
class LANGUAGE_STREAM_TYPE {
public:
    LANGUAGE_STREAM_TYPE(const char* name, const vhcore::SYMBOL& extension) : name_(name), extension_(extension) {}
    const vhcore::STRING& get_name() const { return name_; }
    const vhcore::SYMBOL& get_extension() const { return extension_; }
    bool handles_extension(const vhcore::SYMBOL& extension) const { return extension == extension_; }

private:
    vhcore::STRING name_;
    vhcore::SYMBOL extension_;
};

const LANGUAGE_STREAM_TYPE& ltf_stream_type();  // "LTF Stream", ".ltf"
const LANGUAGE_STREAM_TYPE& ltc_stream_type();  // "LTC Stream", ".ltc"

// A language file held as an open read stream. Loading keeps the opened
// item too, so that its size, name and folder can be asked.
class LTF_STREAM_RESOURCE_IMP : public vhcore::REFERENCE_COUNTED<LTF_STREAM_RESOURCE_IMP> {
public:
    // `item` is the resource's own file; nothing is opened yet.
    LTF_STREAM_RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& item, const LANGUAGE_STREAM_TYPE& type)
        : item_(item), type_(&type) {}
    ~LTF_STREAM_RESOURCE_IMP() override = default;

    // Unloads, then opens the item at `path` relative to the resource's file
    // (an empty path: that file itself). True when a stream is held.
    bool load(const vhcore::STRING& path = vhcore::STRING());
    void unload();
    bool is_loaded() const { return static_cast<bool>(stream_); }

    const LANGUAGE_STREAM_TYPE& get_type() const { return *type_; }
    const vhcore::FILE_ITEM_REFERENCE& get_item() const { return item_; }
    // The opened file and its stream; none while unloaded.
    const vhcore::FILE_ITEM_REFERENCE& get_file() const { return file_; }
    const vhcore::INPUT_STREAM_REFERENCE& get_stream() const { return stream_; }
    // Size in bytes of the opened file; 0 while unloaded.
    uint64_t get_size() const { return file_ ? file_->get_size() : 0; }

private:
    vhcore::FILE_ITEM_REFERENCE item_;
    const LANGUAGE_STREAM_TYPE* type_;
    vhcore::FILE_ITEM_REFERENCE file_;
    vhcore::INPUT_STREAM_REFERENCE stream_;
};
using LTF_STREAM_RESOURCE_REFERENCE = vhcore::REFERENCE_COUNTER<LTF_STREAM_RESOURCE_IMP>;

}  // namespace vhtranslation
