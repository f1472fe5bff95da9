#pragma once
// What the game's texts need before the first scene: the culture numbers are
// written in, and a first language, so that screens show texts, not keys.
#include <string>
#include <vector>

namespace engine {

// The languages with a file to start in, best first: `stored` (the player's choice), the
// language of `locale` ("ru_RU.UTF-8" -> "ru"), "en", then the others in name order.
std::vector<std::string> StartLanguages(const std::string& stored, const std::string& locale);

// Sets the culture from the environment and the first of StartLanguages (for `stored` and
// the environment's locale) whose file reads. Returns the language set, "" when none could
// be (logged).
std::string StartText(const std::string& stored);

} // namespace engine
