// Particle simulation on the CPU: emission by rate and bursts from a shape, motion, ageing and the limit.
#include "engine/render/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/render/RenderQuality.h"

namespace vk {

namespace {
// Keeps a list of live particles and steps it by the time passed to Simulate, which moves and ages
// them, drops the expired ones, then emits new ones by rate and bursts. Play, Stop and Pause only
// set flags and clocks that the next Simulate call reads. Every new particle goes through EmitOne,
// which applies the quality-scaled limit. Awake must seed the random stream before playback, since
// shapes and start values are drawn from it.
std::uint32_t gSeedCounter = 1;
const Vector3 kGravity(0, -9.81f, 0);

// An upper bound of zero or less means the fixed value a, and then nothing is drawn from the
// stream.
float RangeOrValue(RandomStream& r, float a, float b) { return b > 0 ? r.Range(a, b) : a; }
}  // namespace

ParticleSystem::ParticleSystem() : Renderer(Kind::Particles) {}

void ParticleSystem::Awake() {
    if (!seeded_) {
        // Without an explicit seed, the counter times a large odd constant, wrapping at 32 bits,
        // gives each system its own stream.
        rng_.InitState(static_cast<std::int32_t>(randomSeed ? randomSeed : gSeedCounter++ * 2654435761u));
        seeded_ = true;
    }
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { Renderer::OnEnable(); }
void ParticleSystem::OnDisable() { Renderer::OnDisable(); }

void ParticleSystem::ForEachChild(bool withChildren, const std::function<void(ParticleSystem*)>& fn) {
    if (!withChildren || !gameObject()) {
        fn(this);
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (auto* p : all) fn(p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem* p) {
        // Resuming keeps the cycle time, the burst cursor and the emission remainder; only a real
        // start resets them below.
        if (p->paused_) {
            p->paused_ = false;
            return;
        }
        // A system that is already emitting ignores Play, so repeated calls don't restart its
        // cycle.
        if (p->playing_ && !p->stopEmitting_) return;
        p->playing_ = true;
        p->stopEmitting_ = false;
        p->time_ = 0;
        p->delayLeft_ = p->main.startDelay;
        p->emitAccumulator_ = 0;
        p->nextBurst_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachChild(withChildren, [behavior](ParticleSystem* p) {
        p->playing_ = false;
        p->paused_ = false;
        // Live particles stay unless cleared: Simulate still moves and ages them after emission
        // ends.
        p->stopEmitting_ = true;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem* p) { p->paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

int ParticleSystem::effectiveMaxParticles() const {
    // With maxParticles 1000, a fraction of 0.25 allows 250 particles.
    return std::max(0, static_cast<int>(std::lround(main.maxParticles * RenderQuality::ParticleFraction())));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= effectiveMaxParticles()) return;
    Vector3 pos, dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = rng_.onUnitSphere();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root spreads points evenly through the volume. For a draw of 0.125
                // depth is 0.5, so thickness 1 places the point at half the radius and thickness 0
                // on the surface.
                const float depth = 1.0f - std::cbrt(rng_.value());
                pos = dir * (shape.radius * (1.0f - shape.radiusThickness * depth));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                const Vector2 p = rng_.insideUnitCircle();
                const float spread = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
                const float rad = p.magnitude();
                const float az = std::atan2(p.y, p.x);
                // The tilt grows with distance from the axis: at angle 25 a point halfway out
                // leaves at 12.5 degrees, one at the centre straight along z.
                const float theta = spread * rad;
                pos = Vector3(p.x * shape.radius, p.y * shape.radius, 0);
                dir = Vector3(std::sin(theta) * std::cos(az), std::sin(theta) * std::sin(az), std::cos(theta));
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = Vector3((rng_.value() - 0.5f) * shape.boxSize.x, (rng_.value() - 0.5f) * shape.boxSize.y,
                              (rng_.value() - 0.5f) * shape.boxSize.z);
                break;
        }
    }
    Particle p;
    const float speed = RangeOrValue(rng_, main.startSpeed, main.startSpeedMax);
    p.velocity = dir * speed;
    p.position = pos;
    // World-space particles take the emitter's pose once, at birth, so moving it later doesn't
    // drag them along. Velocity is only rotated, which keeps its speed.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
        const Matrix4x4 m = LocalToWorldMatrix(transform());
        p.position = m.MultiplyPoint3x4(pos);
        p.velocity = transform()->rotation() * p.velocity;
    }
    // The floor keeps the age division in CurrentSize and CurrentColor away from zero.
    p.startLifetime = std::max(1e-4f, RangeOrValue(rng_, main.startLifetime, main.startLifetimeMax));
    p.remainingLifetime = p.startLifetime;
    p.startSize = RangeOrValue(rng_, main.startSize, main.startSizeMax);
    p.rotation = RangeOrValue(rng_, main.startRotation, main.startRotationMax);
    p.startColor = main.startColor;
    p.randomSeed = rng_.NextUInt();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float t) {
    if (paused_ || t <= 0) return;
    Vector3 g = kGravity * main.gravityModifier;
    // Local particles store velocity in the emitter's frame, so world gravity is turned into that
    // frame first.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
        g = Quaternion::Inverse(transform()->rotation()) * g;
    // Exponential decay makes drag independent of the frame rate: two half steps multiply to the
    // same factor as one whole step.
    const float dragFactor = limitVelocity.enabled ? std::exp(-limitVelocity.drag * t) : 1.0f;
    // Existing particles move before emission, so those born in this call start unaged.
    for (auto& p : particles_) {
        p.remainingLifetime -= t;
        p.velocity = (p.velocity + g * t) * dragFactor;
        p.position += p.velocity * t;
        p.rotation += p.angularVelocity * t;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!playing_ || stopEmitting_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= t;
        if (delayLeft_ > 0) return;
        // Only time left after the delay emits: 0.1 s of delay and a 0.25 s step leave 0.15 s.
        t = -delayLeft_;
        delayLeft_ = 0;
    }
    // A positive minimum ensures that each pass of the loop below can advance.
    const float duration = std::max(main.duration, 1e-3f);
    float left = t;
    // Emission walks the cycle in pieces so that bursts and the loop point fall where they belong.
    while (left > 0) {
        const float step = std::min(left, duration - time_);
        const float start = time_;
        time_ += step;
        left -= step;
        if (emission.enabled) {
            // The cursor expects bursts sorted by time. Bursts earlier than this piece, such as
            // those passed while emission was disabled, are skipped without firing.
            while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_) {
                if (emission.bursts[nextBurst_].time >= start) Emit(emission.bursts[nextBurst_].count);
                ++nextBurst_;
            }
            emitAccumulator_ += emission.rateOverTime * emission.rateOverTimeMultiplier * step;
            // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step
            // reaches 1.12, emits one and keeps 0.12.
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= n;
            Emit(n);
        }
        // The tolerance absorbs rounding when the pieces sum to just under the duration.
        if (time_ >= duration - 1e-6f) {
            if (main.loop) {
                time_ = 0;
                nextBurst_ = 0;
            } else {
                stopEmitting_ = true;
                playing_ = false;
                break;
            }
        }
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // The vector never shrinks, so entries past the returned count are stale.
    if (out.size() < particles_.size()) out.resize(particles_.size());
    std::copy(particles_.begin(), particles_.end(), out.begin());
    return static_cast<int>(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(count));
    n = std::min(n, static_cast<size_t>(std::max(effectiveMaxParticles(), 0)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    return p.startSize * sizeOverLifetime.size.Evaluate(Mathf::Clamp01(age));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    return p.startColor * colorOverLifetime.color.Evaluate(Mathf::Clamp01(age));
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = local ? LocalToWorldMatrix(transform()) : Matrix4x4::identity();
    float maxSize = 0;
    // Starting from the first particle keeps the origin out of the box.
    Bounds b(local ? m.MultiplyPoint3x4(particles_[0].position) : particles_[0].position, Vector3());
    for (const auto& p : particles_) {
        b.Encapsulate(local ? m.MultiplyPoint3x4(p.position) : p.position);
        maxSize = std::max(maxSize, CurrentSize(p));
    }
    // Padding by the largest current size covers the billboards; stretched ones at lengthScale 2
    // get three times that.
    b.Expand(maxSize * (renderMode == RenderMode::Stretch ? lengthScale + 1 : 1));
    return b;
}

}  // namespace vk
