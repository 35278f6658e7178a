// Particle systems: CPU-simulated points with lifetimes, emitted from a sphere or a cone, drawn as billboards.
#pragma once
#include <functional>
#include <vector>
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace vk {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    // In world space or in the system's local space, as its simulation space says.
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float rotation = 0.0f;         // degrees, about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    std::uint32_t randomSeed = 0;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startLifetimeMax = -1.0f;  // > 0: random between startLifetime and this
        float startSpeed = 5.0f;
        float startSpeedMax = -1.0f;
        float startSize = 1.0f;
        float startSizeMax = -1.0f;
        float startRotation = 0.0f;      // degrees
        float startRotationMax = -1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;    // times the world's gravity (0, -9.81, 0)
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
    } main;

    struct Burst {
        float time = 0;
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        // Scales rateOverTime; 0 silences the emitter without touching the authored rate.
        float rateOverTimeMultiplier = 1.0f;
        std::vector<Burst> bursts;
    } emission;

    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;  // cone half-angle, degrees
        // 1 emits from the whole volume, 0 from the surface only.
        float radiusThickness = 1.0f;
        Vector3 boxSize{1, 1, 1};
    } shape;

    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    } colorOverLifetime;

    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // over normalised age 0..1
    } sizeOverLifetime;

    struct LimitVelocityModule {
        bool enabled = false;
        float drag = 0.0f;  // per second
    } limitVelocity;

    // Billboards face the camera; stretched ones lie along their velocity.
    enum class RenderMode { Billboard = 0, Stretch = 1 } renderMode = RenderMode::Billboard;
    float lengthScale = 2.0f;  // stretched billboards: length per unit of size
    float velocityScale = 0.0f;

    // Play, Stop, Pause and Clear act on the child systems too unless told otherwise.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the system by t seconds (the frame loop calls it with the frame time).
    void Simulate(float t);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && !stopEmitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Copies the live particles into `out` (growing it when it is too small) and returns how many there are.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `count` of `in` (all of it when count < 0).
    void SetParticles(const std::vector<Particle>& in, int count = -1);
    const std::vector<Particle>& particles() const { return particles_; }

    // The particle limit in effect: maxParticles reduced at low quality levels.
    int effectiveMaxParticles() const;
    std::uint32_t randomSeed = 0;

    // Size and colour of a live particle now, with the lifetime modules applied.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    Bounds bounds() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    void ForEachChild(bool withChildren, const std::function<void(ParticleSystem*)>& fn);
    std::vector<Particle> particles_;
    RandomStream rng_;
    bool playing_ = false;
    bool paused_ = false;
    bool stopEmitting_ = false;
    bool seeded_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace vk
