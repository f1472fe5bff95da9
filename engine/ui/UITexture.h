#pragma once
// A picture by texture name. The window draws content/ui/textures/<name>.png
// when there is one, else a rectangle of the widget's colour.
#include <memory>

#include "engine/render/Material.h"
#include "engine/ui/UIBasicSprite.h"

namespace engine {

class UITexture : public UIBasicSprite {
public:
    std::shared_ptr<Texture> mainTexture;

    template <class V> void Fields(V& v) {
        UIBasicSprite::Fields(v);
        v("mainTexture", mainTexture);
    }
};

} // namespace engine
