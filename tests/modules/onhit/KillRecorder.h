/*
 * Hands out a handler that appends tower, target and modifier to a list the handler shares with
 * the module, so it can still record after the module is gone.
 */
#pragma once
// An on-kill module for the tests that records every kill its hook hears.
#include <memory>
#include <vector>

#include "modules/ModuleFamilies.h"

namespace onhit_test {

class KillRecorder : public game::OnKillModule {
public:
    struct Kill {
        game::TowerBase* tower;
        game::ITarget* target;
        float modifier;
    };
    std::shared_ptr<std::vector<Kill>> kills = std::make_shared<std::vector<Kill>>();

    game::OnKillHook::Handler CalculateEffects(const game::ModuleSet&, std::vector<std::string>& desc,
                                               std::vector<game::ModuleRelation>&) const override {
        desc.assign(1, "KillRecorder\n");
        auto k = kills;
        // The list's address serves as the key, so two recorders have different keys, while
        // recalculating one recorder gives the same key again.
        return game::OnKillHook::Handler(engine::DelegateKey{k.get(), "kill"},
                                         [k](game::TowerBase* t, game::ITarget* target, float m) {
                                             k->push_back({t, target, m});
                                         });
    }
};

} // namespace onhit_test
