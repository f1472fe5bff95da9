#pragma once
// Base of data assets: design data loaded from content/assets/<Type>/<name>.json,
// one shared instance per asset, alive for the whole run of its engine.
// A derived asset lists Asset::Fields(v) first, then its own fields.
#include <string>

#include "engine/util/EnumNames.h"

namespace engine {

// The engine's object flags; content and records write them by name ("None" when none is set).
enum class HideFlags {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    // The asset's name: its file name in content, or the name a copy was given.
    std::string name;
    HideFlags hideFlags = HideFlags::None;

    template <class V> void Fields(V& v) {
        v("name", name);
        v("hideFlags", hideFlags);
    }
};

} // namespace engine

template <> struct engine::EnumNames<engine::HideFlags> {
    static constexpr engine::EnumName<engine::HideFlags> values[] = {
        {engine::HideFlags::None, "None"},
        {engine::HideFlags::HideInHierarchy, "HideInHierarchy"},
        {engine::HideFlags::HideInInspector, "HideInInspector"},
        {engine::HideFlags::DontSaveInEditor, "DontSaveInEditor"},
        {engine::HideFlags::NotEditable, "NotEditable"},
        {engine::HideFlags::DontSaveInBuild, "DontSaveInBuild"},
        {engine::HideFlags::DontUnloadUnusedAsset, "DontUnloadUnusedAsset"},
        {engine::HideFlags::DontSave, "DontSave"},
        {engine::HideFlags::HideAndDontSave, "HideAndDontSave"},
    };
};
