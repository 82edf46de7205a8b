#include "generic/files/object_storage.h"

#include <algorithm>

#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/streams/segment_stream.h"

namespace db {

using vhcore::INPUT_STREAM;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STREAM_STATUS_GOOD;

namespace {

constexpr uint8_t ZLIB_DEFAULT_QUALITY = 2;  // quality 2 is zlib's default level

}  // namespace

bool copy_stream_bytes(INPUT_STREAM& from, OUTPUT_STREAM& to, int64_t count) {
    if (count < 1) return true;
    std::unique_ptr<uint8_t[]> block(new uint8_t[static_cast<size_t>(std::min(count, OBJECT_STORAGE_COPY_BLOCK))]);
    while (count > 0) {
        const int64_t step = std::min(count, OBJECT_STORAGE_COPY_BLOCK);
        if (from.read(block.get(), step) != step || !from.is_good()) return false;
        if (to.write(block.get(), step) != step || !to.is_good()) return false;
        count -= step;
    }
    return true;
}

bool OBJECT_STORAGE_ENTRY_BASE::save(OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, offset);
    return vhcore::write_int32(stream, length) == STREAM_STATUS_GOOD;
}

bool OBJECT_STORAGE_ENTRY_BASE::load(INPUT_STREAM& stream) {
    vhcore::read_int32(stream, offset);
    return vhcore::read_int32(stream, length) == STREAM_STATUS_GOOD;
}

OBJECT_STORAGE_BASE::OBJECT_STORAGE_BASE(INPUT_STREAM_REFERENCE input, OUTPUT_STREAM_REFERENCE output,
                                         int32_t size_limit, bool compress)
    : limit(size_limit),
      compression(compress ? COMPRESSION_ZSTD : COMPRESSION_NONE),
      input_stream(std::move(input)),
      output_stream(std::move(output)) {}

void OBJECT_STORAGE_BASE::clear() {
    write_offset = 0;
    high_water_mark = 0;
    if (compression != COMPRESSION_NONE) compression = COMPRESSION_ZSTD;
}

OUTPUT_STREAM_REFERENCE OBJECT_STORAGE_BASE::open_for_write(int32_t offset) {
    if (!output_stream || output_stream->seek(offset) != STREAM_STATUS_GOOD) return {};
    OUTPUT_STREAM_REFERENCE stream = output_stream;
    if (compression == COMPRESSION_ZSTD) {
        stream = vhcompression::make_zstd_compression_stream(output_stream);
    } else if (compression == COMPRESSION_ZLIB) {
        stream = vhcompression::make_zip_compression_stream(output_stream, ZLIB_DEFAULT_QUALITY);
    }
    if (!stream || vhcore::write_uint16(*stream, version) != STREAM_STATUS_GOOD) return {};
    return stream;
}

INPUT_STREAM_REFERENCE OBJECT_STORAGE_BASE::open_for_read(const OBJECT_STORAGE_ENTRY_BASE& entry) {
    if (entry.offset < 0 || entry.length < 0 || int64_t{entry.offset} + entry.length > high_water_mark) return {};
    if (!input_stream) return {};
    // The window keeps a damaged object from reading into its neighbours.
    INPUT_STREAM_REFERENCE stream(new vhcore::SEGMENT_INPUT_STREAM(input_stream, entry.offset, entry.length));
    if (stream->seek(0) != STREAM_STATUS_GOOD) return {};
    if (compression == COMPRESSION_ZSTD) {
        stream = vhcompression::make_zstd_uncompression_stream(stream);
    } else if (compression == COMPRESSION_ZLIB) {
        stream = vhcompression::make_zip_uncompression_stream(stream);
    }
    if (!stream || !stream->is_good()) return {};
    uint16_t stored_version = 0;
    if (vhcore::read_uint16(*stream, stored_version) != STREAM_STATUS_GOOD) return {};
    return stream;
}

bool OBJECT_STORAGE_BASE::save_state(OUTPUT_STREAM& stream) {
    vhcore::write_int32(stream, limit);
    vhcore::write_int32(stream, write_offset);
    vhcore::write_uint8(stream, compression);
    vhcore::write_int32(stream, high_water_mark);
    if (!input_stream || input_stream->seek(0) != STREAM_STATUS_GOOD) return false;
    if (!copy_stream_bytes(*input_stream, stream, high_water_mark)) return false;
    const bool swapped = (input_stream->flags & vhcore::STREAM_FLAG_BYTE_SWAPPED) != 0;
    return vhcore::write_uint8(stream, swapped ? 0 : 1) == STREAM_STATUS_GOOD;
}

bool OBJECT_STORAGE_BASE::load_state(INPUT_STREAM& stream) {
    int32_t saved_limit = 0;
    int32_t saved_write_offset = 0;
    uint8_t saved_compression = 0;
    int32_t saved_high_water_mark = 0;
    vhcore::read_int32(stream, saved_limit);
    vhcore::read_int32(stream, saved_write_offset);
    vhcore::read_uint8(stream, saved_compression);
    vhcore::read_int32(stream, saved_high_water_mark);
    if (!stream.is_good() || saved_write_offset < 0 || saved_high_water_mark < 0) return false;
    if (saved_compression != COMPRESSION_NONE && saved_compression != COMPRESSION_ZLIB &&
        saved_compression != COMPRESSION_ZSTD) {
        return false;
    }
    limit = saved_limit;
    write_offset = saved_write_offset;
    compression = saved_compression;
    high_water_mark = saved_high_water_mark;
    const bool copied = output_stream && output_stream->seek(0) == STREAM_STATUS_GOOD &&
                        copy_stream_bytes(stream, *output_stream, high_water_mark) &&
                        output_stream->flush() == STREAM_STATUS_GOOD;
    if (!copied) {
        write_offset = 0;
        high_water_mark = 0;
        return false;
    }
    uint8_t flag_byte = 1;
    if (vhcore::read_uint8(stream, flag_byte) != STREAM_STATUS_GOOD) return false;
    for (vhcore::STREAM* file : {static_cast<vhcore::STREAM*>(input_stream.get()),
                                 static_cast<vhcore::STREAM*>(output_stream.get())}) {
        if (!file) continue;
        if (flag_byte == 0) {
            file->flags |= vhcore::STREAM_FLAG_BYTE_SWAPPED;
        } else {
            file->flags &= ~vhcore::STREAM_FLAG_BYTE_SWAPPED;
        }
    }
    return true;
}

std::pair<INPUT_STREAM_REFERENCE, OUTPUT_STREAM_REFERENCE> open_object_storage_streams(const vhcore::STRING& name) {
    std::pair<INPUT_STREAM_REFERENCE, OUTPUT_STREAM_REFERENCE> streams;
    vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!manager) return streams;
    const vhcore::FILE_ITEM_REFERENCE folder =
        manager->get_special_item(vhcore::SYMBOL::intern("temporary_application"));
    if (!folder) return streams;
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    vhcore::open_data_file_for_read_write(header, streams.first, streams.second, folder.get(), name,
                                          vhcore::SYMBOL::intern(".obs"), 1, 1);
    return streams;
}

}  // namespace db
