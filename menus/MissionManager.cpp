#include "menus/MissionManager.h"

#include "core/DataAssetDatabase.h"
#include "core/StoredRecordBackup.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/Settings.h"
#include "engine/storage/XmlRecord.h"
#include "engine/util/Log.h"

namespace game {

engine::Ref<MissionManager> MissionManager::Link;

namespace {
// Stars go from 0 to 3; any other number makes the record unreadable.
void CheckStoredNumbers(const MissionItem& item) {
    const std::pair<const char*, int> stars[] = {{"Stars", item.Stars}, {"StarsInHardMode", item.StarsInHardMode}};
    for (const auto& [name, v] : stars)
        if (v < 0 || v > 3)
            throw engine::RecordError(std::string("MissionItem/") + name + ": " + std::to_string(v) + " is out of range");
}
} // namespace

std::string MissionManager::MissionKey(const std::string& levelName, int level) {
    return levelName + "_" + std::to_string(level);
}

std::shared_ptr<MissionItem> MissionManager::LoadMission(int level) {
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(level);
    if (!asset) {
        // The registry has logged the missing mission; nothing can be stored without its name.
        auto blank = std::make_shared<MissionItem>();
        blank->Level = level;
        return blank;
    }
    return LoadMission(asset->LevelName, level);
}

std::shared_ptr<MissionItem> MissionManager::LoadMission(const std::string& name, int level) {
    engine::Log::Info("LoadMission");
    const std::string key = MissionKey(name, level);
    auto fresh = [&] {
        auto item = std::make_shared<MissionItem>();
        item->Level = level;
        item->LevelName = name;
        item->LevelKey = key;
        return item;
    };
    const std::string text = engine::Settings::Current().GetStoredText(key);
    if (text.empty()) return fresh();
    auto item = std::make_shared<MissionItem>();
    try {
        engine::ReadXmlRecord(text, *item);
        CheckStoredNumbers(*item);
    } catch (const engine::RecordError& e) {
        // Kept aside: the next save of this mission would otherwise overwrite it.
        const std::string backup = StoredRecordBackup::KeepAside(key, text);
        engine::Log::Warning("mission record '", key, "' cannot be read, using a fresh one (", e.what(),
                             "); kept under '", backup, "'");
        return fresh();
    }
    return item;
}

int MissionManager::GetCountMissionComplite() const {
    int count = 0;
    for (const auto& item : missionItems)
        if (item && (item->Stars > 0 || item->StarsInHardMode > 0)) ++count;
    return count;
}

int MissionManager::CompletedMissionsCount() {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    const int n = db ? db->MissionCount() : 0;
    for (int level = 1; level <= n; ++level)
        if (LoadMission(level)->Stars == 0) return level - 1;
    return n;
}

void MissionManager::SetOpenMissionS(int EndLevel, int startLevel) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    const int n = db ? db->MissionCount() : 0;
    std::vector<std::shared_ptr<MissionItem>> items;
    for (int level = 1; level <= n; ++level) {
        auto item = LoadMission(level);
        if (level >= startLevel && level <= EndLevel) item->Stars = 3;
        if (level > EndLevel) item->Stars = 0;
        if (!items.empty()) item->IsBlock = items.back()->Stars == 0;
        if (startLevel == 1 && level == 1) {
            item->Stars = 3;
            item->IsBlock = false;
        }
        items.push_back(item);
    }
    if (Link) Link->missionItems = items;
    engine::Settings& settings = engine::Settings::Current();
    for (const auto& item : items) settings.SetString(item->LevelKey, engine::WriteXmlRecord(*item));
}

} // namespace game
