/*
 * Lets a module slot act as the nearest real module before it. GetMirrorValue finds that slot,
 * Resolve returns its module for calculations, and GetInteractionString describes the copy. The
 * result depends on the order of the set, so moving an entry can change what a mirror copies.
 */
#include "modules/Mirror.h"

#include <algorithm>

#include "core/ModuleSlotKey.h"
#include "engine/util/Log.h"
#include "modules/LevelUp.h"
#include "modules/ModuleText.h"

namespace game {

int Mirror::GetMirrorValue(const ModuleSet& modules, int index) {
    if (index <= 0) return -1;
    // Empty slots and other mirrors are passed over, so in a set of a module and two mirrors both
    // mirrors give index 0. An index past the end starts at the last slot, and -1 means there is
    // nothing to copy.
    for (int i = std::min(index, static_cast<int>(modules.size())) - 1; i >= 0; --i) {
        const ModulePrototype* m = modules[static_cast<size_t>(i)];
        if (!m) continue;
        if (!Is<Mirror>(m)) return i;
    }
    return -1;
}

const ModulePrototype* Mirror::Resolve(const ModuleSet& modules, int index) {
    if (index < 0 || index >= static_cast<int>(modules.size())) return nullptr;
    const ModulePrototype* entry = modules[static_cast<size_t>(index)];
    if (!Is<Mirror>(entry)) return entry;
    const int c = GetMirrorValue(modules, index);
    // A mirror with nothing before it comes back as itself, so callers testing for another class
    // simply find no match.
    return c == -1 ? entry : modules[static_cast<size_t>(c)];
}

std::string Mirror::GetInteractionString(const ModuleSet& modules, int index) {
    if (index < 0 || index >= static_cast<int>(modules.size()) || !modules[static_cast<size_t>(index)]) return "";
    ModulePrototype* self = modules[static_cast<size_t>(index)];
    std::string head = std::string("Mirror") + NL + self->GetBasicStatsString(ModuleSet{self});
    const int c = GetMirrorValue(modules, index);
    if (c == -1) return head + "NotWorking" + NL;

    ModulePrototype* copied = modules[static_cast<size_t>(c)];
    std::string n = copied->name;
    // The class name replaces the full asset name; if parsing fails, the full name is logged and
    // shown.
    if (auto key = ModuleSlotKey::Parse(n)) n = key->className;
    else engine::Log::Error("module asset '", n, "' has no '_' before its level");

    // The copied module's own text for a set of it alone, without its class line.
    std::string copiedText;
    if (auto own = ModuleText::OwnText(*copied, ModuleSet{copied})) {
        const size_t nl = own->find('\n');
        // The cut keeps the line break itself. A text of a single line holds just the class line
        // and adds nothing.
        if (nl != std::string::npos) copiedText = own->substr(nl);
    }

    std::string levelPiece;
    if (Is<LevelUp>(copied)) {
        int count = 0;
        // Counts the direct LevelUps of the whole set, leaving out mirrors of them. Two of them
        // give "|LevelUp|LevelUp:x2".
        for (const ModulePrototype* m : modules) count += Is<LevelUp>(m) ? 1 : 0;
        if (count > 0) levelPiece = "|LevelUp|LevelUp";
        if (count > 1) levelPiece += ":x" + std::to_string(count);
    }
    return head + levelPiece + NL + "CopiedMod:-|" + n + NL + copiedText;
}

} // namespace game
