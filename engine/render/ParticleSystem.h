#pragma once
// A simple particle emitter: particles leave the object's position in random
// directions, age, fall under gravity and die. Simulated in game time by the
// render system each frame, with a generator of its own so that effects never
// change the game's random sequence.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1.0f;
    Color color = Color::white();
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    float duration = 5.0f;      // length of one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;    // plays whenever it becomes enabled
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float rateOverTime = 10.0f; // particles per second while emitting
    int maxParticles = 1000;
    float gravityModifier = 0.0f;
    float shapeRadius = 1.0f;   // particles start inside this sphere around the object

    // Starts emitting from the beginning of a cycle; nothing when already playing. With
    // children, the active particle systems below do the same (Stop and Clear alike).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Adds particles at once, playing or not.
    void Emit(int count);
    void Clear(bool withChildren = true);

    // From Play until Stop, or until a cycle that does not loop has ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || time_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // One step of `dt` game seconds (the render system calls it each frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColor", startColor);
        v("rateOverTime", rateOverTime);
        v("maxParticles", maxParticles);
        v("gravityModifier", gravityModifier);
        v("shapeRadius", shapeRadius);
    }

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    float NextUnit(); // uniform in [0, 1)
    Vector3 NextInsideUnitSphere();
    void EmitOne(const Vector3& origin);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint32_t rng_ = 0;
};

} // namespace engine
