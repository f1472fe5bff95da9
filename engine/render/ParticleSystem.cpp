/*
 * Emits particles and moves them one time step at a time. Play restarts the cycle and Stop ends
 * it, while Simulate first moves the living particles and then, if still playing, turns elapsed
 * time into new ones through Emit and EmitOne. Random offsets come from one generator state per
 * system, which Play does not reset.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// With children, this system is reached only through the object's list, so that path needs a game
// object.
template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) { f(*this); return; }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) return;
        ps.playing_ = true;
        ps.time_ = 0.0f;
        ps.emitCarry_ = 0.0f;
    });
}

// Without clearing, particles already out keep moving, since Simulate steps them before it looks
// at playing_.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Read once: the object does not move while it emits.
    const Vector3 origin = gameObject() ? transform()->position() : Vector3::zero();
    for (int i = 0; i < count; ++i) EmitOne(origin);
}

float ParticleSystem::NextUnit() {
    // Zero marks an unseeded generator; xorshift never reaches zero from another state, so seeding
    // happens once.
    if (rng_ == 0) rng_ = gameObject() ? RenderSystem::Of(*this).NextParticleSeed() : 0x9E3779B9u;
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Draws points in the cube from -1 to 1 until one lies in the sphere, which keeps them evenly
// spread.
Vector3 ParticleSystem::NextInsideUnitSphere() {
    while (true) {
        Vector3 p(NextUnit() * 2.0f - 1.0f, NextUnit() * 2.0f - 1.0f, NextUnit() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

void ParticleSystem::EmitOne(const Vector3& origin) {
    if (particleCount() >= maxParticles) return;
    Vector3 offset = NextInsideUnitSphere();
    Vector3 dir = offset.normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    Particle p;
    p.position = origin + offset * shapeRadius;
    p.velocity = dir * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * gravityModifier;
    // Step and drop the dead in one pass, keeping the order.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (p.age >= p.lifetime) continue;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    if (!playing_) return;

    // Emission over the part of this step that lies inside the cycle.
    float emitTime = dt;
    // With duration 5 and time 4.99, a step of 0.05 emits for 0.01 only.
    if (!loop) emitTime = std::max(0.0f, std::min(dt, duration - time_));
    // The fraction carries over: at rate 10 and steps of 0.016, each adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * emitTime;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);

    time_ += dt;
    if (loop) {
        if (duration > 0.0f) time_ = Mathf::Repeat(time_, duration);
    } else if (time_ >= duration) {
        time_ = duration;
        if (particles_.empty()) playing_ = false;
    }
}

void ParticleSystem::OnEnable() {
    RenderSystem::Of(*this).particleSystems.Add(this);
    // Only this system, as each child has its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderSystem::Of(*this).particleSystems.Remove(this);
    playing_ = false;
    particles_.clear();
}

} // namespace engine
