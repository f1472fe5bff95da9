/*
 * Holds the text of the keys as compile-time constants and builds those that depend on a level,
 * wave, zone, basis, module or log number. Nothing here reads or writes storage: callers pass the
 * returned text on, as AnaliticsManager does with BasisUses. Reader and writer of a value meet
 * through the exact text alone, so changing a literal or a builder's format cuts off whatever was
 * saved under the old one. That holds for unusual spellings too.
 */
#pragma once
// Stored-key names, localisation-key prefixes and key builders.
#include <string>

namespace game {

class AllPlayerPreffKeys {
public:
    // Scoped, so an int needs a cast to become one of these; such a cast is how a value outside
    // the three can reach ModeKey.
    enum class ModeKeyType : int { USES = 0, WINS = 1, BUY = 2 };

    // A prefix, to be completed through a std::string. Adding an int straight to the pointer would
    // skip characters instead: ELEMENT_TITLE_KEY + 3 is "ment/element_title_".
    static constexpr const char* ELEMENT_TITLE_KEY = "element/element_title_";
    static constexpr const char* MODULE_TITLE_KEY = "modules/module_title_";
    static constexpr const char* MODULE_DESCRIPTION_KEY = "modules/module_description_";
    static constexpr const char* MODULE_ADVANCED_DESCRIPTION_KEY = "modules/module_advanced_description_";
    // Complete as it stands, with no trailing underscore, unlike the prefixes above.
    static constexpr const char* CRYSTAL_DESCRIPTION = "cristal_description";
    static constexpr const char* GOLD_DESCRIPTION = "gold_description";
    // The stored text differs from the constant's name, so look for "FirstTimeInMenu" in saved
    // data.
    static constexpr const char* HAS_BEEN_IN_PROTOTYPE_PANEL = "FirstTimeInMenu";
    static constexpr const char* SHOWED_BASIS = "SHOWED_BASIS";
    static constexpr const char* SHOWED_ELEMENT = "SHOWED_ELEMENT";
    static constexpr const char* SHOWED_MODULE = "SHOWED_MODULE";
    static constexpr const char* SHOWED_UPGRADE = "SHOWED_UPGRADE";
    static constexpr const char* HAS_MODES = "HAS_MODES";
    static constexpr const char* HAS_ELEMENT = "HAS_ELEMENT";
    static constexpr const char* IS_OLD_PLAYER = "is_old_player";
    static constexpr const char* DOOR_OPENED = "door_opened";
    // Integer flag (1 = set): a rocket hit has left its target dead.
    static constexpr const char* KILL_BUY_ROCKET = "kill_buy_rocket";

    // Lifetime statistics.
    static constexpr const char* ID = "PLAYER_ID";
    // From here on, many of these names serve a second purpose: AnaliticsManager prints them as
    // the labels of its report, so renaming one alters that text as well.
    static constexpr const char* APP_STARTED = "APP_STARTED";
    static constexpr const char* LAST_GAME_SOUL_SAFE = "last_game_soul_safe";
    static constexpr const char* LAST_GAME_STARS = "last_game_stars";
    static constexpr const char* GAMES_PLAYED = "GAMES_PLAYED";
    static constexpr const char* ENEMIES_KILLED = "ENEMIES_KILLED";
    static constexpr const char* TOWERS_BUILD = "TOWERS_BUILD";
    static constexpr const char* TOWERS_SOLD = "TOWERS_SOLD";
    static constexpr const char* ENERGY_SPENT = "ENERGY_SPENT";
    static constexpr const char* GAMES_WON = "GAMES_WON";
    static constexpr const char* SOULS_LOST = "SOULS_LOST";
    static constexpr const char* GOLD_EARNED = "GOLD_EARNED";
    static constexpr const char* GOLD_BOUGHT = "GOLD_BOUGHT";
    static constexpr const char* GOLD_ADVETISED = "GOLD_ADVETISED";
    static constexpr const char* CRYSTAL_EARNED = "CRYSTAL_EARNED";
    static constexpr const char* CRYSTAL_BOUGHT = "CRYSTAL_BOUGHT";
    static constexpr const char* GOLD_SPENT = "GOLD_SPENT";
    static constexpr const char* MAX_DAMAGE = "MAX_DAMAGE";
    static constexpr const char* FINISHED_WITH_MORE_SOULS = "FINISHED_WITH_MORE_SOULS";
    static constexpr const char* MAX_ENERGY = "MAX_ENERGY";
    static constexpr const char* WAVES_ELEMINATED = "WAVES_ELEMINATED";
    static constexpr const char* LEVELS_COMPLETED = "LEVELS_COMPLETED";
    static constexpr const char* MISSION_SELECTION_TIME = "MISSION_SELECTION_TIME";
    static constexpr const char* PROTOTYPE_PANEL_TIME = "PROTOTYPE_PANEL_TIME";
    static constexpr const char* APP_TIME = "APP_TIME";
    static constexpr const char* GAME_TIME = "GAME_TIME";
    static constexpr const char* MODE_BUY_ORDER = "MODE_BUY_ORDER";
    static constexpr const char* LOGS_COUNT = "LOGS_COUNT";

    // Used by nothing; kept with the rest of the vocabulary.
    static constexpr const char* ELEMENT_DESCRIPTION_KEY = "element/element_description_";
    static constexpr const char* BASIS_TITLE_KEY = "basis/basis_title_";
    static constexpr const char* BASIS_DESCRIPTION_KEY = "basis/basis_description_";
    static constexpr const char* NONE = "None";
    static constexpr const char* FIRST_GAME = "FIRST_GAME";

    // The number is written in plain decimal without padding or a range check: level 3 gives
    // "LEVEL_3_TRIES".
    static std::string LevelTriesKey(int level) { return "LEVEL_" + std::to_string(level) + "_TRIES"; }
    // `className` is the module's class name; a type outside USES, WINS, BUY gives "Error".
    static std::string ModeKey(const std::string& className, ModeKeyType type) {
        // With no default case, compilers can warn when a new enumerator is left out here.
        switch (type) {
        case ModeKeyType::USES: return className + "_USES";
        case ModeKeyType::WINS: return className + "_WINS";
        case ModeKeyType::BUY: return className + "_BUY";
        }
        // The class name is not part of this result, so every unlisted type shares the one key.
        return "Error";
    }
    // Keyed by name, while BasisDamage is keyed by number: "BASIS_Rocket_USES" beside
    // "BASIS_3_DAMAGE". The two arguments are not interchangeable.
    static std::string BasisUses(const std::string& basisName) { return "BASIS_" + basisName + "_USES"; }
    static std::string BasisDamage(int basisNum) { return "BASIS_" + std::to_string(basisNum) + "_DAMAGE"; }
    // The word between the numbers keeps pairs apart: level 1, zone 12 gives
    // "LEVEL_1_ZONE_12_DAMAGE" and level 11, zone 2 gives "LEVEL_11_ZONE_2_DAMAGE".
    static std::string DropZoneDamage(int level, int zone) {
        return "LEVEL_" + std::to_string(level) + "_ZONE_" + std::to_string(zone) + "_DAMAGE";
    }
    // Level comes first and both are ints, so swapped arguments compile and name another entry:
    // (2, 5) gives "LEVEL_2_LOST_ON_WAVE_5".
    static std::string LevelWaveLoses(int level, int wave) {
        return "LEVEL_" + std::to_string(level) + "_LOST_ON_WAVE_" + std::to_string(wave);
    }
    // Cannot collide with LOGS_COUNT, since an underscore follows "LOG" here.
    static std::string Log(int logNum) { return "LOG_" + std::to_string(logNum); }
};

} // namespace game
