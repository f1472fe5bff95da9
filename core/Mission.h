/*
 * Holds the tunable numbers of one level, with in-class defaults that stand wherever nothing
 * overwrites them, and lists them by name for a visitor.
 */
#pragma once
// A campaign level (the registry also holds one for the endless mode).
#include <string>

#include "engine/content/Asset.h"

namespace game {

class Mission : public engine::Asset {
public:
    std::string LevelName;
    int Level = 1;
    int Gold = 100;
    int CrystalPerStar = 10;
    int StartEnergy = 90;
    int CountSoul = 10;
    float DifficultyFactor = 2;
    float GoldFactor = 2;
    bool HaveChalange = false;
    int StartEnergyChallenge = 100;
    int CountSoulChallenge = 10;

    // The base class's fields go first, then these. The quoted names are the keys a visitor sees,
    // so renaming one, HaveChalange included, breaks the match with data stored under it.
    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("LevelName", LevelName);
        v("Level", Level);
        v("Gold", Gold);
        v("CrystalPerStar", CrystalPerStar);
        v("StartEnergy", StartEnergy);
        v("CountSoul", CountSoul);
        v("DifficultyFactor", DifficultyFactor);
        v("GoldFactor", GoldFactor);
        v("HaveChalange", HaveChalange);
        v("StartEnergyChallenge", StartEnergyChallenge);
        v("CountSoulChallenge", CountSoulChallenge);
    }
};

} // namespace game
