/*
 * Checks the phone system, its locale and calendar helpers, and the process starter. The phone
 * tests build a LocalPhoneSystem from fixed JSON settings and hand it a recording function in
 * place of a real launcher, so a link ends up as an argument list that can be compared and no
 * browser opens. The helpers are plain conversions checked against tables. The last test starts a
 * real program and looks for the file it makes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/BuildSettings.h"
#include "engine/services/Launcher.h"
#include "engine/services/LocalPhoneSystem.h"
#include "engine/util/Log.h"
#include "support/TempDir.h"

namespace {

engine::BuildSettings Config() {
    return engine::BuildSettings::FromJson(R"({
        "links": {"storePage": "https://store.example/app?id={id}"},
        "phone": {"installedApps": ["com.example.sibling"], "language": "Dutch",
                  "screenWidth": 1080, "screenHeight": 2340}
    })");
}

struct LaunchLog {
    std::vector<std::vector<std::string>> calls;
    // The returned function keeps a pointer to this log, so the log must outlive the phone systems
    // that hold it. It reports success without starting anything.
    engine::LocalPhoneSystem::Launcher Launcher() {
        return [this](const std::vector<std::string>& argv, std::string*) {
            calls.push_back(argv);
            return true;
        };
    }
};

TEST(LocalPhoneSystem, LinksGoToTheDesktopOpenerAsOneArgumentOrToTheLogWhenHeadless) {
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    LaunchLog launches;
    // Both systems record into the same log, so a launch by the headless one would push the count
    // past 2.
    engine::LocalPhoneSystem windowed(Config(), false, launches.Launcher());
    engine::LocalPhoneSystem headless(Config(), true, launches.Launcher());

    // The escapes must arrive undecoded and the link must stay one argument: "%20" is still "%20"
    // in the recorded call.
    const std::string mail = "mailto:feedback@tdgame.example?subject=Feedback%20game&body=Hi%20devs";
    windowed.OpenUrl(mail);
    // An upper-case scheme is accepted too, and the link is passed on as written, not lower-cased.
    windowed.OpenUrl("HTTPS://tdgame.example/policy;rm%20-rf");
    ASSERT_EQ(launches.calls.size(), 2u);
    EXPECT_EQ(launches.calls[0], (std::vector<std::string>{"xdg-open", mail}));
    EXPECT_EQ(launches.calls[1], (std::vector<std::string>{"xdg-open", "HTTPS://tdgame.example/policy;rm%20-rf"}));

    headless.OpenUrl("https://tdgame.example/policy");
    EXPECT_EQ(launches.calls.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "open link: https://tdgame.example/policy"), 1);

    // Refused are other schemes, text that the opener could take for an option, links with a space
    // or a line break, and the empty link. Six entries give six warnings and leave the launch
    // count at 2.
    const char* refused[] = {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", "https://a\nb",
                             ""};
    for (const char* url : refused) windowed.OpenUrl(url);
    EXPECT_EQ(launches.calls.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "open link: refused"), 6);
}

TEST(LocalPhoneSystem, StorePagesInstalledAppsLanguageAndScreenComeFromTheBuildSettings) {
    LaunchLog launches;
    engine::LocalPhoneSystem phone(Config(), false, launches.Launcher());
    phone.OpenStorePage("com.example.game&x=1 2");
    ASSERT_EQ(launches.calls.size(), 1u);
    // The id is escaped before it replaces {id}: "&" becomes %26, "=" becomes %3D and the space
    // %20. Unescaped, "&x=1" would read as a second query parameter. Element 0 is the opener,
    // element 1 the link.
    EXPECT_EQ(launches.calls[0][1], "https://store.example/app?id=com.example.game%26x%3D1%202");

    EXPECT_TRUE(phone.IsAppInstalled("com.example.sibling"));
    EXPECT_FALSE(phone.IsAppInstalled("com.example.other"));
    EXPECT_EQ(phone.Language(), engine::SystemLanguage::Dutch);
    EXPECT_EQ(phone.ScreenResolution(), (engine::ScreenSize{1080, 2340}));
    // A size set at run time replaces the 1080 by 2340 from the settings.
    phone.SetScreenResolution({810, 1755});
    EXPECT_EQ(phone.ScreenResolution(), (engine::ScreenSize{810, 1755}));
    EXPECT_EQ(phone.GameServicesAvailability(), 0);
    phone.SetScreenNeverSleeps(true);
    EXPECT_TRUE(phone.ScreenNeverSleeps());
}

TEST(LocalPhoneSystem, LanguageFromLocale) {
    struct Case {
        const char* locale;
        engine::SystemLanguage language;
    };
    // Suffixes such as ".UTF-8" and "@euro" do not affect the result, and a bare "ru" is enough.
    // The region decides for Chinese, where CN gives simplified and TW traditional. "C" and the
    // empty locale name no language.
    const Case cases[] = {{"de_DE.UTF-8", engine::SystemLanguage::German},
                          {"nl_NL", engine::SystemLanguage::Dutch},
                          {"zh_CN.UTF-8", engine::SystemLanguage::ChineseSimplified},
                          {"zh_TW", engine::SystemLanguage::ChineseTraditional},
                          {"ko_KR.UTF-8", engine::SystemLanguage::Korean},
                          {"ru", engine::SystemLanguage::Russian},
                          {"es_MX@euro", engine::SystemLanguage::Spanish},
                          {"C", engine::SystemLanguage::Unknown},
                          {"", engine::SystemLanguage::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(PhoneSystem, ClockTicksAndCalendarDates) {
    struct Case {
        int year, month, day, hour, minute, second, dayOfYear;
    };
    // The dates sit around leap days: 29 February 2000 is day 31 + 29 = 60, while 1 March is day
    // 31 + 28 + 1 = 60 in 2023 and also in 2100, a century year without a leap day.
    const Case cases[] = {{1, 1, 1, 0, 0, 0, 1},          {1970, 1, 1, 0, 0, 0, 1},    {2000, 2, 29, 23, 59, 59, 60},
                          {2023, 3, 1, 12, 0, 0, 60},     {2024, 12, 31, 6, 30, 5, 366}, {2100, 3, 1, 0, 0, 1, 60}};
    for (const Case& c : cases) {
        int64_t ticks = engine::TicksFromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        engine::CivilTime t = engine::CivilFromTicks(ticks + 1234); // a fraction of a second changes nothing
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.dayOfYear, c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_EQ(engine::TicksFromCivil(1, 1, 1), 0);
    EXPECT_EQ(engine::TicksFromCivil(1970, 1, 1), engine::kTicksAtUnixEpoch);

    engine::LocalPhoneSystem phone(engine::BuildSettings{}, true);
    const int64_t offset = phone.LocalTicks() - phone.UtcTicks();
    // Real zones reach 14 hours from UTC; the extra hour also absorbs the time between the two
    // clock readings.
    EXPECT_LE(std::abs(offset), 15 * 3600 * engine::kTicksPerSecond) << "local time is within a day's zones of UTC";
    EXPECT_GT(phone.UtcTicks(), engine::TicksFromCivil(2020, 1, 1));
}

TEST(Launcher, StartsTheProgramWithItsArgumentsAsGivenAndNoShell) {
    testing_support::TempDir dir;
    // Characters a shell would act on stay part of the one file name.
    const std::filesystem::path made = dir / "a b;touch injected";
    std::string error;
    ASSERT_TRUE(engine::SpawnDetached({"touch", made.string()}, &error)) << error;
    // A successful start does not mean that touch has finished, so the file is polled for, at most
    // 1000 times 10 ms, or about 10 seconds.
    for (int i = 0; i < 1000 && !std::filesystem::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(made));
    // A shell would have split the name at ";" and run a second touch, leaving "injected" in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));

    EXPECT_FALSE(engine::SpawnDetached({"no-such-program-anywhere"}, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    // An empty list names no program, so it must fail cleanly and not read a first element.
    EXPECT_FALSE(engine::SpawnDetached({}, &error));
}

} // namespace
