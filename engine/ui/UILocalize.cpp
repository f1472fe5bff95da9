/*
 * Looks up a key's text, choosing "en" first if no language is set, and writes it to the object's
 * label on enable.
 */
#include "engine/ui/UILocalize.h"

#include "engine/object/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/UILabel.h"

namespace engine {

std::string UILocalize::Text(const std::string& k) {
    if (Localization::language().empty()) Localization::SetLanguage("en");
    return Localization::Get(k);
}

void UILocalize::OnEnable() {
    if (auto* label = GetComponent<UILabel>()) label->text = Text(key);
}

} // namespace engine
