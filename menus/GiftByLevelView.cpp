/*
 * Turns a change in level or version into pending lists and flags, then drains them one step at a
 * time. Init must run before Show: it compares the old and new level, fills the lists, broadcasts
 * the unlocks and records the level. CheckGifts then takes the first pending item in a fixed
 * order, removes it and fills in its widgets; once nothing is left it switches to the map and
 * calls Hide, which either closes the panel or starts the first level. Story replays and side
 * plots come in as messages, refill the story list and go through the same Show and CheckGifts.
 */
#include "menus/GiftByLevelView.h"

#include <algorithm>
#include <memory>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "core/ResourceOrigin.h"
#include "core/StatisticsManager.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

engine::Settings& Store() { return engine::Settings::Current(); }

// Both overloads skip a reference that resolves to null, so a widget left unassigned in the scene
// is simply not shown.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
template <class W> void SetActive(const engine::Ref<W>& w, bool on) {
    if (W* p = w.get()) p->gameObject()->SetActive(on);
}

// Without services the day is 1, so the vote check in Init still has a number to compare with.
int Today() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->phone().LocalTime().dayOfYear : 1;
}

// The analytics id of a story: the second "_"-separated part of its asset name.
std::string PlotId(const PlotItem& plot) {
    // For "plot_intro_2" a is 4 and b is 10, so five characters from position 5 give "intro". With
    // one underscore the rest of the name is taken, with none the whole name.
    const size_t a = plot.name.find('_');
    if (a == std::string::npos) return plot.name;
    const size_t b = plot.name.find('_', a + 1);
    return plot.name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

std::string Highlight(const std::string& caption, const std::string& title) {
    return engine::Localization::Get(caption) + " [33FFB7]" + title + "[-]";
}
} // namespace

void GiftByLevelView::Awake() {
    // The listeners are added before the object is switched off and stay until OnDestroy, so a
    // story message can open the panel while it is hidden.
    Messenger<bool, int>::AddListener(GameEvents::CheckShowDopPlot, {this, &GiftByLevelView::CheckDopPlot});
    Messenger<int>::AddListener(GameEvents::ShowPlotAgain, {this, &GiftByLevelView::OnShowPlotAgain});
    subscribed_ = true;
    gameObject()->SetActive(false);
}

void GiftByLevelView::OnDestroy() {
    if (!subscribed_) return;
    Messenger<bool, int>::RemoveListener(GameEvents::CheckShowDopPlot, {this, &GiftByLevelView::CheckDopPlot});
    Messenger<int>::RemoveListener(GameEvents::ShowPlotAgain, {this, &GiftByLevelView::OnShowPlotAgain});
    subscribed_ = false;
}

// --- building the queue

bool GiftByLevelView::checkUpdate() const {
    // "1" stands for no stored version, so a fresh install gets no update message. This only
    // reads: Init stores the new version, after which the answer is false.
    const std::string v = Store().GetString(up, "1");
    return v != "1" && v != updateVersionFild;
}

