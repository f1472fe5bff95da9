/*
 * Walks the object tree under each active root, either to gather widgets to draw or to find the
 * object under a screen point. Both uses share one walk, which carries panel depth, clipping and
 * alpha downwards and brings anchors and content up to date before measuring. CollectDrawList then
 * sorts back to front, while Raycast keeps the frontmost hit, and both rank by panel depth, widget
 * depth and walk order. Even a Raycast can therefore change widget sizes.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// What an object inherits from those above it. Visit takes it by value, so changes reach the
// children but not the siblings.
struct Context {
    int panelDepth = 0;
    bool clipped = false;
    UIRect clip;
    float alpha = 1.0f;
};

UIWidget* OwnWidget(const GameObject& go) {
    for (const auto& c : go.components())
        if (auto* w = dynamic_cast<UIWidget*>(c.get()); w && !w->IsPendingDestroy() && w->enabled()) return w;
    return nullptr;
}

// The sign tells on which side of the line from a to b the point lies; zero is on the line.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quad given in either winding.
bool InQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    bool neg = false, pos = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c < -1e-4f) neg = true;
        if (c > 1e-4f) pos = true;
    }
    // A point outside lies left of some edges and right of others. Signs that all agree mean
    // inside for either winding, and the small tolerance counts points on an edge as inside.
    return !(neg && pos);
}

} // namespace

// One pass over one root's tree. The caller sets root and either draw or hitTest with point, then
// reads the list or the best fields.
struct UISystem::Walk {
    UIRoot* root = nullptr;
    std::vector<UIDrawItem>* draw = nullptr;
    // Hit testing
    bool hitTest = false;
    Vector2 point;
    GameObject* best = nullptr;
    int bestPanel = 0, bestDepth = 0;

    std::array<Vector2, 4> ToRoot(const Transform& t, const UIRect& r) const {
        const Vector3 c[4] = {{r.xMin, r.yMin, 0}, {r.xMin, r.yMax, 0}, {r.xMax, r.yMax, 0}, {r.xMax, r.yMin, 0}};
        std::array<Vector2, 4> out;
        for (size_t i = 0; i < 4; ++i) out[i] = root->WorldToUI(t.TransformPoint(c[i]));
        return out;
    }

    void Visit(GameObject& go, Context ctx) {
        // Returning here leaves out the whole subtree.
        if (!go.activeInHierarchy() || go.IsPendingDestroy()) return;
        if (auto* p = go.GetComponent<UIPanel>(); p && p->enabled()) {
            // A nested panel replaces the depth but multiplies the alpha: 0.5 inside 0.5 gives
            // 0.25.
            ctx.panelDepth = p->depth;
            ctx.alpha *= p->alpha;
            if (p->hasClipping()) {
                UIRect r = p->RootClipRect();
                // A nested clip can only narrow the outer one, and both are already in root space.
                ctx.clip = ctx.clipped ? ctx.clip.Intersect(r) : r;
                ctx.clipped = true;
            }
        }
        UIWidget* w = OwnWidget(go);
        // Anchors come first, as they may set the size that Refresh lays text out in; Refresh may
        // then resize a label. The corners below need the final size.
        if (w && w->isAnchored()) w->UpdateAnchors();
        if (w) w->Refresh();
        if (w) {
            if (draw) {
                UIDrawItem item;
                item.widget = w;
                item.root = root;
                item.corners = ToRoot(go.transform(), w->localRect());
                item.clipped = ctx.clipped;
                item.clip = ctx.clip;
                item.alpha = ctx.alpha * w->color.a;
                item.panelDepth = ctx.panelDepth;
                item.depth = w->depth;
                // The bounding box of the corners, which may be rotated, is enough to leave out
                // widgets wholly outside the clip.
                UIRect bounds{1e30f, 1e30f, -1e30f, -1e30f};
                for (Vector2 c : item.corners) {
                    bounds.xMin = std::min(bounds.xMin, c.x);
                    bounds.yMin = std::min(bounds.yMin, c.y);
                    bounds.xMax = std::max(bounds.xMax, c.x);
                    bounds.yMax = std::max(bounds.yMax, c.y);
                }
                bool outside = item.clipped && (ctx.clip.empty() || bounds.xMax <= ctx.clip.xMin ||
                                                bounds.xMin >= ctx.clip.xMax || bounds.yMax <= ctx.clip.yMin ||
                                                bounds.yMin >= ctx.clip.yMax);
                if (item.alpha > 0.001f && !outside) draw->push_back(item);
            }
            // Done after the item is made, so the widget's own alpha counts once there and is
            // passed on to its children.
            ctx.alpha *= w->color.a;
        }
        // Clipping applies to input as well as drawing, but alpha does not: a fully transparent
        // object can still be hit.
        if (hitTest && (!ctx.clipped || ctx.clip.Contains(point)) && TakesInput(go)) TestHit(go, w, ctx);
        // Children are visited even when this widget was not drawn, since they may lie elsewhere.
        for (Transform* child : go.transform().children()) Visit(*child->gameObject(), ctx);
    }

    void TestHit(GameObject& go, UIWidget* w, const Context& ctx) {
        std::array<Vector2, 4> quad;
        int depth = 0;
        if (w) {
            quad = ToRoot(go.transform(), w->localRect());
            depth = w->depth;
        } else if (auto* box = go.GetComponent<BoxCollider>()) {
            Vector2 c(box->center.x, box->center.y), s(box->size.x, box->size.y);
            quad = ToRoot(go.transform(), UIRect::FromCenter(c, s));
            bool any = false;
            for (UIWidget* child : go.GetComponentsInChildren<UIWidget>()) {
                if (!child->enabled()) continue;
                // The first enabled widget replaces the initial 0, so negative depths survive: -5
                // and -3 give -3, not 0.
                depth = any ? std::max(depth, child->depth) : child->depth;
                any = true;
            }
        } else {
            // With neither a widget nor a box there is no area to hit.
            return;
        }
        if (!InQuad(quad, point)) return;
        // Later in the walk wins ties: it is drawn over the earlier.
        if (!best || ctx.panelDepth > bestPanel || (ctx.panelDepth == bestPanel && depth >= bestDepth)) {
            best = &go;
            bestPanel = ctx.panelDepth;
            bestDepth = depth;
        }
    }
};

UISystem::UISystem(Engine& engine) : engine_(engine) {}

// A component not yet on an object falls back to the current engine.
UISystem& UISystem::Of(const Component& component) {
    if (component.gameObject()) return World::Of(*component.gameObject()).engine().System<UISystem>();
    return Engine::Current().System<UISystem>();
}

bool UISystem::TakesInput(const GameObject& go) {
    // A collider decides alone: when disabled, it turns input off even if the object has an event
    // handler.
    if (auto* col = go.GetComponent<Collider>()) return col->enabled();
    for (const auto& c : go.components())
        if (!c->IsPendingDestroy() && dynamic_cast<IUIEventHandler*>(c.get())) return true;
    return false;
}

std::vector<UIDrawItem> UISystem::CollectDrawList() const {
    std::vector<UIDrawItem> items;
    for (UIRoot* r : roots) {
        if (!r->isActiveAndEnabled()) continue;
        Walk walk;
        walk.root = r;
        walk.draw = &items;
        walk.Visit(*r->gameObject(), Context{});
    }
    // The sort must be stable: equal depths keep walk order, so children draw over parents and
    // later siblings over earlier ones.
    std::stable_sort(items.begin(), items.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        return a.depth < b.depth;
    });
    return items;
}

GameObject* UISystem::Raycast(Vector2 screen, UIRoot** rootOut) const {
    GameObject* best = nullptr;
    UIRoot* bestRoot = nullptr;
    int bestPanel = 0, bestDepth = 0;
    for (UIRoot* r : roots) {
        if (!r->isActiveAndEnabled()) continue;
        Walk walk;
        walk.root = r;
        walk.hitTest = true;
        // Each root has its own scale, so the point is converted for each.
        walk.point = r->ScreenToUI(screen);
        walk.Visit(*r->gameObject(), Context{});
        // A later root wins ties, matching the draw order, where its items come later.
        if (walk.best && (!best || walk.bestPanel > bestPanel ||
                          (walk.bestPanel == bestPanel && walk.bestDepth >= bestDepth))) {
            best = walk.best;
            bestRoot = r;
            bestPanel = walk.bestPanel;
            bestDepth = walk.bestDepth;
        }
    }
    // Set to null when nothing was hit.
    if (rootOut) *rootOut = bestRoot;
    return best;
}

} // namespace engine
