#pragma once
// The device the game runs on: other installed apps, links handed to the
// system, its language, the local clock, screen sleep and resolution.
#include <cstdint>
#include <string>

#include "engine/util/EnumNames.h"

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
};

// The language of a locale name such as "de_DE.UTF-8" or "zh_TW".
SystemLanguage LanguageFromLocale(const std::string& locale);

// Clock ticks: 100 ns units since 1 January of year 1, 00:00.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

struct CivilTime {
    int year = 1, month = 1, day = 1; // month 1 to 12
    int hour = 0, minute = 0, second = 0;
    int dayOfYear = 1; // 1 to 366
};

CivilTime CivilFromTicks(int64_t ticks);
int64_t TicksFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class PhoneSystem {
public:
    virtual ~PhoneSystem() = default;

    // Whether the app with this store id is installed; may raise when the system cannot be asked.
    virtual bool IsAppInstalled(const std::string& storeId) = 0;
    // Hands an https, http or mailto link to the system.
    virtual void OpenUrl(const std::string& url) = 0;
    // Opens the store's page of the app with this store id.
    virtual void OpenStorePage(const std::string& storeId) = 0;
    virtual SystemLanguage Language() const = 0;
    virtual int64_t LocalTicks() const = 0;
    virtual int64_t UtcTicks() const = 0;
    CivilTime LocalTime() const { return CivilFromTicks(LocalTicks()); }
    // The system's answer on whether game services can be used: 0 means usable.
    virtual int GameServicesAvailability() = 0;
    virtual void SetScreenNeverSleeps(bool neverSleeps) = 0;
    virtual bool ScreenNeverSleeps() const = 0;
    virtual ScreenSize ScreenResolution() const = 0;
    virtual void SetScreenResolution(ScreenSize size) = 0;
};

} // namespace engine

template <> struct engine::EnumNames<engine::SystemLanguage> {
    using L = engine::SystemLanguage;
    static constexpr EnumName<L> values[] = {
        {L::Unknown, "Unknown"},   {L::English, "English"},
        {L::Chinese, "Chinese"},   {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"},
        {L::Dutch, "Dutch"},       {L::French, "French"},
        {L::German, "German"},     {L::Italian, "Italian"},
        {L::Japanese, "Japanese"}, {L::Korean, "Korean"},
        {L::Portuguese, "Portuguese"}, {L::Russian, "Russian"},
        {L::Spanish, "Spanish"},
    };
};
