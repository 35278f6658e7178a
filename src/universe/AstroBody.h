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

class AstroBody : public vk::Component {
public:
    using AstroKind = ::AstroKind;

    static constexpr int32_t c = 299792458;
    static constexpr float positiveLimit = 3.4028233e18f;
    static constexpr float negativeLimit = -3.4028233e18f;
    // Camera distance beyond a body's diameter at which its local model is loaded and released.
    static constexpr double kLocalSpawnMargin = 1000000.0;

    AstroBodyData* astroBodyData = nullptr;
    vk::AssetReference scaledSpaceAsset;
    vk::AssetReference localSpaceAsset;
    bool spawnScaled = false;
    bool spawnLocal = false;
    bool localBodyCanBeDestroyed = true;
    vk::Ref<vk::GameObject> localSpaceBody;
    vk::Ref<vk::GameObject> scaledSpaceBody;
    vk::AsyncInstancePtr handleLocal;
    vk::AsyncInstancePtr handleScaled;
    double mass = 0;
    double diameter = 0;
    float atmosphericPressure = 0;
    float temperature = 2.73f;
    float inclination = 0;
    vk::Ref<AstroBody> parent;
    double angularVelocity = 1;
    bool tidalLocked = false;
    // Template name; empty: no planet shine.
    std::string planetShineTemplate;
    vk::Ref<vk::GameObject> shining;
    OrbitOnRails* orbit = nullptr;
    NBodyGravity* nBodyGravity = nullptr;
    AstroKind astroKind = AstroKind::Star;
    vk::Color averageColor;
    float albedo = 0;
    bool spawningAstroBody = false;
    double rotationOffset = 180;
    bool spawningLocal = false;
    bool spawningScaled = false;
    bool gotFirstPosition = false;
    Vec3d localSpacePos;
    Vec3d scaledSpacePos;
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

private:
    void DestroyIcon();

protected:
    Vec3d _position;
    Vec3d _velocity;
    // The first-activation step of an ordinary body; subclasses that stand for something else skip it.
    void FindOrbitAndKeepLocal();

private:
    bool orbitLookedUp_ = false;
    vk::Routine LoadScaled();
    vk::Routine LoadLocal();
    void UpdateIcon();
};

// Gives a local model a way to know its body (the model's own components read it).
class AstroBodyLinked : public vk::Component {
public:
    virtual AstroBody* GetAstroBody() const { return astroBody_.get(); }
    virtual void SetAstroBody(AstroBody* body) { astroBody_ = body; }

private:
    vk::Ref<AstroBody> astroBody_;
};
