#pragma once
// The shared test fixture: a real Engine with null backends, a capturing log,
// and fixed-delta stepping. Later parts of the platform layer add their
// test-side services here (in-memory settings, headless input, ...).
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "support/FakeServices.h"
#include "support/MemorySettings.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    static constexpr float kFrame = 1.0f / 60.0f;

    // Runs `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, float dt = kFrame);
    // Runs frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = kFrame);

    engine::GameObject* Make(const std::string& name = "GameObject", engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }

    engine::LogCapture log;
    // Stored settings and outside services outlive the engine: components may use them in OnDestroy.
    MemorySettings settings;
    FakeServices services;
    engine::Engine engine;
};

} // namespace testing_support
