/*
 * Fills the tower panel with the selected tower's level, costs, module slots and first attacker's
 * values, each with its next-level change, and shows the attack range as a ring on the map. Init
 * does the full refresh and may be called repeatedly for the same tower; UpdateView changes only
 * what depends on being able to pay. Update keeps the ring on the tower between refreshes. The
 * ring is created once, at the first Init that has a template, and afterwards is only moved,
 * scaled and switched on or off.
 */
#include "level/TowerManagerView.h"

#include <cmath>

#include "battle/IAttacker.h"
#include "battle/TowerBase.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/text/Culture.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberFormat.h"
#include "level/EnergyGenerator.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

namespace {

constexpr const char* UnitsMapName = "UnitsMap";
const engine::Color kLit(1, 1, 1, 1);
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1);

// Upper case for ASCII, Latin-1 letters and Cyrillic, the scripts of our texts.
std::string Upper(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            continue;
        }
        // A lead byte of the form 110xxxxx starts a two-byte UTF-8 character. When the string ends
        // before the second byte, the lead byte is copied as it is.
        if (i + 1 < s.size() && (c & 0xE0) == 0xC0) {
            // The bytes D0 B6 give U+0436; subtracting 0x20 yields U+0416, written back as D0 96.
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            // U+00F7 is the division sign, not a letter, and U+00FF is left out because its
            // capital lies outside Latin-1. The Cyrillic letters from U+0450 have their capitals
            // 0x50 lower, so U+0451 becomes U+0401.
            if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) || (cp >= 0x430 && cp <= 0x44F)) cp -= 0x20;
            else if (cp >= 0x450 && cp <= 0x45F) cp -= 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        // Bytes of longer sequences match neither case above and pass through unchanged, which
        // keeps those characters intact.
        out += static_cast<char>(c);
    }
    return out;
}

// Fixed decimals in the player's culture, without group separators ("{0:F1}").
std::string Fixed(float value, int decimals) {
    std::string s = engine::FormatNumber(value, decimals);
    const engine::Culture& culture = engine::Culture::Current();
    const std::string& group = culture.groupSeparator;
    // A grouped "1,234.5" becomes "1234.5". When both separators are the same text, nothing is
    // removed, since the decimal separator would go too.
    if (!group.empty() && group != culture.decimalSeparator)
        for (size_t at = s.find(group); at != std::string::npos; at = s.find(group, at)) s.erase(at, group.size());
    return s;
}

std::string Title(const char* key) { return Upper(engine::Localization::Get(key)); }

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}

void Tint(const engine::Ref<engine::UILabel>& label, const engine::Color& c) {
    if (engine::UILabel* l = label.get()) l->color = c;
}

template <class W> void Show(const engine::Ref<W>& w, bool on) {
    if (W* p = w.get()) p->gameObject()->SetActive(on);
}

} // namespace

void TowerManagerView::Awake() {
    // The collider is taken from the button so that UpdateView can block its clicks.
    if (engine::UISprite* b = button.get()) col = b->GetComponent<engine::Collider>();
    SetText(costTitle, Title("GameScene/gs_upgrade_title"));
    SetText(sellCostTitle, Title("GameScene/gs_sell_title"));
    SetText(upgradeButtonTitle, Title("GameScene/gs_upgrade_button"));
    SetText(sellButtonTitle, Title("GameScene/gs_sell_button"));
}

void TowerManagerView::Init(TowerBase* t) {
    if (!t) return;
    // The ring hangs under the units' parent when that is found, not under this panel, so it has
    // to be hidden separately.
    if (!RangeView) {
        engine::GameObject* map = engine::GameObject::Find(UnitsMapName);
        if (engine::GameObject* tmpl = towerRangeTemplate.get()) {
            engine::GameObject* ring = engine::Instantiate(*tmpl, map ? &map->transform() : nullptr, false);
            engine::Transform& rt = ring->transform();
            rt.SetLocalPosition(engine::Vector3::zero());
            rt.SetLocalScale(engine::Vector3::one());
            // The ring lies in its template's own plane, however the units' parent is turned.
            rt.SetRotation(tmpl->transform().rotation());
            RangeView = ring;
        }
    }
    selectBase = t;
    Prototype* prototype = t->MyPrototype.get();
    SetModeSprites(t->MyLevel, prototype ? prototype->MyModes : ModuleSet());

    // At the top level there is nothing to buy, so the cost and the button disappear; the sale
    // value stays.
    const bool more = !t->IsMaxLevel();
    Show(costLabel, more);
    Show(costTitle, more);
    Show(button, more);
    SetText(sellCostLabel, std::to_string(t->GetSpendEnergy()));
    SetText(costLabel, std::to_string(t->LevelUpCost));
    const EnergyGenerator* bank = EnergyGenerator::Link.get();
    // Without a bank the upgrade counts as unaffordable.
    UpdateView(bank && bank->CanBuy(static_cast<float>(t->LevelUpCost)));
    SetText(levellabel, Title("basis/basis_level") + " " + std::to_string(t->MyLevel));

    const std::vector<IAttackerInfo*> guns = t->MyAttackers();
    // The first attacker alone supplies the ring's size and the four values below; level, costs
    // and modules are set before this point and need no attacker.
    const IAttackerInfo* gun = guns.empty() ? nullptr : guns.front();
    if (!gun) return;

    if (engine::GameObject* ring = RangeView.get()) {
        if (!ring->activeSelf()) ring->SetActive(true);
        const float r = gun->MaxRange();
        // The scale is the diameter: a range of 3 gives 6 in x and y.
        ring->transform().SetLocalScale(engine::Vector3(2 * r, 2 * r, 2));
        ring->transform().SetPosition(t->GlobalPosition());
    }

    std::string range = Title("basis/basis_range_title") + " " + Fixed(gun->MaxRange(), 0);
    std::string area = Title("basis/basis_aoe_title") + " " + Fixed(gun->AOERange(), 1);
    std::string damage = Title("basis/basis_damage_title") + " " + Fixed(gun->Damage(), 0);
    std::string speed = Title("basis/basis_atack_speed_title") + " " + Fixed(gun->AttackSpeed(), 0);
    if (more) {
        // The next level's stats are requested only below the top level.
        const TowerStats next = t->GetNextTowerStats();
        damage += NextLevelText(gun->Damage(), next.Damage, 0);
        speed += NextLevelText(gun->AttackSpeed(), next.AtkSpeed, 0);
        range += NextLevelText(gun->MaxRange(), next.Range, 1);
        area += NextLevelText(gun->AOERange(), next.AOE, 1);
    }
    SetText(RangeLabel, range);
    SetText(AOERangeLabel, area);
    SetText(damageLabel, damage);
    SetText(speedLabel, speed);
}

