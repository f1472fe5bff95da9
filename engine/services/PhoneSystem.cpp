/*
 * Converts tick counts to calendar fields and back, and maps locale names to languages. Both tick
 * conversions go through a count of days from 1970, which the two day helpers turn into dates and
 * back. Time zones play no part: the fields are read straight from the count given.
 */
#include "engine/services/PhoneSystem.h"

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month in a March-based year, plus the day: for 1 April, (153 * 1 + 2) / 5 =
    // 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts day 0 to 1970-01-01: that date has era 4 and doe 135080, and 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

} // namespace

SystemLanguage LanguageFromLocale(const std::string& locale) {
    // With no separator the whole name is the language, as in "de".
    const std::string lang = locale.substr(0, locale.find_first_of("_.@-"));
    // A dot or @ starts no region, so "zh.UTF-8" has none and counts as simplified below.
    const bool hasRegion =
        locale.size() > lang.size() + 1 && (locale[lang.size()] == '_' || locale[lang.size()] == '-');
    const std::string region = hasRegion ? locale.substr(lang.size() + 1, 2) : std::string();
    if (lang == "zh") return region == "TW" || region == "HK" || region == "MO" ? SystemLanguage::ChineseTraditional
                                                                                 : SystemLanguage::ChineseSimplified;
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static const Entry table[] = {{"en", SystemLanguage::English}, {"nl", SystemLanguage::Dutch},
                                  {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},
                                  {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
                                  {"ko", SystemLanguage::Korean},  {"pt", SystemLanguage::Portuguese},
                                  {"ru", SystemLanguage::Russian}, {"es", SystemLanguage::Spanish}};
    for (const Entry& e : table)
        if (lang == e.code) return e.language;
    return SystemLanguage::Unknown;
}

CivilTime CivilFromTicks(int64_t ticks) {
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    // Division rounds toward zero, so tick -1 gives day 0 and rest -1; this makes it the last tick
    // of day -1.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    const int64_t unixDays = days - kTicksAtUnixEpoch / kTicksPerDay;
    CivilTime t;
    int64_t year;
    CivilFromDays(unixDays, year, t.month, t.day);
    t.year = static_cast<int>(year);
    const int64_t seconds = rest / kTicksPerSecond;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    // Day numbers start at 1: 1 February is 31 days after 1 January, so it is day 32.
    t.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(year, 1, 1)) + 1;
    return t;
}

int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, month, day) + kTicksAtUnixEpoch / kTicksPerDay;
    // Fields are not range-checked: hour 24 gives midnight of the next day.
    return days * kTicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * kTicksPerSecond;
}

} // namespace engine
