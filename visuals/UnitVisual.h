#pragma once
// The view of a battle object, tower or enemy unit. Nothing is damaged until a
// view calls the hit callback of an attack start, and the view ends the object's
// spawn and death. This base lands a hit at the end of the attack's frame, turns
// towards targets, flashes on hits, keeps the health bar and shows evade labels.
// It sits two levels below the battle object: root (the object), its child
// (RootObject), and the view's own object, which holds the model.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/IAttacker.h"
#include "battle/IBaseControl.h"
#include "battle/IBaseInfo.h"
#include "battle/ITarget.h"
#include "battle/IUnitVisual.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/util/Math.h"
#include "visuals/HPBarController.h"

namespace game {

class UnitVisual : public engine::Component, public IUnitVisual {
public:
    static constexpr float epsilon = 0.01f;
    static constexpr const char* kHpBarTemplate = "Models/hpBar";
    // How long an evade label stays before it removes itself.
    static constexpr float kEvadeLabelTime = 1.0f;

    std::shared_ptr<engine::Material> WhiteMaterial;
    engine::Ref<engine::GameObject> CurrentModel;
    float AOE = 0;
    std::shared_ptr<engine::Material> AoeMAt;
    engine::Ref<engine::GameObject> cameraUI; // never assigned: evade labels have no parent
    engine::Ref<engine::GameObject> CritLabelGO;
    engine::Ref<HPBarController> HpBar;
    engine::Ref<engine::Transform> AttackPoint;
    engine::Ref<engine::CapsuleCollider> _visualCollider;
    engine::Ref<engine::Transform> MoveTower;
    float DefaultAttackTime = 0;
    engine::Vector3 UpDirection = engine::Vector3::up();
    float WalkSpeed = 1;
    engine::Tween lookTweener;
    std::map<std::string, std::shared_ptr<engine::Material>> materialDictionary;
    float time3 = 0.1f;
    engine::RoutineHandle crt;
    std::vector<engine::Ref<engine::MeshRenderer>> MeshRendererList;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> SkinRendererList;
    std::deque<HitCallback> OnAttackConnectedQueue;
    engine::Ref<IAttacker> attacker;
    engine::Ref<ITarget> mTarget;
    bool drawShoot = false;
    engine::Ref<engine::LineRenderer> lineRender;

    // --- IUnitVisual
    void Init(const UnitVisualStats& stats) override;
    void Write(const std::string& text) override;
    engine::Collider* VisualCollider() const override { return _visualCollider.get(); }
    engine::GameObject* RootObject() const override;
    engine::GameObject* MyGameObject() const override { return gameObject(); }
    void AddEffect(Buff* /*buff*/) override {}

    // The bound battle object; binds to the grandparent's on first read.
    IBaseControl* MyBase();
    void SetMyBase(IBaseControl* base) { _myBase = base; }
    IBaseInfo* MyBaseInfo();

    void Write(int damage);
    void EnableHpBar();
    void DisableHpBar();
    void CompleteAllTween();
    virtual void SetNewModel(const engine::GameObject& modelTemplate);

    // Creation step; first-frame step; tear-down step (also at death).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("WhiteMaterial", WhiteMaterial);
        v("CurrentModel", CurrentModel);
        v("AOE", AOE);
        v("AoeMAt", AoeMAt);
        v("CritLabelGO", CritLabelGO);
        v("HpBar", HpBar);
        v("AttackPoint", AttackPoint);
        v("_visualCollider", _visualCollider);
        v("MoveTower", MoveTower);
        v("DefaultAttackTime", DefaultAttackTime);
        v("UpDirection", UpDirection);
        v("WalkSpeed", WalkSpeed);
        v("lineRender", lineRender);
    }

protected:
    // The test scenes' hit probe plays the hit reaction on its own.
    friend class TackeDamageVisualScript;
    virtual void TearDown();
    virtual void UnSubscribe();
    virtual void OnLoad();
    virtual void AddEvents();
    virtual void LookAt(engine::Vector3 direction, bool isAttack);
    virtual engine::Routine SetWhite();
    virtual void RestoreMaterials();
    virtual void SetMaterialToWhite();
    virtual void OnTakeDamage(int damage, DamageType type);
    virtual void DamageAnimation();
    virtual void OnDieStartEvent(IBaseControl* object);
    virtual void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback);
    virtual engine::Routine ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target, HitCallback callback);
    virtual void OnSpawnStartEvent();
    virtual engine::Routine StartDelay();

    // The shared binding and bar steps of OnLoad, also used by views that collect no renderers.
    void BindAndTell();
    // A bar from the bar template under the view's parent at `localPosition`, value 1.
    HPBarController* MakeBar(engine::Vector3 localPosition);

    engine::Ref<IBaseControl> _myBase;
    // Where the last attack without a target aimed; the area marker stands there.
    engine::Vector3 lastAttackPoint_;

private:
    void WriteCrit(int damage) { Write(damage); }
    void WriteEvade(std::string text) { Write(text); }
    // The object the handlers were added to, so they come off the same one.
    engine::Ref<engine::Component> subscribedTo_;
};

} // namespace game
