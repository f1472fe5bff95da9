/*
 * Flattens the player's statistics into one line of text: the counters, then the player id, then
 * the use count of each listed basis. Counters and id come from StatisticsManager's static
 * getters, the basis counts straight from the current settings.
 */
#include "core/AnaliticsManager.h"

#include <utility>

#include "core/StatisticsManager.h"
#include "engine/object/GameObject.h"
#include "engine/storage/Settings.h"

namespace game {

void AnaliticsManager::Awake() {
    // When no such object is found, the member keeps its earlier value.
    if (engine::GameObject* go = engine::GameObject::Find("StatisticsManager"))
        statistics = go->GetComponent<StatisticsManager>();
}

// The text is built and dropped; the cast marks that as intended.
void AnaliticsManager::Start() { (void)CollectStatistics(); }

std::string AnaliticsManager::CollectStatistics() {
    using S = StatisticsManager;
    using K = AllPlayerPreffKeys;
    const std::pair<const char*, int> counters[] = {
        {K::GAMES_PLAYED, S::GAMES_PLAYED()},   {K::APP_STARTED, S::APP_STARTED()},
        {K::ENEMIES_KILLED, S::ENEMIES_KILLED()}, {K::TOWERS_BUILD, S::TOWERS_BUILD()},
        {K::TOWERS_SOLD, S::TOWERS_SOLD()},     {K::ENERGY_SPENT, S::ENERGY_SPENT()},
        {K::GAMES_WON, S::GAMES_WON()},         {K::SOULS_LOST, S::SOULS_LOST()},
        {K::GOLD_EARNED, S::GOLD_EARNED()},     {K::GOLD_BOUGHT, S::GOLD_BOUGHT()},
        {K::GOLD_ADVETISED, S::GOLD_ADVETISED()}, {K::CRYSTAL_EARNED, S::CRYSTAL_EARNED()},
        {K::CRYSTAL_BOUGHT, S::CRYSTAL_BOUGHT()}, {K::GOLD_SPENT, S::GOLD_SPENT()},
        {K::WAVES_ELEMINATED, S::WAVES_ELEMINATED()}, {K::LEVELS_COMPLETED, S::LEVELS_COMPLETED()},
    };
    std::string text;
    // The separator also follows the last entry: three games give "GAMES_PLAYED:3 ; ".
    auto add = [&text](const std::string& key, const std::string& value) { text += key + ":" + value + " ; "; };
    for (const auto& [key, value] : counters) add(key, std::to_string(value));
    add("id", S::ID());
    // The first name goes into the settings key, the second is the printed label. They differ for
    // Arrows: BASIS_Arrows_USES is read and shown as Gatling.
    const std::pair<const char*, const char*> bases[] = {
        {"Arrows", "Gatling"}, {"Disruptor", "Disruptor"}, {"Gauss", "Gauss"}, {"GaussPremium", "GaussPremium"},
        {"Laser", "Laser"},    {"LaserPremium", "LaserPremium"}, {"Mortar", "Mortar"}, {"Rocket", "Rocket"},
        {"RocketPremium", "RocketPremium"}};
    for (const auto& [basis, label] : bases)
        add(label, std::to_string(engine::Settings::Current().GetInt(K::BasisUses(basis))));
    return text;
}

} // namespace game
