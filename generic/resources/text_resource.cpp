#include "generic/resources/text_resource.h"

#include "generic/streams/text_encoding.h"
#include "generic/streams/text_reader.h"

namespace vhapplication {

namespace {

const vhcore::SYMBOL& text_extension() {
    static const vhcore::SYMBOL extension = vhcore::SYMBOL::intern(".txt");
    return extension;
}

}  // namespace

const RESOURCE_TYPE* TEXT_RESOURCE_IMP::get_type() const { return &TEXT_RESOURCE_TYPE_IMP::get_instance(); }

bool TEXT_RESOURCE_IMP::load(RESOURCE_ID name) {
    vhcore::INPUT_STREAM_REFERENCE stream = open_item_stream(name.get_name(), text_extension());
    if (!stream) return false;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_READER> reader;
    if (!vhcore::STRING_READER::create(reader, stream, vhcore::TEXT_ENCODING_DETECT) || !reader) return false;
    int32_t result = 0;
    vhcore::STRING read;
    reader->read_all(result, read);
    if (result != 0) return false;
    text = read;
    return true;
}

TEXT_RESOURCE_TYPE_IMP& TEXT_RESOURCE_TYPE_IMP::get_instance() {
    static TEXT_RESOURCE_TYPE_IMP instance;
    return instance;
}

RESOURCE_REFERENCE TEXT_RESOURCE_TYPE_IMP::create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                                           const RESOURCE_CACHE_REFERENCE& cache) {
    return RESOURCE_REFERENCE(new TEXT_RESOURCE_IMP(root, cache));
}

bool TEXT_RESOURCE_TYPE_IMP::handles_extension(vhcore::SYMBOL extension) const {
    return extension == text_extension();
}

STREAM_RESOURCE_IMP::STREAM_RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root,
                                         const RESOURCE_CACHE_REFERENCE& cache, const RESOURCE_TYPE* type,
                                         vhcore::SYMBOL extension)
    : RESOURCE_IMP(root, cache), type_(type), extension_(extension) {}

bool STREAM_RESOURCE_IMP::load(RESOURCE_ID name) {
    vhcore::INPUT_STREAM_REFERENCE opened = open_item_stream(name.get_name(), extension_);
    if (!opened) return false;
    stream = opened;
    return true;
}

}  // namespace vhapplication
