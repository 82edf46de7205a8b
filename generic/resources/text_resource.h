#pragma once
// Text resources: a ".txt" file read whole into one STRING ("Text"), or kept
// as an open input stream ("Text Stream").
#include "generic/core/string.h"
#include "generic/resources/resource.h"
#include "generic/streams/stream.h"

namespace vhapplication {

class TEXT_RESOURCE_IMP final : public RESOURCE_IMP {
public:
    using RESOURCE_IMP::RESOURCE_IMP;

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return !text.is_empty(); }
    void unload() override { text.clear(); }
    // The encoding follows a byte-order mark (UTF-16, UTF-8, else 8-bit).
    bool load(RESOURCE_ID name) override;

    vhcore::STRING text;
};

class TEXT_RESOURCE_TYPE_IMP final : public RESOURCE_TYPE {
public:
    static TEXT_RESOURCE_TYPE_IMP& get_instance();

    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override;
    bool handles_extension(vhcore::SYMBOL extension) const override;

private:
    TEXT_RESOURCE_TYPE_IMP() : RESOURCE_TYPE("Text") {}
};

// A resource that, loaded, holds an open input stream on its file.
class STREAM_RESOURCE_IMP final : public RESOURCE_IMP {
public:
    STREAM_RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache,
                        const RESOURCE_TYPE* type, vhcore::SYMBOL extension);

    const RESOURCE_TYPE* get_type() const override { return type_; }
    bool is_loaded() const override { return static_cast<bool>(stream); }
    void unload() override { stream.reset(); }
    bool load(RESOURCE_ID name) override;

    vhcore::INPUT_STREAM_REFERENCE stream;

private:
    const RESOURCE_TYPE* type_;
    vhcore::SYMBOL extension_;
};

// File types a stream resource type can be made over.
struct FILE_TYPE_TEXT {
    static constexpr const char* type_name = "Text Stream";
    static constexpr const char* extension = ".txt";
};

template <class FILE_TYPE>
class STREAM_RESOURCE_TYPE_TEMPLATE final : public RESOURCE_TYPE {
public:
    static STREAM_RESOURCE_TYPE_TEMPLATE& get_instance() {
        static STREAM_RESOURCE_TYPE_TEMPLATE instance;
        return instance;
    }

    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override {
        return RESOURCE_REFERENCE(new STREAM_RESOURCE_IMP(root, cache, this, extension_));
    }
    bool handles_extension(vhcore::SYMBOL extension) const override { return extension == extension_; }

private:
    STREAM_RESOURCE_TYPE_TEMPLATE()
        : RESOURCE_TYPE(FILE_TYPE::type_name), extension_(vhcore::SYMBOL::intern(FILE_TYPE::extension)) {}

    vhcore::SYMBOL extension_;
};

using TEXT_STREAM_RESOURCE_TYPE = STREAM_RESOURCE_TYPE_TEMPLATE<FILE_TYPE_TEXT>;

}  // namespace vhapplication
