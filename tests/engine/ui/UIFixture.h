#pragma once
// A UI root of 1280 x 720 on a 1280 x 720 screen (one UI unit per pixel, the
// origin at the screen's centre), helpers to make widgets, and a component
// that records the UI events its object hears.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITestDriver.h"
#include "support/EngineFixture.h"

namespace ui_test {

class Recorder : public engine::Component, public engine::IUIEventHandler {
public:
    std::vector<std::string> events;
    engine::Vector2 dragged;
    engine::GameObject* dropped = nullptr;
    int lastButton = -2;

    void OnHover(bool over) override { events.push_back(over ? "hover" : "unhover"); }
    void OnPress(bool down) override {
        events.push_back(down ? "press" : "release");
        lastButton = engine::UIInput::currentButton();
    }
    void OnClick() override { events.push_back("click"); }
    void OnDragStart() override { events.push_back("dragstart"); }
    void OnDrag(engine::Vector2 d) override { dragged += d; }
    void OnDragEnd() override { events.push_back("dragend"); }
    void OnDrop(engine::GameObject* go) override {
        events.push_back("drop");
        dropped = go;
    }
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

class UIFixture : public testing_support::EngineFixture {
protected:
    UIFixture() : driver(engine) {
        engine::Screen::SetResolution(1280, 720);
        rootObject = Make("UI");
        rootObject->layer = 5;
        root = rootObject->AddComponent<engine::UIRoot>();
    }

    engine::GameObject* Panel(const std::string& name, int depth, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Make(name, parent ? parent : &rootObject->transform());
        go->AddComponent<engine::UIPanel>()->depth = depth;
        return go;
    }
    // A sprite of w x h at (x, y) in UI units.
    engine::UISprite* Sprite(const std::string& name, engine::Transform* parent, float x, float y, int w, int h,
                             int depth = 0) {
        engine::GameObject* go = Make(name, parent);
        go->layer = 5;
        go->transform().SetLocalPosition({x, y, 0});
        auto* s = go->AddComponent<engine::UISprite>();
        s->SetDimensions(w, h);
        s->depth = depth;
        s->spriteName = "white";
        return s;
    }
    engine::UIButton* Button(const std::string& name, engine::Transform* parent, float x, float y, int depth = 0) {
        auto* s = Sprite(name, parent, x, y, 100, 40, depth);
        return s->gameObject()->AddComponent<engine::UIButton>();
    }
    // The screen point of a UI point.
    engine::Vector2 At(float x, float y) const { return root->UIToScreen({x, y}); }

    engine::UITestDriver driver;
    engine::GameObject* rootObject = nullptr;
    engine::UIRoot* root = nullptr;
};

} // namespace ui_test
