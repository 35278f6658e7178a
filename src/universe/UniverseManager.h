// The registry and clock of the simulated universe: system generation, the physics step, environment queries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/text/DateTime.h"
#include "src/shared/Vec3d.h"
#include "src/universe/AstroBody.h"
#include "src/universe/RailsStep.h"
#include "src/universe/StarData.h"

class Star;
namespace vk {
class Collider;
}

// What surrounds a body: its nearest body (by the camera's distance), altitude, air pressure and gravity.
struct EnvironmentInfo {
    vk::Ref<AstroBody> astroBody;
    double altitude = 0;
    double atmosPressure = 0;  // bar
    Vec3d gravity;             // m/s²
};

// A body's key in a sort by distance (its place in the list breaks ties, so a plain sort keeps their order).
struct BodyDistance {
    double distance;
    size_t index;
    AstroBody* body;
};

class UniverseManager : public vk::Component, public vk::Singleton<UniverseManager> {
public:
    static constexpr int64_t kTimeScaleLimit = 4294967296LL;

    std::vector<vk::Ref<AstroBody>> bodies;
    std::vector<AstroBodyData*> bodiesData;
    vk::DateTime gameDate = vk::DateTime::Now();
    double scale = 1e-6;
    vk::Ref<AstroBody> keepAtOrigin;
    std::string orbitLineTemplate;
    std::string iconTemplate;
    std::string planetShineTemplate;
    float shiningPower = 1;
    std::vector<vk::Ref<AstroBody>> astrosSpawning;
    std::vector<AstroBody*> orderedList;
    double bigG = 6.673e-11;
    double positionThreshold = 1000;
    double velocityThreshold = 1000;
    Vec3d referencePosition;
    Vec3d referenceVelocity;
    double positionDifference = 0;
    double velocityDifference = 0;

    static UniverseManager* Instance() { return vk::Singleton<UniverseManager>::Instance(); }

    int64_t TimeScale() const { return timeScale; }
    void SetTimeScale(int64_t value);
    Star* CurrentStar() const;
    void SetCurrentStar(Star* star);

    void GenerateSolarSystem(StarData* starData);
    std::vector<AstroBody*> SpawnBarycenters(StarData* star);
    Star* SpawnStar(StarData* starData);
    AstroBody* FindAstroBody(const AstroBodyData* data) const;
    void RequestSpawn(AstroBody* body);
    void RemoveSpawn(AstroBody* body);
    bool SpawnsPending() const { return !astrosSpawning.empty(); }
    static bool NotValidReferencePoint(const AstroBody* body);

    std::optional<EnvironmentInfo> GetEnvironmentInfo(AstroBody* player);
    // One acceleration per other registry body, in registry order.
    std::vector<std::pair<AstroBody*, Vec3d>> GetGravityForces(AstroBody* player);
    // Nearest first from a point, equal distances in their order. The scratch keeps its storage between calls.
    static void SortByDistance(std::vector<AstroBody*>& list, const Vec3d& from, std::vector<BodyDistance>& scratch);
    static double GetAltitude(const Vec3d& position, AstroBody* body);
    static float GetPressure(float altitude, float surfacePressure, float gravity, float temperature);

    void FadeOutOrbits();
    void FadeInOrbits();

    void UpdatePositions();
    // The step plans the registry's bodies once; a body that goes (or a new system) makes it plan again.
    void ForgetStepPlan() { rails_.Forget(); }
    void UpdateReferenceFrame();
    void LookForStar();
    void CheckStar(Star* star);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    int64_t timeScale = 1;
    vk::Ref<Star> _currentStar;
    std::vector<BodyDistance> byDistance_;  // the environment query's sort scratch
    std::vector<Star*> starsNear_;          // the star search's lists, kept to reuse their storage
    std::vector<vk::Collider*> collidersNear_;
    RailsStep rails_;
    template <class Each>
    void ForEachGravityForce(AstroBody* player, Each each);
    AstroBody* CreateBody(AstroBodyData* data, AstroBody* parentBody, bool withShine);
};
