// The disabler arcs of the effects manager: the arc each rocket-disabling unit
// holds on a tower, the short arcs, and how an arc is drawn.
#include <algorithm>

#include "battle/StaticBase.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

// Settles who holds the tower before adding anything: the call ends if this disabler already has
// the arc or the holder is still within radius, while a holder out of reach is removed first. A
// null attackPoint is accepted; such an arc is registered but not drawn, and the next other
// disabler takes the tower over.
void EffectsVisualManager::AddDisablerArc(engine::Component* rd, engine::Transform* attackPoint, StaticBase* tb,
                                          float radius) {
    if (!rd || !tb) return;
    const engine::Ref<engine::Component> disabler(rd);
    const engine::Ref<StaticBase> tower(tb);
    neededKey = nullptr;
    for (const DisablerArc& arc : activeDisablers) {
        if (!arc.pair || arc.pair->Second != tower) continue;
        if (arc.pair->First == disabler) return; // already shown
        const engine::Transform* holder = arc.attackPoint.get();
        // A holder whose attack point is gone cannot be near; the newcomer takes the tower over.
        if (holder && (holder->position() - tb->GlobalPosition()).sqrMagnitude() <= radius * radius) return;
        // Squared lengths are compared: with radius 10, a holder 12 away gives 144 > 100 and loses
        // the tower. The entry is only marked here, because erasing it would invalidate the
        // running loop.
        neededKey = arc.pair.get();
    }
    if (neededKey) {
        auto it = std::find_if(activeDisablers.begin(), activeDisablers.end(),
                               [this](const DisablerArc& a) { return a.pair.get() == neededKey; });
        // Switching the line off is what returns it to the pool, so GetFreeDisableRenderer below
        // can hand it straight to the newcomer.
        if (engine::LineRenderer* line = it->line.get()) line->gameObject()->SetActive(false);
        activeDisablers.erase(it);
        neededKey = nullptr;
    }
    engine::LineRenderer* line = GetFreeDisableRenderer();
    activeDisablers.push_back({std::make_unique<DisablerPair>(disabler, tower), attackPoint, line});
}

void EffectsVisualManager::RemoveRocketDisableVisual(RocketDisabler* /*rd*/, StaticBase* tb) {
    if (IsPendingDestroy() || !tb) return;
    const engine::Ref<StaticBase> tower(tb);
    neededKey = nullptr;
    for (const DisablerArc& arc : activeDisablers) {
        if (!arc.pair || !arc.line) continue;
        if (arc.pair->Second != tower) continue;
        arc.line->gameObject()->SetActive(false);
        neededKey = arc.pair.get();
        break;
    }
    // The null check matters when the loop found nothing: a null neededKey would otherwise match
    // an entry with an empty pair.
    std::erase_if(activeDisablers, [this](const DisablerArc& a) { return neededKey && a.pair.get() == neededKey; });
    neededKey = nullptr;
}

void EffectsVisualManager::RemoveOwnDisablerArc(engine::Component* rd, StaticBase* tb) {
    if (IsPendingDestroy() || !rd || !tb) return;
    const engine::Ref<engine::Component> disabler(rd);
    const engine::Ref<StaticBase> tower(tb);
    // The predicate also switches the line off, so erasing the entry and freeing its line happen
    // in one pass. An entry without a line is still erased.
    std::erase_if(activeDisablers, [&](const DisablerArc& a) {
        if (!a.pair || a.pair->Second != tower || a.pair->First != disabler) return false;
        if (engine::LineRenderer* line = a.line.get()) line->gameObject()->SetActive(false);
        return true;
    });
}

engine::LineRenderer* EffectsVisualManager::GetFreeDisableRenderer() {
    for (const auto& l : towerDisableRenderersList) {
        engine::LineRenderer* line = l.get();
        if (line && !line->IsPendingDestroy() && !line->gameObject()->activeInHierarchy()) {
            // Switched on before it is returned, because inactivity is what marks a line as free;
            // left off, the next caller could get the same one.
            line->gameObject()->SetActive(true);
            return line;
        }
    }
    if (!TowerDisablePrefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the disabler arc");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*TowerDisablePrefab.get(), transform());
    engine::LineRenderer* line = copy->GetComponentInChildren<engine::LineRenderer>(true);
    if (!line) {
        engine::Log::Error("EffectsVisualManager '", gameObject()->name, "': the disabler arc template '",
                           TowerDisablePrefab->name, "' has no line");
        engine::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(true);
    towerDisableRenderersList.emplace_back(line);
    return line;
}

void EffectsVisualManager::DrawArc(engine::Vector3 start, engine::Vector3 finish, engine::LineRenderer* line) {
    if (!line) return;
    // The curve does not reach this control point: at t = 0.5 its weight is 0.5, so a height of 7
    // lifts the arc 3.5 above the midpoint.
    middleDisablerPoint = (start + finish) * 0.5f + engine::Vector3::up() * disablerArcHeight;
    const engine::Vector3 control = middleDisablerPoint;
    if (line->positionCount() < kArcPoints) line->SetPositionCount(kArcPoints);
    for (int i = 0; i < kArcPoints; ++i) {
        // The step of 0.1 is tied to kArcPoints = 11: i runs from 0 to 10 and t from 0 to 1, so
        // the last point lands on finish. Change one and the other must follow.
        const float t = 0.1f * static_cast<float>(i);
        const float u = 1.0f - t;
        line->SetPosition(i, start * (u * u) + control * (2.0f * t * u) + finish * (t * t));
    }
    std::uniform_real_distribution<float> width(1.0f, 9.0f);
    line->endWidth = width(arcRandom_);
    line->startWidth = width(arcRandom_);
    if (const auto& material = line->sharedMaterial()) {
        // The repeat count grows with the span, 20 units giving 20 / 5 = 4, so the pattern keeps
        // its size on long and short arcs.
        material->SetMainTextureScale(
            engine::Vector2(engine::Vector3::Distance(start, finish) / textureLengthScaleDisabler, 1.0f));
        engine::Vector2 offset = material->mainTextureOffset();
        offset.x -= textureScrollSpeedDisabler * engine::Time::deltaTime();
        material->SetMainTextureOffset(offset);
    }
    // Red turns white and any other start colour turns red, so successive draws alternate; the end
    // does the same with green.
    line->startColor = line->startColor == engine::Color::red() ? engine::Color::white() : engine::Color::red();
    line->endColor = line->endColor == engine::Color::green() ? engine::Color::white() : engine::Color::green();
}

void EffectsVisualManager::CheckActiveDisablers() {
    for (const DisablerArc& arc : activeDisablers) {
        if (!arc.pair || !arc.line || !arc.attackPoint) continue;
        const StaticBase* tower = arc.pair->Second.get();
        if (!tower) continue;
        DrawArc(arc.attackPoint->position(), tower->GlobalPosition(), arc.line.get());
    }
}

} // namespace game
