#pragma once
// Test modules made in code, with exact design values, standing in the
// data-asset registry in place of the sample content's modules: the factory
// every module test uses, and the fixture of the tests that need no battle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/ModuleSlotKey.h"
#include "modules/ModulePrototype.h"
#include "support/EngineFixture.h"

namespace module_kit {

// Owns the test modules and lists them in the registry.
class TestModules {
public:
    // Lists the modules made from now on in `registry`; with `clear`, its own go first.
    void Attach(game::DataAssetDatabase* registry, bool clear = true) {
        db_ = registry;
        if (db_ && clear) db_->MyModules.clear();
    }

    // A module of class T and `level`, named "<Class>_<level>" like the content's assets, with
    // SelfStackPercent 0.5 unless `set` says otherwise, and listed in the registry.
    template <class T> T* Make(int level, const std::function<void(T&)>& set = {}) {
        auto m = std::make_unique<T>();
        m->level = level;
        m->SelfStackPercent = 0.5f;
        if (set) set(*m);
        m->name = game::ModuleSlotKey{m->SpriteName(), level}.ToString();
        T* raw = m.get();
        owned_.push_back(std::move(m));
        if (db_) db_->MyModules.push_back(raw);
        return raw;
    }

private:
    game::DataAssetDatabase* db_ = nullptr;
    std::vector<std::unique_ptr<game::ModulePrototype>> owned_;
};

class ModuleKit : public testing_support::EngineFixture {
protected:
    ModuleKit() {
        db = game::DataAssetDatabase::Link();
        modules_.Attach(db);
    }

    template <class T> T* Module(int level, const std::function<void(T&)>& set = {}) {
        return modules_.Make<T>(level, set);
    }

    game::DataAssetDatabase* db = nullptr;

private:
    TestModules modules_;
};

} // namespace module_kit
