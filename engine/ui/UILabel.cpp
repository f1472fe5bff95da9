/*
 * Breaks a label's text into lines and fits them to the widget, or the widget to them, as the
 * overflow mode asks. ProcessText does this work and keeps the result with a key of its inputs, so
 * printedSize and Refresh cost little until something changes. In the two resize modes it also
 * writes the widget's width or height, so reading the printed size can change the widget.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>

#include "engine/ui/UIFont.h"

namespace engine {

const TextLayout& UILabel::ProcessText() {
    Key key{text, fontSize, width, height, maxLineCount, overflowMethod, multiLine, UIFont::fixedMetrics()};
    // The returned reference is to the member layout, whose contents the next call with changed
    // inputs replaces.
    if (cached_ && key == cacheKey_) return layout_;
    UIFont& font = UIFont::Default();
    int size = std::max(fontSize, 1);
    int wrap = multiLine ? width : 0;
    switch (overflowMethod) {
    case UILabelOverflow::ResizeFreely:
        layout_ = LayoutText(text, size, 0, maxLineCount, font);
        width = layout_.width;
        height = layout_.height;
        break;
    case UILabelOverflow::ResizeHeight:
        layout_ = LayoutText(text, size, wrap, maxLineCount, font);
        height = layout_.height;
        break;
    case UILabelOverflow::ClampContent: {
        layout_ = LayoutText(text, size, wrap, maxLineCount, font);
        // Only whole lines count: height 50 with line height 24 gives 2, so a third line is
        // dropped and the layout becomes 48 high. The width is then measured again, as the widest
        // line may be among those dropped.
        int fit = layout_.lineHeight > 0 ? height / layout_.lineHeight : 0;
        if (static_cast<int>(layout_.lines.size()) > fit) {
            layout_.lines.resize(static_cast<size_t>(std::max(fit, 0)));
            layout_.height = static_cast<int>(layout_.lines.size()) * layout_.lineHeight;
            layout_.width = 0;
            for (const TextLine& l : layout_.lines) layout_.width = std::max(layout_.width, l.width);
        }
        break;
    }
    case UILabelOverflow::ShrinkContent:
        // Tries each size downwards from fontSize and stops at the first that fits. If none does,
        // the layout made at size 1 stays.
        for (; size >= 1; --size) {
            layout_ = LayoutText(text, size, wrap, maxLineCount, font);
            if (layout_.width <= width && layout_.height <= height) break;
        }
        break;
    }
    // Built again rather than reusing the first key, because the resize modes have just changed
    // width or height; the old key would miss on the next call.
    cacheKey_ = Key{text, fontSize, width, height, maxLineCount, overflowMethod, multiLine, UIFont::fixedMetrics()};
    cached_ = true;
    return layout_;
}

Vector2 UILabel::printedSize() {
    const TextLayout& l = ProcessText();
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

UITextAlignment UILabel::effectiveAlignment() const {
    if (alignment != UITextAlignment::Automatic) return alignment;
    float x = pivotOffset().x;
    // The limits lie between the pivot fractions: 0 gives Left, 0.5 Center and 1 Right.
    return x < 0.25f ? UITextAlignment::Left : (x > 0.75f ? UITextAlignment::Right : UITextAlignment::Center);
}

std::vector<Vector2> UILabel::EffectOffsets() const {
    const float x = effectDistance.x, y = effectDistance.y;
    switch (effectStyle) {
    case UILabelEffect::None: return {};
    // UI space has y up, so the minus sign puts the shadow below: distance (1, 1) gives (1, -1).
    case UILabelEffect::Shadow: return {{x, -y}};
    case UILabelEffect::Outline: return {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
    case UILabelEffect::Outline8: return {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {x, 0}, {-x, 0}, {0, y}, {0, -y}};
    }
    return {};
}

void UILabel::MakePixelPerfect() {
    // Wrap width 0 ignores the present width. The cached layout is left alone; a changed size no
    // longer matches its key.
    TextLayout l = LayoutText(text, std::max(fontSize, 1), 0, maxLineCount, UIFont::Default());
    width = l.width;
    height = l.height;
}

} // namespace engine
