/*
 * Moves, counts and hits things in test scenes through components that share no state with one
 * another. The mover, the pacing agent and the hit timer poll from Update, while the counting
 * screen waits for its watcher's events between Awake and OnDestroy. An unset agent, watcher,
 * label or view skips the step that needs it.
 */
#include "level/balancing/LevelProbes.h"

#include "battle/BattleEnums.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/util/Log.h"
#include "level/Watcher.h"
#include "visuals/UnitVisual.h"

namespace game {

void PlayerLookTestScript::Update() {
    engine::Transform* t = transform();
    MyMove = t->forward() * engine::Input::GetAxis("Horizontal") - t->right() * engine::Input::GetAxis("Vertical");
    // Input this small has no usable direction and counts as standing still. The rest is brought
    // to length 1, so a diagonal push of (1, 1) moves no faster than a straight one.
    if (MyMove.magnitude() <= 1e-5f) MyMove = {0, 0, 0};
    else MyMove = MyMove.normalized();
    t->SetPosition(t->position() + MyMove * (speed * engine::Time::deltaTime()));
}

void TestNavigationCharacter::Update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !start || !end) return;
    // A partial path ends short of the target, so reaching its end does not count as a turn.
    if (a->remainingDistance() <= a->stoppingDistance && a->pathStatus() != engine::NavMeshPathStatus::PathPartial) {
        side = !side;
        ++turns;
    }
    a->SetDestination(side ? end->position() : start->position());
}

void TDTestPresenter::Awake() {
    if (Watcher* w = watcher.get()) {
        w->AddUnitsUpdated({this, &TDTestPresenter::OnUnitsUpdated});
        listening_ = w;
    }
    hp = countmaxHp;
    Show();
}

void TDTestPresenter::OnDestroy() {
    if (Watcher* w = listening_.get()) w->RemoveUnitsUpdated({this, &TDTestPresenter::OnUnitsUpdated});
    listening_ = nullptr;
}

void TDTestPresenter::OnUnitsUpdated(Watcher*) {
    --hp;
    Show();
}

void TDTestPresenter::Show() {
    if (engine::UILabel* l = labelHp.get()) l->text = std::to_string(hp);
}

void TDTestPresenter::Restart() {
    StopAllRoutines();
    engine::SceneManager& scenes = engine::SceneManager::Current();
    if (engine::Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->name);
}

void TackeDamageVisualScript::Start() { lastTime = engine::Time::time(); }

void TackeDamageVisualScript::Update() {
    const float now = engine::Time::time();
    // The wait runs from the frame that hit, not from a fixed beat: with timePerDamage 2, a hit at
    // 2.03 s puts the next one after 4.03 s.
    if (now <= lastTime + timePerDamage) return;
    if (UnitVisual* v = visual.get()) {
        v->OnTakeDamage(1, DamageType::NORMAL);
        ++hits;
    }
    lastTime = now;
    engine::Log::Error("last time ", lastTime);
}

} // namespace game
