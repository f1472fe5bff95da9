#pragma once
// A label counting down, once a second, to 00:00 of a set date.
#include <cstdint>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"

namespace game {

class ComingSoonScript : public engine::Component {
public:
    engine::Ref<engine::UILabel> label;
    int day = 1;
    int month = 1;
    int year = 2030;

    // The label's text at local clock `nowTicks`: "coming_soon", then days, hours, minutes and
    // seconds to the date (negative after it).
    std::string CountdownText(int64_t nowTicks) const;

    void Show();
    void Hide();

    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("label", label);
        v("day", day);
        v("month", month);
        v("year", year);
    }

private:
    static engine::Routine Countdown(engine::Ref<ComingSoonScript> self);
    engine::RoutineHandle countdown_;
};

} // namespace game
