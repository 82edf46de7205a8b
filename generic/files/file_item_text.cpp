#include "generic/files/file_item.h"
#include "generic/streams/text_reader.h"

namespace vhcore {

int32_t FILE_ITEM::read_child_text(const STRING& name, SYMBOL type, STRING& out, int32_t encoding) const {
    out.clear();
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    if (!child) return 1;
    const INPUT_STREAM_REFERENCE stream = child->open_input_stream();
    STRING_READER_REFERENCE reader;
    if (!stream || !STRING_READER::create(reader, stream, encoding)) return 1;
    int32_t result = 0;
    reader->read_all(result, out);
    return result;
}

}  // namespace vhcore
