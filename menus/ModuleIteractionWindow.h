#pragma once
// The pop-up that explains the selected module in the open prototype: title
// and description, one icon per copy of it (and per mirror copying it), and one
// stat line per line of its description text, each with its base value and a
// counter for every other module adding to it. It only reads the text.
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/PanelView.h"

namespace game {

// One stat line of the window.
class ModuleIteractionLabelData : public engine::Component {
public:
    static constexpr const char* greenString = "[55ff55]";
    static constexpr const char* redString = "[ff5555]";
    static constexpr const char* finishString = "[-]";

    // What a line shows: its text, then (counter text, icon sprite) per contributor.
    struct Parsed {
        std::string text;
        std::vector<std::pair<std::string, std::string>> counters;
    };

    engine::Ref<engine::UILabel> DescritpionLabel;
    std::vector<engine::Ref<engine::UILabel>> countsLabel;
    std::vector<engine::Ref<engine::UISprite>> bgSprite;
    bool IsFree = true;

    static bool IsPercentKey(const std::string& key);
    static bool IsInvertedKey(const std::string& key);
    // Whether a base value is a number in the player's locale and is formatted.
    static bool IsNumber(const std::string& piece);
    // The line's text and contributors; contributors beyond `maxCounters` are left out.
    static Parsed Parse(const std::string& line, size_t maxCounters);

    void Init(const std::string& line);
    void Hide();

    template <class V> void Fields(V& v) {
        v("DescritpionLabel", DescritpionLabel);
        v("countsLabel", countsLabel);
        v("bgSprite", bgSprite);
    }

private:
    size_t Usable() const { return std::min(countsLabel.size(), bgSprite.size()); }
    engine::Routine ShowCounters(Parsed parsed);
};

class ModuleIteractionWindow : public PanelView {
public:
    engine::Ref<engine::UILabel> tittleLabel;
    std::vector<engine::Ref<engine::UISprite>> mods;
    std::vector<engine::Ref<ModuleIteractionLabelData>> list;
    engine::Ref<ModuleIteractionLabelData> statsPrefab;
    engine::Ref<engine::UIGrid> grid;
    std::vector<std::string> save;

    void ShowModsWindow(std::string text, int sameCount, int mirrorCount);
    void CloseButtonClick() { Hide(); }

    void Show() override;
    void Hide() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("tittleLabel", tittleLabel);
        v("mods", mods);
        v("statsPrefab", statsPrefab);
        v("grid", grid);
    }

private:
    bool subscribed_ = false;
};

} // namespace game
