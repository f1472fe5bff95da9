/*
 * Stands in for the phone: queries read public fields that a test may change at any time, and
 * requests go into lists it can read back. The install and availability queries can be told to
 * throw instead. The resolution and the never-sleep flag are kept when set, so code that changes
 * one reads its own value afterwards. Nothing here moves the clock; the ticks stay put until a
 * test assigns them.
 */
#pragma once
// A phone system for tests: answers from its fields (installed apps, language,
// clock, services availability) and records the links it was asked to open.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/PhoneSystem.h"

namespace testing_support {

class RecordingPhoneSystem : public engine::PhoneSystem {
public:
    bool IsAppInstalled(const std::string& storeId) override {
        // Recorded before the possible throw, so a failing query still shows up in installQueries.
        installQueries.push_back(storeId);
        if (installQueryFails) throw std::runtime_error("package manager not reachable");
        return std::find(installedApps.begin(), installedApps.end(), storeId) != installedApps.end();
    }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void OpenStorePage(const std::string& storeId) override { openedStorePages.push_back(storeId); }
    engine::SystemLanguage Language() const override { return language; }
    int64_t LocalTicks() const override { return localTicks; }
    int64_t UtcTicks() const override { return utcTicks; }
    int GameServicesAvailability() override {
        if (availabilityQueryFails) throw std::runtime_error("availability query failed");
        return availability;
    }
    void SetScreenNeverSleeps(bool v) override { neverSleeps = v; }
    bool ScreenNeverSleeps() const override { return neverSleeps; }
    engine::ScreenSize ScreenResolution() const override { return resolution; }
    void SetScreenResolution(engine::ScreenSize size) override {
        // The new size becomes the answer of ScreenResolution, while resolutionsSet keeps every
        // request, repeats included.
        resolution = size;
        resolutionsSet.push_back(size);
    }

    // Answers.
    std::vector<std::string> installedApps;
    bool installQueryFails = false;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    // Local and UTC time start equal, as in a zone with no offset; a test about time zones sets
    // them apart.
    int64_t localTicks = engine::TicksFromCivil(2024, 1, 1);
    int64_t utcTicks = engine::TicksFromCivil(2024, 1, 1);
    int availability = 0;
    bool availabilityQueryFails = false;
    engine::ScreenSize resolution{1080, 2340};

    // Calls seen.
    std::vector<std::string> installQueries;
    std::vector<std::string> openedUrls;
    std::vector<std::string> openedStorePages;
    std::vector<engine::ScreenSize> resolutionsSet;
    bool neverSleeps = false;
};

} // namespace testing_support
