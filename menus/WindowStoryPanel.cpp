/*
 * Fills and opens a story window, then resets its scroll at the end of the frame; closing an open
 * window is reported to FirebaseInit.
 */
#include "menus/WindowStoryPanel.h"

#include "core/FirebaseInit.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UIPanel.h"

namespace game {

void WindowStoryPanel::Awake() {
    // Runs before created_ is set, so this first hide is not reported as a closed story.
    Hide();
    created_ = true;
}

void WindowStoryPanel::Show(const std::string& title, const std::string& message) {
    engine::UIPanel::BringToFront(*gameObject());
    if (engine::UILabel* t = titleLabel.get()) t->BringToFront();
    if (engine::UILabel* t = titleLabel.get()) t->text = title;
    if (engine::UILabel* m = messageLabel.get()) m->text = message;
    gameObject()->SetActive(true);
    StartRoutine(ResetScroll());
}

engine::Routine WindowStoryPanel::ResetScroll() {
    co_await engine::EndOfFrame{};
    if (engine::UIScrollView* s = scroll.get()) s->ResetPosition();
}

void WindowStoryPanel::Hide() {
    // The active state is read before it is cleared, so hiding an already hidden window reports
    // nothing.
    if (created_ && gameObject()->activeSelf()) FirebaseInit::SideStoryClose();
    gameObject()->SetActive(false);
}

} // namespace game
