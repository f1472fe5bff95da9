#pragma once
// Number conventions of a culture: the device's current culture decides how
// floats are written in texts (0.2 or 0,2). Process-wide, like the platform's.
#include <string>
#include <string_view>

namespace engine {

struct Culture {
    std::string name;  // "" for the invariant culture, else a language code ("de")
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";

    static const Culture& Invariant();
    // A known culture by language ("de", "de-DE", "de_DE.UTF-8"); null when unknown.
    static const Culture* Find(std::string_view name);
    // From LC_ALL, LC_NUMERIC or LANG, the first that is set; invariant when it names no known culture.
    static const Culture& FromEnvironment();

    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
};

// Sets the current culture for its lifetime (tests).
class CultureScope {
public:
    explicit CultureScope(const Culture& culture) : previous_(Culture::Current()) { Culture::SetCurrent(culture); }
    explicit CultureScope(std::string_view name);
    ~CultureScope() { Culture::SetCurrent(previous_); }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    Culture previous_;
};

} // namespace engine
