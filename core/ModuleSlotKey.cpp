/*
 * Splits a module's text name into class and level by trying each underscore from the left, and
 * joins the two again.
 */
#include "core/ModuleSlotKey.h"

#include <charconv>

namespace game {

std::optional<ModuleSlotKey> ModuleSlotKey::Parse(std::string_view text) {
    for (size_t cut = text.find('_'); cut != std::string_view::npos; cut = text.find('_', cut + 1)) {
        size_t end = text.find('_', cut + 1);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view digits = text.substr(cut + 1, end - cut - 1);
        int level = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // For "Chain_Shot_2" the piece "Shot" fails here and the search moves on; "2" is read to
        // its end and gives Chain_Shot, 2. A partly numeric piece such as "3x" fails too.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) continue;
        // "_3" has a level but no class.
        if (cut == 0) return std::nullopt;
        return ModuleSlotKey{std::string(text.substr(0, cut)), level};
    }
    return std::nullopt;
}

std::string ModuleSlotKey::ToString() const { return className + "_" + std::to_string(level); }

} // namespace game
