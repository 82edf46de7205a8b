#include "database/match_shared/match_fixture.h"

#include <algorithm>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/person_details.h"
#include "generic/memory/memory_pool.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

namespace {

vhcore::MEMORY_POOL& event_list_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("FIXTURE_TEAM_EVENT_INFO_ARRAY", 1024, sizeof(TEAM_EVENT_LIST), false, false, 1024,
                                vhcore::alignment_to_allocation_flags(alignof(TEAM_EVENT_LIST)));
    return *pool;
}

TEAM_EVENT_LIST* new_event_list() { return new (event_list_pool().allocate()) TEAM_EVENT_LIST(); }

void free_event_list(TEAM_EVENT_LIST* list) {
    if (!list) return;
    list->~TEAM_EVENT_LIST();
    event_list_pool().free(list);
}

const TEAM_EVENT_LIST& empty_events() {
    static const TEAM_EVENT_LIST* list = new TEAM_EVENT_LIST();
    return *list;
}

}  // namespace

uint8_t pick_side_score(const SIDE_SCORE& score, bool after_extra_time, bool after_penalties) {
    if (after_penalties && score.bytes[3] != 255) return score.bytes[3];
    if (after_extra_time && score.bytes[1] != 255) return score.bytes[1];
    return score.bytes[0];
}

bool write_side_score(const SIDE_SCORE& score, vhcore::OUTPUT_STREAM& stream) {
    for (const uint8_t byte : score.bytes) vhcore::write_uint8(stream, byte);
    return stream.is_good();
}

bool read_side_score(SIDE_SCORE& score, vhcore::INPUT_STREAM& stream, uint8_t version) {
    for (uint8_t& byte : score.bytes) vhcore::read_uint8(stream, byte);
    if (version == 19) {
        uint8_t dropped[9];
        stream.read(dropped, sizeof dropped);
    }
    return stream.is_good();
}

// ---------------------------------------------------------------- BASE_FIXTURE

void BASE_FIXTURE::add_team_event(uint8_t, const uint32_t*, uint8_t, uint8_t, uint8_t) {}

const TEAM_EVENT_LIST& BASE_FIXTURE::get_team_events() const { return empty_events(); }

// ---------------------------------------------------------------- FIXTURE

FIXTURE::FIXTURE(const FIXTURE& other)
    : BASE_FIXTURE(other),
      match_value(other.match_value),
      side_results{other.side_results[0], other.side_results[1]},
      side_codes{other.side_codes[0], other.side_codes[1]},
      side_data{other.side_data[0], other.side_data[1]},
      first_time(other.first_time),
      second_time(other.second_time),
      value_b(other.value_b),
      value_a(other.value_a) {
    side_scores[0] = other.side_scores[0];
    side_scores[1] = other.side_scores[1];
    if (other.team_events_) {
        team_events_ = new_event_list();
        *team_events_ = *other.team_events_;
    }
}

FIXTURE::~FIXTURE() { free_event_list(team_events_); }

TEAM_EVENT_LIST& FIXTURE::events_for_change() {
    if (!team_events_) team_events_ = new_event_list();
    return *team_events_;
}

void FIXTURE::add_team_event(uint8_t a, const uint32_t* id, uint8_t b, uint8_t c, uint8_t d) {
    TEAM_EVENT_LIST& events = events_for_change();
    if (events.size() >= TEAM_EVENT_LIMIT) return;
    events.push_back({id ? *id : 0, a, b, c, d});
}

void FIXTURE::sort_team_events() {
    if (!team_events_) return;
    std::sort(team_events_->begin(), team_events_->end(),
              [](const FIXTURE_TEAM_EVENT_INFO& x, const FIXTURE_TEAM_EVENT_INFO& y) {
                  return unsigned{x.c} + x.d < unsigned{y.c} + y.d;
              });
}

const TEAM_EVENT_LIST& FIXTURE::get_team_events() const { return team_events_ ? *team_events_ : empty_events(); }

void FIXTURE::set_team_events(TEAM_EVENT_LIST& events) {
    if (team_events_ == &events) return;
    events_for_change() = std::move(events);
    events.clear();
}

