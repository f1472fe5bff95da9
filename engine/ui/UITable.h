#pragma once
// Lays the active children out in rows of `columns` (0: one row), each cell as
// wide as the widest child of its column and as tall as the tallest of its
// row, by the children's widget bounds, with padding around each; rows go
// down (direction Down) or up.
#include "engine/object/Component.h"
#include "engine/ui/UIPivot.h"
#include "engine/util/EnumNames.h"

namespace engine {

enum class UITableDirection { Down, Up };

template <> struct EnumNames<UITableDirection> {
    static constexpr EnumName<UITableDirection> values[] = {{UITableDirection::Down, "Down"},
                                                            {UITableDirection::Up, "Up"}};
};

class UITable : public Component {
public:
    int columns = 0;
    UITableDirection direction = UITableDirection::Down;
    Vector2 padding;
    bool hideInactive = true;
    bool repositionNow = false;

    std::vector<Transform*> GetChildList() const;
    void Reposition();

    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("columns", columns);
        v("direction", direction);
        v("padding", padding);
        v("hideInactive", hideInactive);
    }
};

// The bounds of the widgets in `t`'s subtree, in `t`'s own space (empty at the origin without any).
UIRect RelativeWidgetBounds(const Transform& t);

} // namespace engine
