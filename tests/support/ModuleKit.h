#pragma once
// Test modules made in code, with exact design values, standing in the
// data-asset registry in place of the sample content's modules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "modules/ModulePrototype.h"
#include "support/EngineFixture.h"

namespace module_kit {

class ModuleKit : public testing_support::EngineFixture {
protected:
    ModuleKit() {
        db = game::DataAssetDatabase::Link();
        if (db) db->MyModules.clear();
    }

    // A module of class T and `level`, named "<Class>_<level>" like the content's assets, with
    // SelfStackPercent 0.5 unless `set` says otherwise, and listed in the registry.
    template <class T> T* Module(int level, const std::function<void(T&)>& set = {}) {
        auto m = std::make_unique<T>();
        m->level = level;
        m->SelfStackPercent = 0.5f;
        if (set) set(*m);
        m->name = m->SpriteName() + "_" + std::to_string(level);
        T* raw = m.get();
        owned_.push_back(std::move(m));
        if (db) db->MyModules.push_back(raw);
        return raw;
    }

    game::DataAssetDatabase* db = nullptr;

private:
    std::vector<std::unique_ptr<game::ModulePrototype>> owned_;
};

} // namespace module_kit