void FIXTURE::copy_from(BASE_FIXTURE& target, const BASE_FIXTURE& source) {
    target.fixture_name = source.fixture_name;
    target.stadium = source.stadium;
    target.word_3 = source.word_3;
    target.home_team = source.home_team;
    target.home_value_b = source.home_value_b;
    target.home_value_a = source.home_value_a;
    target.away_team = source.away_team;
    target.away_value_b = source.away_value_b;
    target.away_value_a = source.away_value_a;
    target.referee = source.referee;
    target.word_0 = source.word_0;
    target.byte_0 = source.byte_0;
    target.byte_1 = source.byte_1;
    target.byte_2 = source.byte_2;
    target.word_1 = source.word_1;
    target.byte_3 = source.byte_3;
    target.byte_4 = source.byte_4;
    target.byte_5 = source.byte_5;
    target.byte_6 = source.byte_6;
    target.byte_7 = source.byte_7;
    target.word_2 = source.word_2;
    target.kind = source.kind;
    target.set_match_value(source.get_match_value());
    const SIDE_SCORE* home = source.get_side_score(0);
    const SIDE_SCORE* away = source.get_side_score(1);
    SIDE_SCORE* target_home = target.get_side_score(0);
    SIDE_SCORE* target_away = target.get_side_score(1);
    if (home && away && target_home && target_away) {
        *target_home = *home;
        *target_away = *away;
        target.set_side_result(0, source.get_side_result(0));
        target.set_side_result(1, source.get_side_result(1));
    }
}

// ---------------------------------------------------------------- stream form

bool write_match_fixture(const BASE_FIXTURE& fixture, vhcore::OUTPUT_STREAM& stream, I_DATABASE_HELPERS* given) {
    I_DATABASE_HELPERS* helper = given ? given : get_match_database_helper();
    if (!helper) return false;
    using namespace vhcore;
    write_uint8(stream, 21);
    write_uint16(stream, fixture.word_3);
    write_uint8(stream, fixture.home_value_a);
    write_uint8(stream, fixture.home_value_b);
    write_uint8(stream, fixture.away_value_a);
    write_uint8(stream, fixture.away_value_b);
    write_int32(stream, milliseconds_to_minutes(fixture.get_first_time()));
    write_int32(stream, milliseconds_to_minutes(fixture.get_second_time()));
    write_uint16(stream, fixture.word_0);
    write_uint8(stream, fixture.byte_0);
    write_uint8(stream, fixture.byte_1);
    write_uint8(stream, fixture.byte_2);
    write_uint16(stream, fixture.word_1);
    for (const uint8_t byte : {fixture.byte_3, fixture.byte_4, fixture.byte_5, fixture.byte_6, fixture.byte_7})
        write_uint8(stream, byte);
    write_uint16(stream, fixture.word_2);
    write_uint8(stream, fixture.kind);
    if (!stream.is_good()) return false;

    const FIXTURE_NAME_HANDLE name = fixture.fixture_name;
    if (!helper->write_comp_reference(name ? helper->get_fixture_name_comp(name) : nullptr, stream)) return false;
    if (!helper->write_comp_reference(name ? helper->get_fixture_name_joco(name) : nullptr, stream)) return false;
    if (!helper->write_stadium_reference(fixture.stadium, stream)) return false;
    if (!helper->write_team_reference(fixture.home_team, stream)) return false;
    if (!helper->write_team_reference(fixture.away_team, stream)) return false;
    if (!helper->write_person_reference(fixture.referee, stream)) return false;
    if (!helper->write_stage_name_reference(name ? helper->get_fixture_name_main(name) : nullptr, stream)) return false;
    if (!helper->write_stage_name_reference(name ? helper->get_fixture_name_subs(name) : nullptr, stream)) return false;
    if (!helper->write_stage_name_reference(name ? helper->get_fixture_name_extr(name) : nullptr, stream)) return false;
    if (!helper->write_person_reference(fixture.get_linked_database_record(), stream)) return false;

    const SIDE_SCORE* home = fixture.get_side_score(0);
    const SIDE_SCORE* away = fixture.get_side_score(1);
    const bool has_scores = home && away;
    write_uint8(stream, has_scores ? 1 : 0);
    if (!has_scores) return stream.is_good();
    if (!write_side_score(*home, stream) || !write_side_score(*away, stream)) return false;
    write_int32(stream, fixture.get_match_value());
    write_int32(stream, fixture.get_value_a());
    write_int32(stream, fixture.get_value_b());
    write_uint8(stream, fixture.get_side_result(0));
    write_uint8(stream, fixture.get_side_result(1));
    write_uint8(stream, fixture.get_side_code(0));
    write_uint8(stream, fixture.get_side_code(1));
    write_uint64(stream, fixture.get_side_data(0));
    write_uint64(stream, fixture.get_side_data(1));
    const TEAM_EVENT_LIST& events = fixture.get_team_events();
    write_uint32(stream, static_cast<uint32_t>(events.size()));
    for (const FIXTURE_TEAM_EVENT_INFO& event : events) {
        write_uint32(stream, event.id);
        for (const uint8_t byte : {event.a, event.b, event.c, event.d}) write_uint8(stream, byte);
    }
    return stream.is_good();
}

}  // namespace vhmatchshared
