/*
 * Fills one news entry; readChecker marks unread items, and both strings are kept even when no
 * label is assigned.
 */
#include "menus/NewsElement.h"

namespace game {

void NewsElement::SetData(const std::string& text, bool isRead, const std::string& description) {
    if (engine::GameObject* mark = readChecker.get()) mark->SetActive(!isRead);
    if (engine::UILabel* label = titlle.get()) label->text = text;
    titlleString = text;
    descritprion = description;
}

} // namespace game
