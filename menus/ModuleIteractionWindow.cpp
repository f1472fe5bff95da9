/*
 * Turns a module's description text into a title, a row of icons and a list of stat lines.
 * ShowModsWindow takes the text from an event, splits it by line and gives each distinct stat line
 * to a free view from list, making new views when they run out. Each view parses its own line and
 * then reveals the counters one frame at a time. IsFree marks the views still to be had during a
 * fill, and save holds the lines already shown.
 */
#include "menus/ModuleIteractionWindow.h"

#include <algorithm>
#include <regex>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberFormat.h"

namespace game {

namespace {

// Empty pieces are dropped, so doubled, leading or trailing separators leave no trace and an empty
// text gives an empty list.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == sep) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::string L(const std::string& key) { return engine::Localization::Get(key); }

} // namespace

// Values under these keys are fractions and are multiplied by 100 for display: 0.25 reads as 25%.
bool ModuleIteractionLabelData::IsPercentKey(const std::string& key) {
    static const char* const keys[] = {
        "stats", "TowerDamageBonus", "TowerRangeBonus", "TowerAtkSpeedBonus", "AddOnCost", "DamageIncrease",
        "DamagePercentage", "DamagePercentBonusPerBuff", "DamagePercentBonusPerStack", "DamageFromEnergyPercentage",
        "DamageMultiplier", "DamagePassed", "BasePercent", "CritChance", "CreationChance", "DisableChance",
        "SlowPercentage", "CostDecreasePercentage", "DesolatorOnHit", "EnergyIncrease", "EnergyOnKillBonus",
        "LivesPerKill", "sellPersent", "AttackSpeedUp", "AttackSpeedIncrease", "RangeIncrease",
        "RangePercentBonusPerBuff", "AOEPercentIncrease"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

// For these keys a rise is bad for the player, so Parse swaps the colours of the base value.
bool ModuleIteractionLabelData::IsInvertedKey(const std::string& key) { return key == "AddOnCost" || key == "DamageCost"; }

bool ModuleIteractionLabelData::IsNumber(const std::string& piece) {
    // Digits, not a literal backslash: whole numbers and fractions are all formatted.
    static const std::regex pattern("^-?(([1-9]\\d*)|0)(.0*[1-9](0*[1-9])*)?$");
    return std::regex_match(piece, pattern);
}

// Reads a line of the form key:base:delta|icon:delta|icon. For example, CritChance:0.1:0.05|Mirror
// gives the localised name with 10% and one counter, +5%, with the icon Mirror. An empty line
// gives an empty result.
ModuleIteractionLabelData::Parsed ModuleIteractionLabelData::Parse(const std::string& source, size_t maxCounters) {
    Parsed out;
    std::string line;
    for (char c : source)
        if (c != ' ') line += c;
    const auto bars = std::count(line.begin(), line.end(), '|');
    const auto colons = std::count(line.begin(), line.end(), ':');
    // With a base value there is one colon more than there are bars. Equal numbers mean the base
    // is absent, so a 0 is put in its place: RangeIncrease:0.1|Mirror becomes
    // RangeIncrease:0:0.1|Mirror.
    if (bars >= 1 && bars == colons) {
        const size_t first = line.find(':');
        if (first != std::string::npos) line.insert(first, ":0");
    }
    std::vector<std::string> pieces = Split(line, ':');
    // This key carries the bars itself, so its one value is rebuilt as a counter: a value of 1
    // becomes base 0 and the counter 1|LevelUp.
    if (pieces.size() == 2 && pieces[0] == "|LevelUp|LevelUp") {
        pieces[1] += "|LevelUp";
        pieces.insert(pieces.begin() + 1, "0");
    }
    if (pieces.empty()) return out;
    const std::string& key = pieces[0];
    const bool percent = IsPercentKey(key);
    out.text = L("modules/" + key);
    if (pieces.size() == 1) out.text = std::string(key == "NotWorking" ? redString : greenString) + out.text;
    if (pieces.size() >= 2) {
        const std::string& base = pieces[1];
        const auto number = IsNumber(base) ? engine::ParseNumber(base) : std::nullopt;
        if (number) {
            const double value = *number * (percent ? 100 : 1);
            // A zero base with counters behind it is left out, since it may only be the
            // placeholder from above; a zero standing alone is shown.
            if (value != 0 || pieces.size() == 2)
                out.text += std::string(": ") + (((value >= 0) != IsInvertedKey(key)) ? greenString : redString) +
                            engine::FormatGeneral(value) + (percent ? "%" : " ");
        } else {
            out.text += ": [55ff55]" + base;
        }
    }
    for (size_t i = 2; i < pieces.size() && i - 2 < maxCounters; ++i) {
        // The first malformed piece ends the list, and pieces after it are not read even if they
        // are well formed.
        if (pieces[i].find('|') == std::string::npos) break;
        const std::vector<std::string> parts = Split(pieces[i], '|');
        if (parts.size() != 2) break;
        const auto delta = engine::ParseNumber(parts[0]);
        std::string text;
        if (delta) {
            const double value = *delta * (percent ? 100 : 1);
            // A gain needs its plus sign written out, while a negative number brings its own
            // minus.
            text = std::string(value >= 0 ? "[55ff55]+" : redString) + engine::FormatGeneral(value) + (percent ? "%" : " ");
        } else {
            text = ": [55ff55]" + parts[0];
        }
        out.counters.emplace_back(text, parts[1]);
    }
    return out;
}

// Views are reused, so everything from the last line is switched off before the new one is read.
// Clearing IsFree claims the view, which makes ShowModsWindow pick another for its next line.
void ModuleIteractionLabelData::Init(const std::string& line) {
    IsFree = false;
    for (auto& l : countsLabel)
        if (l) l->gameObject()->SetActive(false);
    for (auto& s : bgSprite)
        if (s) s->gameObject()->SetActive(false);
    if (DescritpionLabel) DescritpionLabel->text.clear();
    gameObject()->SetActive(true);
    Parsed parsed = Parse(line, Usable());
    if (DescritpionLabel) DescritpionLabel->text = parsed.text;
    if (!parsed.counters.empty()) StartRoutine(ShowCounters(std::move(parsed)));
}

// The argument is taken by value because the routine outlives the Init call that started it; a
// reference would dangle after the first wait. The first counter appears without a wait, each
// later one a frame after the one before.
engine::Routine ModuleIteractionLabelData::ShowCounters(Parsed parsed) {
    for (size_t i = 0; i < parsed.counters.size() && i < Usable(); ++i) {
        if (i > 0) co_await engine::NextFrame{};
        if (engine::UILabel* l = countsLabel[i].get()) {
            l->text = parsed.counters[i].first;
            l->gameObject()->SetActive(true);
        }
        if (engine::UISprite* s = bgSprite[i].get()) {
            s->spriteName = parsed.counters[i].second;
            s->gameObject()->SetActive(true);
        }
    }
}

void ModuleIteractionLabelData::Hide() { gameObject()->SetActive(false); }

void ModuleIteractionWindow::Awake() {
    Messenger<std::string, int, int>::AddListener(GameEvents::ShowIteractionWindow, {this, &ModuleIteractionWindow::ShowModsWindow});
    subscribed_ = true;
}

void ModuleIteractionWindow::Start() {
    // Shown by the event only; a show before the first frame stays.
    if (save.empty()) Hide();
}

void ModuleIteractionWindow::OnDestroy() {
    // The flag keeps the removal paired with the registration in Awake, so a window that never
    // subscribed removes nothing.
    if (!subscribed_) return;
    Messenger<std::string, int, int>::RemoveListener(GameEvents::ShowIteractionWindow, {this, &ModuleIteractionWindow::ShowModsWindow});
    subscribed_ = false;
}

void ModuleIteractionWindow::Show() { gameObject()->SetActive(true); }
void ModuleIteractionWindow::Hide() { gameObject()->SetActive(false); }

// The first non-empty line names the module's class, which is also its icon and its localisation
// key; the rest are stat lines. Negative counts are treated as zero.
void ModuleIteractionWindow::ShowModsWindow(std::string text, int sameCount, int mirrorCount) {
    Show();
    for (auto& m : mods)
        if (m) m->gameObject()->SetActive(false);
    const std::vector<std::string> lines = Split(text, '\n');
    if (lines.empty()) {
        Hide();
        return;
    }
    const std::string& cls = lines[0];
    if (tittleLabel) tittleLabel->text = L("modules/module_title_" + cls) + "\n" + L("modules/module_description_" + cls);
    const int icons = static_cast<int>(mods.size());
    const int same = std::min(icons, std::max(sameCount, 0));
    // Copies come first and mirrors fill what is left: with 4 icons, 3 copies and 2 mirrors, three
    // icons show the class and the last one Mirror.
    const int all = std::min(icons, std::max(sameCount, 0) + std::max(mirrorCount, 0));
    for (int i = 0; i < all; ++i)
        if (engine::UISprite* s = mods[static_cast<size_t>(i)].get()) {
            s->spriteName = i < same ? cls : "Mirror";
            s->gameObject()->SetActive(true);
        }
    for (auto& view : list)
        if (view) {
            // Every view is hidden and freed before any is filled, so a shorter text leaves no old
            // lines behind.
            view->Hide();
            view->IsFree = true;
        }
    save.clear();
    for (size_t i = 1; i < lines.size(); ++i) {
        // A stat line that repeats word for word is shown once.
        if (std::find(save.begin(), save.end(), lines[i]) != save.end()) continue;
        save.push_back(lines[i]);
        ModuleIteractionLabelData* view = nullptr;
        for (auto& v : list)
            if (v && v->IsFree) {
                view = v.get();
                break;
            }
        // Reached when all views are taken. The new view joins list and is reused, so the list
        // grows only to the largest number of lines shown.
        if (!view && statsPrefab && grid) {
            view = engine::Instantiate(*statsPrefab, grid->transform());
            view->gameObject()->name = "Line" + std::to_string(list.size());
            list.emplace_back(view);
        }
        if (view) view->Init(lines[i]);
    }
    // Comes last, once it is settled which views are shown.
    if (grid) grid->Reposition();
}

} // namespace game
