// Any bytes as one person record part at one data version: the first byte
// picks the part (person part, actual person's own part, contract offer,
// basic person's own part) and the version gate; the rest is the part.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/records/person_records.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

// Each side of every version gate of the person parts.
constexpr std::array<uint16_t, 12> VERSIONS{2905, 2906, 2930, 2931, 3000, 3001, 3017, 3018, 3032, 3033, 3035, 3036};
constexpr int PARTS = 4;

db::DATABASE* g_database = nullptr;

int selector(int part, uint16_t version) {
    for (size_t i = 0; i < VERSIONS.size(); ++i)
        if (VERSIONS[i] == version) return static_cast<int>(i) * PARTS + part;
    return part;
}

void write_seeds(const std::string& folder) {
    BYTES_OUTPUT_STREAM person;
    db::BASIC_PERSON plain;
    plain.unique_id = 600000001;
    plain.flags_word = 0x400010;
    plain.write_person_part(person);
    fuzzing::write_seed(folder + "/person.bin", person.data, selector(0, 3036));

    db::ACTUAL_PLAYER* player = db::ACTUAL_PLAYER::create();
    player->transfer_offer_ids = {5, 7};
    player->set_contract_slot(0, db::BASIC_CONTRACT::create(db::CONTRACT_KIND_FULL));
    player->set_contract_slot(3, db::BASIC_CONTRACT::create(db::CONTRACT_KIND_LOAN));
    db::CONTRACT_OFFER* offer = db::CONTRACT_OFFER::create();
    offer->add_reference();
    offer->contract = db::BASIC_CONTRACT::create(db::CONTRACT_KIND_TRIAL);
    offer->list = std::make_unique<db::OFFER_LIST>();
    offer->list->values = {3, 4};
    player->contract_offers.push_back(offer);
    player->language_links.push_back({db::RECORD_FIELD::stored_position(1), 4});
    player->career_plans = std::make_unique<std::vector<std::unique_ptr<db::CAREER_PLAN>>>();
    player->career_plans->push_back(std::make_unique<db::CAREER_PLAN>());
    player->job_preferences = std::make_unique<db::JOB_PREFERENCES>();
    player->interested_clubs = {1, 2};
    BYTES_OUTPUT_STREAM own;
    player->write_own_part(own);
    fuzzing::write_seed(folder + "/actual_person.bin", own.data, selector(1, 3036));
    BYTES_OUTPUT_STREAM offer_bytes;
    offer->write(offer_bytes);
    fuzzing::write_seed(folder + "/offer.bin", offer_bytes.data, selector(2, 3036));
    player->destroy(1);

    for (const uint8_t kind : {2, 4, 5}) {
        db::BASIC_PERSON basic;
        basic.person_kind = kind;
        basic.club_job = 12;
        basic.set_current_ability(120);
        BYTES_OUTPUT_STREAM out;
        basic.write_own_part(out);
        // The record type byte is the table reader's.
        std::vector<uint8_t> bytes(out.data.begin() + 1, out.data.end());
        fuzzing::write_seed(folder + "/basic_" + std::to_string(kind) + ".bin", bytes, selector(3, 3036));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const int part = data[0] % PARTS;
    const uint16_t version = VERSIONS[(data[0] / PARTS) % VERSIONS.size()];
    BYTES_INPUT_STREAM in(std::vector<uint8_t>(data + 1, data + size));
    g_database->loaded_data_version = version;
    switch (part) {
        case 0: {
            db::RETIRED_PERSON_NAME_STRINGS person;
            db::RECORD_READ_ARGUMENTS arguments;
            arguments.database = g_database;
            arguments.slot_index = -1;
            person.read_from_stream(in, arguments);
            break;
        }
        case 1: {
            db::ACTUAL_PLAYER* player = db::ACTUAL_PLAYER::create();
            if (player->read_own_part(in, version)) {
                BYTES_OUTPUT_STREAM out;
                player->write_own_part(out);
            }
            player->destroy(1);
            break;
        }
        case 2: {
            db::CONTRACT_OFFER* offer = db::CONTRACT_OFFER::create();
            offer->add_reference();
            offer->read(in, version);
            db::CONTRACT_OFFER::release(offer);
            break;
        }
        default: {
            db::BASIC_PERSON* basic = db::BASIC_PERSON::create();
            if (basic->read_own_part(in, version)) basic->derive_reputations();
            basic->destroy(1);
            break;
        }
    }
    g_database->loaded_data_version = db::CURRENT_DATA_VERSION;
    return 0;
}
