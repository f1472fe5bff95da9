#pragma once
// One cell of a news list: a title and an unread mark. Nothing fills a news list yet.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"

namespace game {

class NewsElement : public engine::Component {
public:
    engine::Ref<engine::UILabel> titlle;
    engine::Ref<engine::GameObject> readChecker;
    std::string titlleString;
    std::string descritprion;

    void SetData(const std::string& text, bool isRead, const std::string& description);

    template <class V> void Fields(V& v) {
        v("titlle", titlle);
        v("readChecker", readChecker);
    }
};

} // namespace game
