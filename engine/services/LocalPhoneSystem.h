#pragma once
// The phone system on a desktop: installed apps come from the build settings'
// list, links go to the desktop's opener (xdg-open) without a shell, or to the
// log when there is no display; the language comes from the locale and the
// clock from the system.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/PhoneSystem.h"

namespace engine {

class BuildSettings;

class LocalPhoneSystem : public PhoneSystem {
public:
    // Starts a program from an argument vector; SpawnDetached by default.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;

    // Reads "phone/installedApps", "phone/language" (a language name that overrides the locale),
    // "phone/screenWidth", "phone/screenHeight" and "links/storePage" (a link with "{id}").
    LocalPhoneSystem(const BuildSettings& settings, bool headless, Launcher launcher = {});

    bool IsAppInstalled(const std::string& storeId) override;
    void OpenUrl(const std::string& url) override;
    void OpenStorePage(const std::string& storeId) override;
    SystemLanguage Language() const override { return language_; }
    int64_t LocalTicks() const override;
    int64_t UtcTicks() const override;
    int GameServicesAvailability() override { return 0; }
    void SetScreenNeverSleeps(bool neverSleeps) override;
    bool ScreenNeverSleeps() const override { return neverSleeps_; }
    ScreenSize ScreenResolution() const override { return resolution_; }
    void SetScreenResolution(ScreenSize size) override { resolution_ = size; }

    // The locale of the environment (LC_ALL, LC_MESSAGES, LANG).
    static std::string EnvironmentLocale();

private:
    std::vector<std::string> installed_;
    std::string storePage_;
    SystemLanguage language_;
    bool headless_;
    Launcher launcher_;
    bool neverSleeps_ = false;
    ScreenSize resolution_;
};

} // namespace engine
