/*
 * Keeps a label showing the time left to a set date. Show starts a routine that rewrites the text
 * about once a second, and Hide or OnDestroy stops it through the stored handle.
 */
#include "menus/ComingSoonScript.h"

#include "engine/object/GameObject.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"

namespace game {

std::string ComingSoonScript::CountdownText(int64_t nowTicks) const {
    // Division drops part seconds: 90061 seconds left reads 1d 1h 1m 1s.
    const int64_t seconds = (engine::TicksFromCivil(year, month, day) - nowTicks) / engine::kTicksPerSecond;
    // Each part takes the sign of the whole, as a time span's parts do.
    const int64_t d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    return engine::Localization::Get("coming_soon") + "\n" + std::to_string(d) + "d " + std::to_string(h) + "h " +
           std::to_string(m) + "m " + std::to_string(s) + "s";
}

void ComingSoonScript::Show() {
    gameObject()->SetActive(true);
    // Stopped first, or a second Show would lose the handle of a routine still running.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown(engine::Ref<ComingSoonScript>(this)));
}

void ComingSoonScript::Hide() {
    StopRoutine(countdown_);
    gameObject()->SetActive(false);
}

void ComingSoonScript::OnDestroy() { StopRoutine(countdown_); }

engine::Routine ComingSoonScript::Countdown(engine::Ref<ComingSoonScript> self) {
    // Looked up afresh after each wait, so the loop ends once the component is gone.
    while (ComingSoonScript* c = self.get()) {
        engine::Services* services = engine::Services::CurrentOrNull();
        if (services && c->label) c->label->text = c->CountdownText(services->phone().LocalTicks());
        co_await engine::RealSeconds{1.0f};
    }
}

} // namespace game
