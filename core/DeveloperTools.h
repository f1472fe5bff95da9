#pragma once
// Whether the developer tools may act: always in development builds, and in
// other builds only when the game was started with the developer flag. The
// tools change the player's progress, so a player's build never runs them by
// accident.
namespace game {

class DeveloperTools {
public:
    static bool Enabled();
    // Set once at start-up from the command line (tests set it around a case).
    static void SetFlag(bool on);
    static bool DevelopmentBuild();
};

} // namespace game
