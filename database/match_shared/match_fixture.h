#pragma once
// Fixtures on the match side. BASE_FIXTURE is the base that the competition
// engine's fixtures and the match side's own FIXTURE share: teams, referee,
// fixture name, stadium and the flag words and bytes. FIXTURE adds the score
// of each side, result codes, times and the team events of a played match.
// The shared data move between both forms (copy_from) and into the match
// statistics stream (write_match_fixture).
#include <cstdint>
#include <vector>

#include "database/match_shared/entity_handles.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

class I_DATABASE_HELPERS;

// Five score bytes of a side: 0 full time, 1 after extra time, 3 the
// shoot-out; 2 and 4 further values. 255: no such score.
struct SIDE_SCORE {
    uint8_t bytes[5] = {255, 255, 255, 255, 255};
};

// The score that counts: the shoot-out's when asked and set, else the one
// after extra time when asked and set, else full time.
uint8_t pick_side_score(const SIDE_SCORE& score, bool after_extra_time, bool after_penalties);
bool write_side_score(const SIDE_SCORE& score, vhcore::OUTPUT_STREAM& stream);
// Streams of version 19 kept nine more bytes behind the five; they are read
// and dropped.
bool read_side_score(SIDE_SCORE& score, vhcore::INPUT_STREAM& stream, uint8_t version);

struct FIXTURE_TEAM_EVENT_INFO {
    uint32_t id = 0;
    uint8_t a = 0, b = 0, c = 0, d = 0;
};
using TEAM_EVENT_LIST = std::vector<FIXTURE_TEAM_EVENT_INFO, vhcore::MULTI_THREADED_STL_ALLOCATOR<FIXTURE_TEAM_EVENT_INFO>>;

class BASE_FIXTURE {
public:
    virtual ~BASE_FIXTURE() = default;
    // A new fixture of the same form with every field copied.
    virtual BASE_FIXTURE* clone() const = 0;

    // The base answers the values of an empty fixture and ignores writes.
    virtual int32_t get_match_value() const { return -1; }
    virtual void set_match_value(int32_t) {}
    virtual SIDE_SCORE* get_side_score(int side) { (void)side; return nullptr; }
    virtual const SIDE_SCORE* get_side_score(int side) const { (void)side; return nullptr; }
    virtual void add_team_event(uint8_t a, const uint32_t* id, uint8_t b, uint8_t c, uint8_t d);
    virtual void sort_team_events() {}
    virtual void set_side_code(int side, uint8_t code) { (void)side, (void)code; }
    virtual void set_side_data(int side, uint64_t data) { (void)side, (void)data; }
    virtual void set_side_result(int side, uint8_t result) { (void)side, (void)result; }
    virtual int32_t get_value_a() const { return 0; }
    virtual int32_t get_value_b() const { return 0; }
    virtual void set_value_a(int32_t) {}
    virtual void set_value_b(int32_t) {}
    virtual uint8_t get_side_code(int side) const { (void)side; return 255; }
    virtual uint64_t get_side_data(int side) const { (void)side; return 0; }
    virtual uint8_t get_side_result(int side) const { (void)side; return 0; }
    virtual const TEAM_EVENT_LIST& get_team_events() const;
    virtual void set_team_events(TEAM_EVENT_LIST& events) { (void)events; }
    // A second leg: the home side's first-leg goals are set (below 128) and
    // neither low bit of the round flags (byte_3) says to ignore them.
    virtual bool is_valid() const { return home_value_a < 128 && (byte_3 & 0x3) == 0; }
    virtual int64_t get_first_time() const = 0;
    virtual void set_first_time(int64_t milliseconds) = 0;
    // The competition engine's fixture answers its linked record.
    virtual PERSON_HANDLE get_linked_database_record() const = 0;
    virtual int64_t get_second_time() const = 0;
    virtual void set_second_time(int64_t milliseconds) = 0;
    virtual void set_linked_database_record(PERSON_HANDLE record) = 0;

