/*
 * Answers the phone queries from values read once in the constructor, from the environment's
 * locale and from the system clock. Links take one path: OpenStorePage fills in its template and
 * calls OpenUrl, which checks the link and then logs it or hands it to the launcher. The screen
 * resolution is only a remembered value here; setting it changes no display.
 */
#include "engine/services/LocalPhoneSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/services/BuildSettings.h"
#include "engine/services/Launcher.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only links of these kinds go to the opener; nothing that could read as an option or a file.
bool IsOpenableLink(const std::string& url) {
    if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "mailto:"))
        return false;
    // Refuses spaces, control characters and delete. The cast matters where char is signed: bytes
    // of non-ASCII text would be negative and pass for control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        // Unreserved characters stay and every other byte becomes % and two hex digits, high half
        // first: "a b/c" gives "a%20b%2Fc".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int64_t UnixTicksNow() {
    using namespace std::chrono;
    return duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(system_clock::now().time_since_epoch())
        .count();
}

} // namespace

LocalPhoneSystem::LocalPhoneSystem(const BuildSettings& settings, bool headless, Launcher launcher)
    : installed_(settings.GetStringList("phone/installedApps")), storePage_(settings.GetString("links/storePage")),
      language_(LanguageFromLocale(EnvironmentLocale())), headless_(headless), launcher_(std::move(launcher)),
      resolution_{settings.GetInt("phone/screenWidth", 1280), settings.GetInt("phone/screenHeight", 720)} {
    // An empty launcher is replaced here, so OpenUrl can call launcher_ without testing it.
    if (!launcher_) launcher_ = [](const std::vector<std::string>& argv, std::string* error) {
        return SpawnDetached(argv, error);
    };
    const std::string language = settings.GetString("phone/language");
    if (!language.empty()) {
        // The initializer list already set the language from the locale; a name that is not
        // recognized leaves that choice in place.
        if (auto l = FromName<SystemLanguage>(language)) language_ = *l;
        else Log::Warning("build settings: phone/language '", language, "' is not a language name");
    }
}

std::string LocalPhoneSystem::EnvironmentLocale() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the others and an
    // empty one is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

bool LocalPhoneSystem::IsAppInstalled(const std::string& storeId) {
    return std::find(installed_.begin(), installed_.end(), storeId) != installed_.end();
}

void LocalPhoneSystem::OpenUrl(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("open link: refused '", url, "' (only https, http and mailto links are opened)");
        return;
    }
    // Comes after the link check, so a refused link is reported alike with and without a display.
    if (headless_) {
        Log::Info("open link: ", url);
        return;
    }
    std::string error;
    // The link is an argument of its own, so no shell interprets it. Success means the opener was
    // started, not that it could show the link.
    if (!launcher_({"xdg-open", url}, &error)) Log::Warning("open link: ", url, " could not be opened: ", error);
}

void LocalPhoneSystem::OpenStorePage(const std::string& storeId) {
    if (storePage_.empty()) {
        Log::Warning("open store page: the build settings give no links/storePage");
        return;
    }
    std::string url = storePage_;
    const size_t at = url.find("{id}");
    // Encoding keeps characters such as / or & in the id from changing the link's structure. Only
    // the first "{id}" is filled in, and a page without one is opened as it stands.
    if (at != std::string::npos) url.replace(at, 4, PercentEncode(storeId));
    OpenUrl(url);
}

int64_t LocalPhoneSystem::UtcTicks() const { return kTicksAtUnixEpoch + UnixTicksNow(); }

int64_t LocalPhoneSystem::LocalTicks() const {
    const int64_t unixTicks = UnixTicksNow();
    std::time_t seconds = static_cast<std::time_t>(unixTicks / kTicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the offset in seconds east of UTC for this moment, daylight saving included:
    // two hours ahead adds 7200 * kTicksPerSecond. Adding it to unixTicks keeps the fraction of a
    // second that the time_t above dropped.
    return kTicksAtUnixEpoch + unixTicks + int64_t{local.tm_gmtoff} * kTicksPerSecond;
}

void LocalPhoneSystem::SetScreenNeverSleeps(bool neverSleeps) {
    // Remembered before the video check, so ScreenNeverSleeps gives the requested value even when
    // SDL video is not running.
    neverSleeps_ = neverSleeps;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (neverSleeps) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

} // namespace engine
