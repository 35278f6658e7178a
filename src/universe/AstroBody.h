// A celestial body of the space scene: universe position and velocity, physical values, its models and icon.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Graphic.h"
#include "src/shared/Vec3d.h"
#include "src/universe/AstroBodyData.h"

class OrbitOnRails;
class NBodyGravity;
class IconInfo;
class UniverseManager;

class alignas(64) AstroBody : public vk::Component {
public:
    using AstroKind = ::AstroKind;

    static constexpr int32_t c = 299792458;
    static constexpr float positiveLimit = 3.4028233e18f;
    static constexpr float negativeLimit = -3.4028233e18f;
    // Camera distance beyond a body's diameter at which its local model is loaded and released.
    static constexpr double kLocalSpawnMargin = 1000000.0;

    // What every physics step reads and writes comes first and together, so that a step touches only the
    // first few cache lines of a body.
protected:
    Vec3d _position;
    Vec3d _velocity;

public:
    OrbitOnRails* orbit = nullptr;
    bool gotFirstPosition = false;
    bool spawnScaled = false;
    bool spawnLocal = false;
    bool localBodyCanBeDestroyed = true;
    bool spawningScaled = false;
    bool spawningLocal = false;
    AstroKind astroKind = AstroKind::Star;
    float albedo = 0;
    double diameter = 0;
    Vec3d scaledSpacePos;
    // Template name; empty: no planet shine.
    std::string planetShineTemplate;
    vk::Ref<vk::GameObject> localSpaceBody;
    vk::Ref<vk::GameObject> scaledSpaceBody;
    vk::Ref<AstroBody> parent;
    Vec3d localSpacePos;

    AstroBodyData* astroBodyData = nullptr;
    vk::AssetReference scaledSpaceAsset;
    vk::AssetReference localSpaceAsset;
    vk::AsyncInstancePtr handleLocal;
    vk::AsyncInstancePtr handleScaled;
    double mass = 0;
    float atmosphericPressure = 0;
    float temperature = 2.73f;
    float inclination = 0;
    double angularVelocity = 1;
    bool tidalLocked = false;
    vk::Ref<vk::GameObject> shining;
    NBodyGravity* nBodyGravity = nullptr;
    vk::Color averageColor;
    bool spawningAstroBody = false;
    double rotationOffset = 180;
    vk::SpritePtr iconSource;
    vk::Ref<IconInfo> iconInfo;
    unsigned iconLinecastLayerMask = 256;

    // Overridable operations, in slot order.
    virtual void LoadBodyData(AstroBodyData* data);
    // Reading replaces NaN components by 1000000 and keeps them (infinities stay).
    virtual Vec3d Position();
    virtual void SetPosition(const Vec3d& p) { _position = p; }
    virtual Vec3d Velocity() { return _velocity; }
    virtual void SetVelocity(const Vec3d& v) { _velocity = v; }
    void Start() override;
    virtual void AfterScaledSpawn() {}
    virtual void UpdateScaledSpacePosition();

    Vec3d GetTotalVelocity() { return Velocity(); }
    // Exact type Star.
    bool IsStar() const;
    vk::Color GetAverageColor() const { return averageColor; }

    void SpawnScaled();
    void SpawnLocal();
    void ReleaseScaled();
    void ReleaseLocal();

    // One physics step of motion: the orbit places the body once, then its velocity carries it.
    void UpdateAstroPosition(const vk::DateTime& date);
    // Spin for the universe date: Euler degrees, each in [0, 360).
    vk::Vector3 GetRotation() const;
    // The same orientation as a rotation, without the round trip through Euler angles.
    vk::Quaternion GetRotationQuaternion() const;
    void SetRotation();
    void SyncLocalSpaceBodyRotation();
    void UpdatePlanetShine();
    // The same with the shine already in hand (null: none yet), for a caller that keeps it.
    void UpdatePlanetShine(vk::GameObject* shine);
    // What UpdateScaledSpacePosition does for a plain body, with its own transform and its shine in hand.
    void PlaceInScaledSpace(vk::Transform* own, vk::GameObject* shine);
    void UpdateLocalSpacePosition();
    static Vec3d RestrainToSceneLimits(const Vec3d& v);

    void HideOrbit();
    void ShowOrbit();
    // Makes the body's icon, replacing any it had; the icon goes when the body does.
    void InitializeIcon();
    void IconClicked();
    // Height above the parent's surface in astronomical units.
    double DistanceFromParent();
    // Authoring aid: the body's values back into its data (and the orbit's into its data file).
    void SaveBodyData();

    void LateUpdate() override;
    void OnDestroy() override;
    ~AstroBody() override;

private:
    void DestroyIcon();

protected:
    // The first-activation step of an ordinary body; subclasses that stand for something else skip it.
    void FindOrbitAndKeepLocal();

private:
    friend class RailsStep;
    bool orbitLookedUp_ = false;
    vk::Routine LoadScaled();
    vk::Routine LoadLocal();
    void UpdateIcon();
};

// On a body's planet shine: the universe step keeps shines in hand, and plans again when one goes.
class PlanetShineLink : public vk::Component {
public:
    void OnDestroy() override;
    ~PlanetShineLink() override;
    bool wantsFrameCallbacks() const override { return false; }
};

// Gives a local model a way to know its body (the model's own components read it).
class AstroBodyLinked : public vk::Component {
public:
    virtual AstroBody* GetAstroBody() const { return astroBody_.get(); }
    virtual void SetAstroBody(AstroBody* body) { astroBody_ = body; }

private:
    vk::Ref<AstroBody> astroBody_;
};
