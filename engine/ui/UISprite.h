#pragma once
// A named sprite of an atlas (the default atlas when none is set). A name the
// atlas does not hold draws as a plain rectangle of the widget's colour.
#include <memory>
#include <string>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBasicSprite.h"

namespace engine {

class UISprite : public UIBasicSprite {
public:
    std::shared_ptr<UIAtlas> atlas;
    std::string spriteName;

    // The atlas in use: the one set, else the default one (none when it cannot be read).
    std::shared_ptr<UIAtlas> activeAtlas() const { return atlas ? atlas : UIAtlas::Default(); }
    // The atlas entry for spriteName, or none.
    const UISpriteData* GetAtlasSprite() const;
    // The entry's left, right, top and bottom borders (0 without an entry).
    std::array<int, 4> border() const;
    // Takes the entry's natural size.
    void MakePixelPerfect() override;

    template <class V> void Fields(V& v) {
        UIBasicSprite::Fields(v);
        v("atlas", atlas);
        v("spriteName", spriteName);
    }
};

} // namespace engine
