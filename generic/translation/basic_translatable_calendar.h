#pragma once
// Day numbers of the date texts: days since 1 January of year 1 (day 0, a
// Monday) in the proleptic Gregorian calendar; year 0 exists and is a leap
// year.
#include <cstdint>

namespace vhtranslation {

struct CIVIL_DATE {
    int32_t year;
    int32_t month;  // 1-12
    int32_t day;    // 1-31
};

struct DATE_PARTS {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t day_of_year;    // 1-366
    int32_t weekday;        // 1 Sunday to 7 Saturday
    int32_t week_of_year;   // day_of_year counted in whole weeks from 1
    int32_t week_of_month;  // day counted in whole weeks from 1
    uint8_t leap_year;      // 0 or 1
};

bool is_leap_year(int32_t year);

int32_t year_from_day_number(const int32_t& day_number);
int32_t month_from_day_number(const int32_t& day_number);
int32_t day_of_month_from_day_number(const int32_t& day_number);
int32_t weekday_from_day_number(const int32_t& day_number);
int32_t days_in_month_from_day_number(const int32_t& day_number);
CIVIL_DATE civil_from_day_number(const int32_t& day_number);
DATE_PARTS date_parts_from_day_number(const int32_t& day_number);
// A day past the month's end counts as its last day; a day of 0 or less is
// taken as it stands (day 0 is the last day of the month before).
int32_t day_number_from_civil(const CIVIL_DATE& date);

}  // namespace vhtranslation
