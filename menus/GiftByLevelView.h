#pragma once
// The queue of gifts, story and messages between battles. Built when the menu
// starts after progress (or after an update of the game): the opening message
// of a fresh game, the update message with its crystals, the story dialogue of
// the level reached, every module, element and tower base unlocked, and the
// help message after the first win, one pop-up per tap. The unlocks are
// granted when the queue is built; the pop-ups only show them. At its end the
// map opens (and the rating dialog when due); on a fresh game the first level
// starts. It also replays a mission's story and tells each side plot once.
#include <string>
#include <vector>

#include "core/PlotItem.h"
#include "engine/loop/Routine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "menus/GiftsWave.h"
#include "menus/PanelView.h"

namespace game {

class GiftByLevelView : public PanelView {
public:
    static constexpr const char* up = "updateVersion";
    static constexpr const char* LastGameFinishKey = "last_game_finish";
    static constexpr const char* VoteKey = "show_vote_dialog";
    static constexpr const char* DopPlotKey = "dop_plot";

    // Entry k: given when the completed count reaches k - 1 (entry 0 never).
    std::vector<GiftsWave> giftsList;
    // Entry n: told when the completed count reaches n; may be empty.
    std::vector<PlotItem*> plotByLevel;
    // Entry p: told when the player first pages forward from map page p.
    std::vector<PlotItem*> dopPlotByLevel;
    std::string updateVersionFild = "1";
    int GetCrystal = 30;
    std::string FirstSceneName;
    engine::Ref<engine::GameObject> startMessageDialog, updateMessage, plotObject, giftObject, helpObject, DarckBg,
        elementObject;
    engine::Ref<engine::UITexture> rightTexture, leftTexture;
    engine::Ref<engine::UILabel> messageLabel, titleMessage;
    engine::Ref<engine::UILabel> giftTypeOpenLabel, giftTypeTakeLabel, giftDescription;
    engine::Ref<engine::UISprite> moduleSprite, crystalSprite, basisSprite;
    std::vector<engine::Ref<engine::UISprite>> elementsSprite;

    // The pending pop-ups.
    std::vector<ModulePrototype*> listModules;
    std::vector<Element*> listElements;
    std::vector<Basis*> listBasis;
    std::vector<PlotDataItem> plotResultList;
    int addCrystal = 0;
    bool showStartMessage = false, showUpdateMessage = false, showhelpMessage = false, startFirstLevel = false,
         ShowVote = false;
    int max = 0, min = 0;
    float minTime = 1.0f;

    // Builds the queue and grants its unlocks.
    void Init(int oldLevel, int newLevel);
    // An update message is due.
    bool checkUpdate() const;
    bool needToShow() const;
    // The first gift entry that opens a module of mod's kind; 0 when none.
    int GetLevelActivationModule(const ModulePrototype* mod) const;

    void Show() override;
    void Hide() override;
    // The pop-up's tap: the next one; nothing while the first level loads.
    void HideClick() {
        if (!loadingFirstLevel_) CheckGifts();
    }
    void CheckGifts();
    void SetPlot(const PlotDataItem& line);
    // "show_plot_again": the story of mission `level` again.
    void OnShowPlotAgain(int level);
    // "check_show_dop_plot": the side plot of map page `index`, once unless `repeat`.
    void CheckDopPlot(bool repeat, int index);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("giftsList", giftsList);
        v("plotByLevel", plotByLevel);
        v("dopPlotByLevel", dopPlotByLevel);
        v("updateVersionFild", updateVersionFild);
        v("GetCrystal", GetCrystal);
        v("FirstSceneName", FirstSceneName);
        v("startMessageDialog", startMessageDialog);
        v("updateMessage", updateMessage);
        v("plotObject", plotObject);
        v("giftObject", giftObject);
        v("helpObject", helpObject);
        v("DarckBg", DarckBg);
        v("elementObject", elementObject);
        v("rightTexture", rightTexture);
        v("leftTexture", leftTexture);
        v("messageLabel", messageLabel);
        v("titleMessage", titleMessage);
        v("giftTypeOpenLabel", giftTypeOpenLabel);
        v("giftTypeTakeLabel", giftTypeTakeLabel);
        v("giftDescription", giftDescription);
        v("moduleSprite", moduleSprite);
        v("crystalSprite", crystalSprite);
        v("basisSprite", basisSprite);
        v("elementsSprite", elementsSprite);
    }

private:
    void HideParts();
    void ShowGiftFrame(bool opened, const std::string& text, const engine::Ref<engine::UISprite>& picture);
    void TellPlot(const PlotItem& plot);
    void AppendEntry(const GiftsWave& entry, size_t k);
    bool subscribed_ = false;
    bool loadingFirstLevel_ = false;
};

} // namespace game
