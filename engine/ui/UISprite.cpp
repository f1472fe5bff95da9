/*
 * Reads borders and natural size from the atlas entry on every call; without an entry, borders are
 * zero and the size stays unchanged.
 */
#include "engine/ui/UISprite.h"

namespace engine {

const UISpriteData* UISprite::GetAtlasSprite() const {
    auto a = activeAtlas();
    return a ? a->GetSprite(spriteName) : nullptr;
}

std::array<int, 4> UISprite::border() const {
    const UISpriteData* d = GetAtlasSprite();
    return d ? d->border : std::array<int, 4>{};
}

void UISprite::MakePixelPerfect() {
    if (const UISpriteData* d = GetAtlasSprite()) SetDimensions(d->width, d->height);
}

} // namespace engine
