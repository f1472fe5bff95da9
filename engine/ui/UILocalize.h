#pragma once
// Gives the label on its object the localised text of `key` whenever it is
// enabled, so a screen's fixed captions follow the current language.
#include <string>

#include "engine/object/Component.h"

namespace engine {

class UILocalize : public Component {
public:
    std::string key;

    // The text of `key`; with no language chosen yet, the default language's (English) is loaded first.
    static std::string Text(const std::string& key);

    void OnEnable() override;

    template <class V> void Fields(V& v) { v("key", key); }
};

} // namespace engine