void GiftByLevelView::Init(int oldLevel, int newLevel) {
    const int vote = Store().GetInt(VoteKey, 0);
    // The default is newLevel itself, so with nothing stored the levels compare equal and no vote
    // is due. A negative vote value rules the dialog out, and a value equal to today's day number
    // puts it off. With 4 stored and newLevel 5 it can be due.
    const int lastFinish = Store().GetInt(LastGameFinishKey, newLevel);
    if (vote >= 0 && vote != Today() && lastFinish != newLevel && newLevel > 4) ShowVote = true;
    Store().SetInt(LastGameFinishKey, newLevel);
    Store().Save();

    // A second Init starts from empty lists, so items left from an earlier queue are not granted
    // twice.
    listModules.clear();
    listElements.clear();
    listBasis.clear();
    plotResultList.clear();

    const std::string v = Store().GetString(up, "1");
    // The comparison has to come before the store below, which makes the two versions equal.
    showUpdateMessage = v != "1" && v != updateVersionFild;
    if (v != updateVersionFild) {
        Store().SetString(up, updateVersionFild);
        Store().Save();
    }

    if (newLevel == 1 && oldLevel <= 0) showhelpMessage = true;
    // Nothing completed yet: the start message opens the queue, and startFirstLevel waits for Hide
    // to use it at the end.
    if (newLevel == 0) {
        startFirstLevel = true;
        showStartMessage = true;
    }

    // Only the story of the level reached is told: going from 2 to 5 tells entry 5 and passes over
    // 3 and 4.
    if (oldLevel < newLevel && newLevel >= 0 && newLevel < static_cast<int>(plotByLevel.size()) &&
        plotByLevel[static_cast<size_t>(newLevel)])
        TellPlot(*plotByLevel[static_cast<size_t>(newLevel)]);

    // Every entry due since the last hand-out, also when the count has reached the number of
    // entries: the loop's bound alone keeps to the list.
    const int count = static_cast<int>(giftsList.size());
    // Entry k belongs to level k - 1, hence the shift: from level 2 to 3 the loop runs for k = 4
    // alone, and from -1 to 0 for k = 1. The max keeps k from going negative for a very low
    // oldLevel.
    if (oldLevel < count && oldLevel < newLevel)
        for (int k = std::max(oldLevel + 2, 0); k <= newLevel + 1 && k < count; ++k)
            AppendEntry(giftsList[static_cast<size_t>(k)], static_cast<size_t>(k));

    // After an update the entries already passed are walked again, so a module newly placed in one
    // of them still reaches the player. Modules queued above or already in the shop are left out;
    // without an inventory the shop test is skipped.
    if (showUpdateMessage && newLevel >= 0) {
        InventoryHolder* inventory = InventoryHolder::Link.get();
        for (int k = 1; k <= newLevel + 1 && k < count; ++k)
            for (ModulePrototype* m : giftsList[static_cast<size_t>(k)].modules) {
                if (!m || std::find(listModules.begin(), listModules.end(), m) != listModules.end()) continue;
                if (inventory && inventory->CheckModuleInShop(m->SpriteName())) continue;
                listModules.push_back(m);
            }
    }

    // Granting happens here and not in CheckGifts, so the unlocks do not depend on the player
    // tapping through the pop-ups. The pointers need no null check, since both places that fill
    // the lists drop empty ones.
    for (ModulePrototype* m : listModules) {
        FirebaseInit::UnlockModule(m->SpriteName());
        Messenger<std::string>::Broadcast(GameEvents::OpenModule, m->SpriteName(), kQuiet);
    }
    for (Basis* b : listBasis) {
        FirebaseInit::UnlockTower(b->Name);
        Messenger<Basis*>::Broadcast(GameEvents::OpenBasis, b, kQuiet);
    }
    for (Element* e : listElements) {
        FirebaseInit::UnlockElement(std::string(engine::ToName(e->EType)));
        Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, e, kQuiet);
    }
    InventoryHolder::SaveLevelGiftGotten(newLevel);
    StatisticsManager::SetLEVELS_COMPLETED(newLevel);
}

// Empty slots are logged with their position and left out, which lets the later loops and pop-ups
// use the pointers unchecked. k serves only the log text.
void GiftByLevelView::AppendEntry(const GiftsWave& entry, size_t k) {
    const auto warn = [&](const char* list, size_t i) {
        engine::Log::Warning("GiftByLevelView on ", gameObject()->name, ": giftsList[", k, "].", list, "[", i,
                             "] is empty; skipped");
    };
    for (size_t i = 0; i < entry.modules.size(); ++i)
        if (entry.modules[i]) listModules.push_back(entry.modules[i]);
        else warn("modules", i);
    for (size_t i = 0; i < entry.elements.size(); ++i)
        if (entry.elements[i]) listElements.push_back(entry.elements[i]);
        else warn("elements", i);
    for (size_t i = 0; i < entry.basis.size(); ++i)
        if (entry.basis[i]) listBasis.push_back(entry.basis[i]);
        else warn("basis", i);
}

void GiftByLevelView::TellPlot(const PlotItem& plot) {
    // The lines are copied and replace any still pending, so CheckGifts can erase them one by one
    // without touching the plot itself.
    plotResultList = plot.plotsData;
    FirebaseInit::DialogShow(PlotId(plot));
}

// ShowVote and startFirstLevel are not counted, as neither has a pop-up of its own in the queue.
bool GiftByLevelView::needToShow() const {
    return showStartMessage || showUpdateMessage || showhelpMessage || addCrystal != 0 || !listModules.empty() ||
           !listElements.empty() || !listBasis.empty() || !plotResultList.empty();
}

