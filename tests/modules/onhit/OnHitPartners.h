/*
 * Provides on-kill modules for tests to put into a module set. The first four return an empty
 * handler and write only a name as their description, so they can count as partners without acting
 * on a kill. KillRecorder returns a working handler, which appends each kill to a vector that the
 * test reads afterwards.
 */
#pragma once
// Stand-ins for the kill families' partner classes, which the on-hit modules
// recognise by class name.
#include <memory>
#include <vector>

#include "modules/ModuleFamilies.h"

namespace onhit_test {

class EnergyOnKill : public game::OnKillModule {
public:
    game::OnKillHook::Handler CalculateEffects(const game::ModuleSet&, std::vector<std::string>& desc,
                                               std::vector<game::ModuleRelation>&) const override {
        desc.assign(1, "EnergyOnKill\n");
        return {};
    }
};
// Inherits the calculation, so its description also reads EnergyOnKill.
class Overkill : public EnergyOnKill {};

class AOESlowOnKill : public game::AOEOnKillModule {
public:
    game::AOEOnKillVictimHook::Handler CalculateEffects(const game::ModuleSet&, std::vector<std::string>& desc,
                                                        std::vector<game::ModuleRelation>&) const override {
        desc.assign(1, "AOESlowOnKill\n");
        return {};
    }
};
class AOEStunOnKill : public AOESlowOnKill {};

} // namespace onhit_test

namespace onhit_test {

// An on-kill module that records every kill its hook hears: (target, modifier).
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
        // The handler shares ownership of the vector and does not refer to the module, so it stays
        // valid if the module goes first. The vector's address serves as the key, so repeated
        // calculations give the same key.
        auto k = kills;
        return game::OnKillHook::Handler(engine::DelegateKey{k.get(), "kill"},
                                         [k](game::TowerBase* t, game::ITarget* target, float m) {
                                             k->push_back({t, target, m});
                                         });
    }
};

} // namespace onhit_test
