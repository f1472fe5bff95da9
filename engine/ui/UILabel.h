#pragma once
// Text in the UI, with colour tags (see UIText.h), a font size in UI units,
// alignment, and what to do when the text does not fit the widget's size.
#include <string>
#include <vector>

#include "engine/ui/UIText.h"
#include "engine/ui/UIWidget.h"
#include "engine/util/EnumNames.h"

namespace engine {

// ShrinkContent: wrap at the width and shrink the font until the text fits. ClampContent:
// wrap and drop the lines below the height. ResizeFreely: one line per "\n", the widget
// takes the text's size. ResizeHeight: wrap at the width, the height follows the text.
enum class UILabelOverflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
// Automatic follows the pivot (left pivots align left, ...).
enum class UITextAlignment { Automatic, Left, Center, Right };

// A copy of the text drawn behind it in effectColor: Shadow once, offset by effectDistance
// right and down; Outline four times (diagonally); Outline8 eight times, round the text.
enum class UILabelEffect { None, Shadow, Outline, Outline8 };

template <> struct EnumNames<UILabelEffect> {
    static constexpr EnumName<UILabelEffect> values[] = {{UILabelEffect::None, "None"},
                                                         {UILabelEffect::Shadow, "Shadow"},
                                                         {UILabelEffect::Outline, "Outline"},
                                                         {UILabelEffect::Outline8, "Outline8"}};
};
template <> struct EnumNames<UILabelOverflow> {
    static constexpr EnumName<UILabelOverflow> values[] = {{UILabelOverflow::ShrinkContent, "ShrinkContent"},
                                                           {UILabelOverflow::ClampContent, "ClampContent"},
                                                           {UILabelOverflow::ResizeFreely, "ResizeFreely"},
                                                           {UILabelOverflow::ResizeHeight, "ResizeHeight"}};
};
template <> struct EnumNames<UITextAlignment> {
    static constexpr EnumName<UITextAlignment> values[] = {{UITextAlignment::Automatic, "Automatic"},
                                                           {UITextAlignment::Left, "Left"},
                                                           {UITextAlignment::Center, "Center"},
                                                           {UITextAlignment::Right, "Right"}};
};

class UILabel : public UIWidget {
public:
    std::string text;
    int fontSize = 20;
    UILabelOverflow overflowMethod = UILabelOverflow::ShrinkContent;
    UITextAlignment alignment = UITextAlignment::Automatic;
    bool multiLine = true; // wrap at the width
    int maxLineCount = 0;  // 0: no limit
    UILabelEffect effectStyle = UILabelEffect::None;
    Color effectColor = Color::black();
    Vector2 effectDistance{1.0f, 1.0f}; // UI units

    // Where the effect's copies are drawn, in UI units from the text (y up); none without an effect.
    std::vector<Vector2> EffectOffsets() const;

    // The text broken into lines for the current settings (ResizeFreely and ResizeHeight
    // also set the widget's size here).
    const TextLayout& ProcessText();
    // The size of the text as printed, in UI units.
    Vector2 printedSize();
    UITextAlignment effectiveAlignment() const;
    // Takes the size of the text on one line per "\n".
    void MakePixelPerfect() override;
    void Refresh() override { ProcessText(); }

    template <class V> void Fields(V& v) {
        UIWidget::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("overflowMethod", overflowMethod);
        v("alignment", alignment);
        v("multiLine", multiLine);
        v("maxLineCount", maxLineCount);
        v("effectStyle", effectStyle);
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
    }

private:
    struct Key {
        std::string text;
        int fontSize, width, height, maxLines;
        UILabelOverflow overflow;
        bool multiLine;
        bool fixedMetrics;
        bool operator==(const Key&) const = default;
    };
    Key cacheKey_{};
    bool cached_ = false;
    TextLayout layout_;
};

} // namespace engine
