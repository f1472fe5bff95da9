#pragma once
// Runs the tweens of an engine in the Tweens hook, in the order they were made:
// game-time tweens by the frame's scaled delta, unscaled ones by the real delta.
#include <memory>
#include <vector>

#include "engine/loop/EngineSystem.h"

namespace engine {

class Engine;
class TweenCore;

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    void Tweens() override;

    // Starts running `tween` from the next frame.
    void Add(std::shared_ptr<TweenCore> tween);
    // Tweens not yet ended (those inside sequences are counted with their sequence).
    size_t ActiveCount() const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

} // namespace engine
