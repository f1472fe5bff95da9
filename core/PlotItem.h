/*
 * Describes a dialogue as an ordered list of lines, each with its speaker, side, two portraits and
 * text key. A PlotItem owns its lines by value, while the portraits are shared textures.
 */
#pragma once
// Story dialogues.
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/content/Asset.h"
#include "engine/render/Material.h"

namespace game {

struct PlotDataItem {
    std::string speakerName; // localisation key under "plots/"
    CHARACTER_POSITION speakerPosition = CHARACTER_POSITION::RIGHT;
    std::shared_ptr<engine::Texture> rightCharacter;
    std::shared_ptr<engine::Texture> leftCharacter;
    std::string speakerText; // localisation key under "plots/"

    // Both the speaker's name and the text are keys, not display text, so a reader must look them
    // up before showing them.
    template <class V> void Fields(V& v) {
        v("speakerName", speakerName);
        v("speakerPosition", speakerPosition);
        v("rightCharacter", rightCharacter);
        v("leftCharacter", leftCharacter);
        v("speakerText", speakerText);
    }
};

class PlotItem : public engine::Asset {
public:
    std::string PlotName;
    std::vector<PlotDataItem> plotsData;

    // A reference into this asset: it must not outlive the item, and changing plotsData can
    // invalidate its elements.
    const std::vector<PlotDataItem>& GetData() const { return plotsData; }

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("PlotName", PlotName);
        v("plotsData", plotsData);
    }
};

} // namespace game
