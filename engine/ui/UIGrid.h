#pragma once
// Lays the active children out in cells of cellWidth x cellHeight: along a row
// (Horizontal) or a column (Vertical), starting a new one after maxPerLine
// cells (0: never), first cell at the origin, rows going down. The pivot
// places the whole block (TopLeft: the first cell's position at the origin).
// Lays out on its first frame, on Reposition(), and on the frame after
// repositionNow is set.
#include <functional>

#include "engine/object/Component.h"
#include "engine/ui/UIPivot.h"
#include "engine/util/EnumNames.h"

namespace engine {

enum class UIGridArrangement { Horizontal, Vertical };
enum class UIGridSorting { None, Alphabetic, Custom };

template <> struct EnumNames<UIGridArrangement> {
    static constexpr EnumName<UIGridArrangement> values[] = {{UIGridArrangement::Horizontal, "Horizontal"},
                                                             {UIGridArrangement::Vertical, "Vertical"}};
};
template <> struct EnumNames<UIGridSorting> {
    static constexpr EnumName<UIGridSorting> values[] = {
        {UIGridSorting::None, "None"}, {UIGridSorting::Alphabetic, "Alphabetic"}, {UIGridSorting::Custom, "Custom"}};
};

class UIGrid : public Component {
public:
    UIGridArrangement arrangement = UIGridArrangement::Horizontal;
    UIGridSorting sorting = UIGridSorting::None;
    UIPivot pivot = UIPivot::TopLeft;
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool hideInactive = true;
    bool repositionNow = false;
    // The order for UIGridSorting::Custom.
    std::function<bool(Transform*, Transform*)> onCustomSort;

    // The children laid out, in layout order.
    std::vector<Transform*> GetChildList() const;
    void Reposition();

    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("arrangement", arrangement);
        v("sorting", sorting);
        v("pivot", pivot);
        v("maxPerLine", maxPerLine);
        v("cellWidth", cellWidth);
        v("cellHeight", cellHeight);
        v("hideInactive", hideInactive);
    }
};

} // namespace engine