std::string TowerManagerView::NextLevelText(float v1, float v2, int decimalPlaces) {
    // A change smaller than 0.1 gives no text, so 1.25 to 1.3 adds nothing.
    if (v1 == v2 || std::fabs(std::fabs(v1) - std::fabs(v2)) < 0.1f) return "";
    // GetColor opens the colour tag and the bracket that are closed here, so both strings must
    // change together. Any nonzero decimalPlaces gives one decimal. Damage from 10 to 12 adds an
    // up arrow and 12 in brackets.
    return GetColor(v1, v2) + Fixed(v2, decimalPlaces != 0 ? 1 : 0) + ")[-]";
}

std::string TowerManagerView::GetColor(float val1, float val2) {
    // Equal values would take the falling branch, but NextLevelText returns before asking for
    // them.
    return val1 < val2 ? " [33FFB7]([b]\u21e7[/b]" : " [ff0000]([b]\u21e9[/b]";
}

void TowerManagerView::SetModeSprites(int level, const ModuleSet& all) {
    // Both icon and frame arrays are indexed up to Slots - 1, so they need at least that many
    // elements. A slot beyond the module list gets the default icon.
    for (int j = 0; j < Slots; ++j) {
        const ModulePrototype* module = j < static_cast<int>(all.size()) ? all[static_cast<size_t>(j)] : nullptr;
        engine::UISprite* icon = ModeSprites[static_cast<size_t>(j)].get();
        engine::UISprite* frame = modeFrames[static_cast<size_t>(j)].get();
        if (icon) icon->spriteName = module ? module->SpriteName() : DefaultSpriteName;
        // Integer division opens a slot at every second level: slot 0 from level 2, slot 1 from
        // level 4. An open slot without a module is lit but keeps the empty frame.
        if (j < level / 2) {
            if (icon) icon->color = kLit;
            if (frame) frame->spriteName = module ? "gs_active_mod_frame" : "gs_empty_mod_frame";
        } else {
            if (icon) icon->color = kGrey;
            // True when the next level opens this slot: level 1 for slot 0, level 3 for slot 1. A
            // slot without a module is not announced.
            const bool nextSwitchesOn = module && level - 1 - 2 * j == 0;
            if (frame) frame->spriteName = nextSwitchesOn ? "gs_next_level_mod_frame" : "gs_empty_mod_frame";
        }
    }
}

void TowerManagerView::UpdateView(bool canBuy) {
    if (engine::UISprite* b = button.get()) b->spriteName = canBuy ? "button_active" : "button_inactive";
    const engine::Color& c = canBuy ? kLit : kGrey;
    Tint(costTitle, c);
    Tint(costLabel, c);
    Tint(upgradeButtonTitle, c);
    // The grey look alone would not stop a click; the disabled collider does.
    if (engine::Collider* c2 = col.get()) c2->SetEnabled(canBuy);
}

void TowerManagerView::Hide() {
    if (engine::GameObject* ring = RangeView.get()) ring->SetActive(false);
}

void TowerManagerView::Update() {
    engine::GameObject* ring = RangeView.get();
    TowerBase* t = selectBase.get();
    if (!ring || !ring->activeSelf() || !t) return;
    const engine::Vector3 at = t->GlobalPosition();
    // The squared limit of 1e-10 is a distance of 0.00001, so the ring's transform is not written
    // while the tower stands still.
    if ((ring->transform().position() - at).sqrMagnitude() >= 1e-10f) ring->transform().SetPosition(at);
}

} // namespace game