int GiftByLevelView::GetLevelActivationModule(const ModulePrototype* mod) const {
    if (!mod) return 0;
    // Kinds are matched by sprite name, so two different prototype objects with the same sprite
    // count as one. The lowest entry wins.
    for (size_t k = 0; k < giftsList.size(); ++k)
        for (const ModulePrototype* m : giftsList[k].modules)
            if (m && m->SpriteName() == mod->SpriteName()) return static_cast<int>(k);
    return 0;
}

// --- showing

void GiftByLevelView::Show() {
    // This must be asked before CheckGifts, which uses up the first pending item. With nothing
    // pending, CheckGifts goes straight to the map.
    if (needToShow()) FirebaseInit::SetScreen("DialogScreen");
    gameObject()->SetActive(true);
    CheckGifts();
}

// DarckBg is left out on purpose of the callers: CheckGifts switches it on again for the next
// pop-up and Hide switches it off.
void GiftByLevelView::HideParts() {
    SetActive(startMessageDialog, false);
    SetActive(updateMessage, false);
    SetActive(plotObject, false);
    SetActive(giftObject, false);
    SetActive(helpObject, false);
    SetActive(elementObject, false);
    SetActive(giftTypeOpenLabel, false);
    SetActive(giftTypeTakeLabel, false);
    SetActive(moduleSprite, false);
    SetActive(crystalSprite, false);
    SetActive(basisSprite, false);
}

// Expects HideParts to have run, since it only switches things on. The caller sets the sprite name
// itself; an empty picture reference shows the frame without one.
void GiftByLevelView::ShowGiftFrame(bool opened, const std::string& text,
                                    const engine::Ref<engine::UISprite>& picture) {
    SetActive(giftObject, true);
    SetActive(opened ? giftTypeOpenLabel : giftTypeTakeLabel, true);
    if (engine::UILabel* d = giftDescription.get()) d->text = text;
    SetActive(picture, true);
}

// One call shows one item. The order of the branches is the order of the queue, and each branch
// clears its flag or removes its item so that the next call moves on.
void GiftByLevelView::CheckGifts() {
    HideParts();
    SetActive(DarckBg, true);
    if (showStartMessage) {
        SetActive(startMessageDialog, true);
        showStartMessage = false;
    } else if (showUpdateMessage) {
        SetActive(updateMessage, true);
        // The crystals are paid now, while addCrystal makes the next tap show them: with
        // GetCrystal at 30 that pop-up reads "+30".
        addCrystal = GetCrystal;
        Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, GetCrystal, ResourceOrigin::Earned, kQuiet);
        FirebaseInit::EarnCurrency(GetCrystal, 0, "RewardForUpdateOrigin");
        showUpdateMessage = false;
    } else if (addCrystal != 0) {
        ShowGiftFrame(false, "+" + std::to_string(addCrystal), crystalSprite);
        addCrystal = 0;
    } else if (!plotResultList.empty()) {
        // Copied before the erase, as a reference to the front would no longer be valid after it.
        const PlotDataItem line = plotResultList.front();
        plotResultList.erase(plotResultList.begin());
        SetPlot(line);
    } else if (!listModules.empty()) {
        const ModulePrototype* m = listModules.front();
        listModules.erase(listModules.begin());
        ShowGiftFrame(true, Highlight("module", engine::Localization::Get("modules/module_title_" + m->SpriteName())),
                      moduleSprite);
        if (engine::UISprite* s = moduleSprite.get()) s->spriteName = m->SpriteName();
    } else if (!listElements.empty()) {
        const Element* e = listElements.front();
        listElements.erase(listElements.begin());
        // Elements have no sprite in the frame; elementObject is shown instead and its sprites
        // take the colour of the element type.
        ShowGiftFrame(false, Highlight("element", engine::Localization::Get("element/element_title_" + e->name)),
                      engine::Ref<engine::UISprite>());
        SetActive(elementObject, true);
        const engine::Color tint = MyAssetStaticManager::GetEmmisionTowerColor(e->EType);
        for (const auto& s : elementsSprite)
            if (engine::UISprite* sp = s.get()) sp->color = tint;
    } else if (!listBasis.empty()) {
        const Basis* b = listBasis.front();
        listBasis.erase(listBasis.begin());
        ShowGiftFrame(false, Highlight("basis", MyAssetStaticManager::GetTitleBasis(b)), basisSprite);
        if (engine::UISprite* s = basisSprite.get()) s->spriteName = MyAssetStaticManager::GetSpriteNameByBasis(b);
    } else if (showhelpMessage) {
        SetActive(helpObject, true);
        SetActive(DarckBg, false);
        showhelpMessage = false;
    } else {
        // The map is opened before this panel hides, so the vote dialog and a first level that
        // fails to load both have it behind them.
        Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::MISSION, kQuiet);
        if (ShowVote) Messenger<>::Broadcast(GameEvents::ShowVoteDialog, kQuiet);
        Hide();
    }
}

