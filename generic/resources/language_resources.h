#pragma once
// Language files as resources: "LTF Stream" (".ltf" text files) and
// "LTC Stream" (".ltc" caches), and the translation start-up's view of the
// resource manager: the "languages" listing, the text and cache files of a
// language, rescanning, and the resource language.
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_type.h"
#include "generic/resources/text_resource.h"
#include "generic/translation/language_startup.h"
#include "generic/translation/translation_usage.h"

namespace vhtranslation {

// File type of the language caches.
struct FILE_TYPE_TRANSLATION_BINARY {
    static constexpr const char* type_name = "LTC Stream";
    static constexpr const char* extension = ".ltc";
};

using LTC_STREAM_RESOURCE_TYPE = vhapplication::STREAM_RESOURCE_TYPE_TEMPLATE<FILE_TYPE_TRANSLATION_BINARY>;

// "LTF Stream": language text files, loaded as an open stream that keeps
// the opened file (its size, name and folder are asked for).
class LTF_STREAM_RESOURCE_TYPE final : public vhapplication::RESOURCE_TYPE {
public:
    static LTF_STREAM_RESOURCE_TYPE& get_instance();

    vhapplication::RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                                      const vhapplication::RESOURCE_CACHE_REFERENCE& cache) override;
    bool handles_extension(vhcore::SYMBOL extension) const override;

private:
    LTF_STREAM_RESOURCE_TYPE();

    vhcore::SYMBOL extension_;
};

}  // namespace vhtranslation

namespace vhapplication {

// A language text file resource; loaded, it holds the file's stream.
class LTF_RESOURCE_IMP final : public RESOURCE_IMP {
public:
    using RESOURCE_IMP::RESOURCE_IMP;

    const RESOURCE_TYPE* get_type() const override { return &vhtranslation::LTF_STREAM_RESOURCE_TYPE::get_instance(); }
    bool is_loaded() const override { return stream_resource_ && stream_resource_->is_loaded(); }
    void unload() override { stream_resource_.reset(); }
    bool load(RESOURCE_ID name) override;

    // None while unloaded.
    const vhtranslation::LTF_STREAM_RESOURCE_REFERENCE& get_stream_resource() const { return stream_resource_; }

private:
    vhtranslation::LTF_STREAM_RESOURCE_REFERENCE stream_resource_;
};

// The language resources over the resource manager. Every operation does
// nothing (or finds nothing) while there is no resource manager.
class MANAGER_LANGUAGE_RESOURCES final : public vhtranslation::LANGUAGE_RESOURCES {
public:
    // Registers "LTF Stream" then "LTC Stream", each once.
    void register_resource_types() override;
    // The resource list "languages", with its sub-lists.
    void list_language_resources(std::vector<vhcore::STRING>& names) override;
    vhcore::FILE_ITEM_REFERENCE find_text_file(const vhcore::STRING& resource_name) override;
    vhcore::FILE_ITEM_REFERENCE find_cache_file(const vhcore::STRING& resource_name) override;
    // Rescans the resource folder "languages".
    void rescan() override;
    // The resource manager's mapping filter follows the language.
    void set_resource_language(const vhcore::STRING& language) override;
};

// Makes the translation start-up find its language files through the
// resource manager.
void install_language_resources_over_manager();

}  // namespace vhapplication
