// Any bytes as a run of record keys and record references, as database
// files store them; each reference also travels through its typed-value form.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/records/record_reference.h"
#include "generic/object/property_record.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

constexpr int ITEM_LIMIT = 256;

void write_seeds(const std::string& folder) {
    BYTES_OUTPUT_STREAM out;
    db::write_record_key_fields({600000001, 0}, out);
    db::RECORD_REFERENCE(db::make_record_reference(3, 12)).write(out);
    db::write_record_key_fields({600000002, 81}, out);
    db::RECORD_REFERENCE(db::make_record_reference(53, 4),
                         vhcore::TYPED_VALUE(vhcore::RECORD(vhcore::make_four_char_code("FxFF"), vhcore::TYPED_VALUE(true))))
        .write(out);
    db::RECORD_REFERENCE(db::NO_RECORD_REFERENCE_VALUE).write(out);
    std::ofstream file(folder + "/keys_and_references.bin", std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data, data + size));
    for (int item = 0; item < ITEM_LIMIT && stream.is_good(); ++item) {
        db::RECORD_KEY key;
        if (!db::read_record_key(key, stream)) break;
        db::record_key_to_int64(key);
        db::RECORD_REFERENCE reference;
        if (!reference.read(stream)) break;
        const vhcore::TYPED_VALUE value = db::record_reference_value(reference);
        db::RECORD_REFERENCE back;
        db::typed_value_get_record_reference(value, back);
        db::RECORD_REFERENCE::equals(reference, back);
        db::typed_value_get_record_key(reference.context, 0);
        db::typed_value_to_colour(reference.context);
    }
    return 0;
}