void GiftByLevelView::SetPlot(const PlotDataItem& line) {
    SetActive(plotObject, true);
    engine::UITexture* left = leftTexture.get();
    engine::UITexture* right = rightTexture.get();
    // The speaker gets the larger depth. With left 5 and right 3 and the right one speaking, left
    // becomes 3 and right 5. The pair of values stays the same, so this can be repeated for each
    // line.
    const int a = left ? left->depth : 0, b = right ? right->depth : 0;
    max = std::max(a, b);
    min = std::min(a, b);
    if (left) left->mainTexture = line.leftCharacter;
    else if (line.leftCharacter) engine::Log::Error("GiftByLevelView on ", gameObject()->name, ": no left portrait");
    if (right) right->mainTexture = line.rightCharacter;
    else if (line.rightCharacter) engine::Log::Error("GiftByLevelView on ", gameObject()->name, ": no right portrait");
    // A side without a portrait in this line is hidden, so the picture of the previous line does
    // not stay.
    SetActive(leftTexture, static_cast<bool>(line.leftCharacter));
    SetActive(rightTexture, static_cast<bool>(line.rightCharacter));
    const bool leftSpeaks = line.speakerPosition == CHARACTER_POSITION::LEFT;
    if (left) left->depth = leftSpeaks ? max : min;
    if (right) right->depth = leftSpeaks ? min : max;
    if (engine::UILabel* m = messageLabel.get()) m->text = engine::Localization::Get("plots/" + line.speakerText);
    if (engine::UILabel* t = titleMessage.get()) t->text = engine::Localization::Get("plots/" + line.speakerName);
}

void GiftByLevelView::Hide() {
    HideParts();
    SetActive(DarckBg, false);
    if (!startFirstLevel) {
        gameObject()->SetActive(false);
        return;
    }
    // Loaded once: a tap while it loads must neither start it again nor close the panel under it.
    startFirstLevel = false;
    // HideClick ignores taps while this is set; the callback given to the load clears it.
    loadingFirstLevel_ = true;
    if (MissionManager* missions = MissionManager::Link.get()) missions->SetFirstMission();
    StatisticsManager::SetGAMES_PLAYED(StatisticsManager::GAMES_PLAYED() + 1);
    // A first level that cannot be loaded leaves the menu with the map the queue has opened.
    StartRoutine(MissionManager::LoadLevelWithProgress(FirstSceneName, minTime, [this] { loadingFirstLevel_ = false; }));
}

// --- replays and side plots

void GiftByLevelView::OnShowPlotAgain(int level) {
    // Missions count from 1 and entries from 0: level 3 replays entry 2, and level 0 gives -1 and
    // is refused.
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(plotByLevel.size()) || !plotByLevel[static_cast<size_t>(index)]) return;
    TellPlot(*plotByLevel[static_cast<size_t>(index)]);
    Show();
}

void GiftByLevelView::CheckDopPlot(bool repeat, int index) {
    const std::string key = DopPlotKey + std::to_string(index);
    if (Store().GetInt(key, 0) == 1 && !repeat) return;
    if (index < 0 || index >= static_cast<int>(dopPlotByLevel.size()) || !dopPlotByLevel[static_cast<size_t>(index)])
        return;
    // Unlocks still waiting for their pop-up were granted in Init, so dropping them here loses
    // only the display.
    listModules.clear();
    listElements.clear();
    listBasis.clear();
    TellPlot(*dopPlotByLevel[static_cast<size_t>(index)]);
    Show();
    // Marked as told only past the index check, so a page without a side plot stays unmarked. Page
    // 2 uses the key "dop_plot2".
    Store().SetInt(key, 1);
    Store().Save();
}

} // namespace game
