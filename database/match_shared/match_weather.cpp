#include "database/match_shared/match_weather.h"

#include "generic/streams/stream_values.h"

namespace vhmatchshared {

uint64_t MATCH_WEATHER::as_integer() const {
    const uint8_t bytes[8] = {reserved[0], reserved[1], reserved[2], reserved[3],
                              wind,        precipitation, static_cast<uint8_t>(temperature), generation_marker};
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

MATCH_WEATHER* init_match_weather(MATCH_WEATHER* out) {
    *out = MATCH_WEATHER();
    return out;
}

bool write_match_weather(const MATCH_WEATHER& weather, vhcore::OUTPUT_STREAM& stream) {
    const uint8_t bytes[5] = {1, weather.wind, weather.precipitation, static_cast<uint8_t>(weather.temperature),
                              weather.generation_marker};
    for (const uint8_t byte : bytes) stream.write(&byte, 1);
    return stream.is_good();
}

bool read_match_weather(MATCH_WEATHER& weather, vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0, temperature = 0;
    vhcore::read_uint8(stream, version);
    vhcore::read_uint8(stream, weather.wind);
    vhcore::read_uint8(stream, weather.precipitation);
    vhcore::read_uint8(stream, temperature);
    vhcore::read_uint8(stream, weather.generation_marker);
    weather.temperature = static_cast<int8_t>(temperature);
    return stream.is_good();
}

}  // namespace vhmatchshared