    TEAM_HANDLE home_team = nullptr;
    TEAM_HANDLE away_team = nullptr;
    PERSON_HANDLE referee = nullptr;
    FIXTURE_NAME_HANDLE fixture_name = nullptr;
    STADIUM_HANDLE stadium = nullptr;
    uint16_t word_0 = 0;
    uint16_t word_1 = 0;
    uint16_t word_2 = 0xFFFF;
    uint16_t word_3 = 0;
    uint8_t byte_0 = 255, byte_1 = 255, byte_2 = 255, byte_3 = 0, byte_4 = 0, byte_5 = 1, byte_6 = 0, byte_7 = 0;
    uint8_t home_value_a = 255;
    uint8_t away_value_a = 255;
    uint8_t home_value_b = 0;
    uint8_t away_value_b = 0;
    uint8_t kind = 2;

protected:
    BASE_FIXTURE() = default;
    BASE_FIXTURE(const BASE_FIXTURE&) = default;
    BASE_FIXTURE& operator=(const BASE_FIXTURE&) = default;
};

// The match side's own fixture.
class FIXTURE : public BASE_FIXTURE {
public:
    FIXTURE() = default;
    // Copies the base and every own field.
    FIXTURE(const FIXTURE& other);
    FIXTURE& operator=(const FIXTURE&) = delete;
    ~FIXTURE() override;

    // Copies the shared data of `source` into `target` (either form): the
    // base fields, the match value and, when both have them, the side scores
    // and result codes.
    static void copy_from(BASE_FIXTURE& target, const BASE_FIXTURE& source);

    BASE_FIXTURE* clone() const override { return new FIXTURE(*this); }
    int32_t get_match_value() const override { return match_value; }
    void set_match_value(int32_t value) override { match_value = value; }
    SIDE_SCORE* get_side_score(int side) override { return &side_scores[side & 1]; }
    const SIDE_SCORE* get_side_score(int side) const override { return &side_scores[side & 1]; }
    // Appends while the list holds fewer than 100 events.
    void add_team_event(uint8_t a, const uint32_t* id, uint8_t b, uint8_t c, uint8_t d) override;
    // Ascending by c + d; equal sums keep no defined order.
    void sort_team_events() override;
    void set_side_code(int side, uint8_t code) override { side_codes[side & 1] = code; }
    void set_side_data(int side, uint64_t data) override { side_data[side & 1] = data; }
    void set_side_result(int side, uint8_t result) override { side_results[side & 1] = result; }
    // The stored values, which the stream writer saves.
    int32_t get_value_a() const override { return value_a; }
    int32_t get_value_b() const override { return value_b; }
    void set_value_a(int32_t value) override { value_a = value; }
    void set_value_b(int32_t value) override { value_b = value; }
    uint8_t get_side_code(int side) const override { return side_codes[side & 1]; }
    uint64_t get_side_data(int side) const override { return side_data[side & 1]; }
    uint8_t get_side_result(int side) const override { return side_results[side & 1]; }
    const TEAM_EVENT_LIST& get_team_events() const override;
    // Takes the entries over, leaving `events` empty.
    void set_team_events(TEAM_EVENT_LIST& events) override;
    int64_t get_first_time() const override { return first_time; }
    void set_first_time(int64_t milliseconds) override { first_time = milliseconds; }
    PERSON_HANDLE get_linked_database_record() const override { return nullptr; }
    int64_t get_second_time() const override { return second_time; }
    void set_second_time(int64_t milliseconds) override { second_time = milliseconds; }
    void set_linked_database_record(PERSON_HANDLE) override {}

    int32_t match_value = -1;
    SIDE_SCORE side_scores[2];
    uint8_t side_results[2] = {0, 0};
    uint8_t side_codes[2] = {255, 255};
    uint64_t side_data[2] = {0, 0};
    int64_t first_time = 0;   // milliseconds; 0 is the unset game date
    int64_t second_time = 0;
    int32_t value_b = -1;
    int32_t value_a = 0;

private:
    TEAM_EVENT_LIST& events_for_change();
    // The list header comes from the pool "FIXTURE_TEAM_EVENT_INFO_ARRAY".
    TEAM_EVENT_LIST* team_events_ = nullptr;
};

constexpr size_t TEAM_EVENT_LIMIT = 100;

// The match-side form of a fixture inside the match statistics stream
// (version 21); a null helper means the installed one.
bool write_match_fixture(const BASE_FIXTURE& fixture, vhcore::OUTPUT_STREAM& stream, I_DATABASE_HELPERS* helper);

}  // namespace vhmatchshared
