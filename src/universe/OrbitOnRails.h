// Keplerian motion of a body around its barycenter for the universe date, and the line that draws the orbit.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/text/DateTime.h"
#include "src/shared/Vec3d.h"
#include "src/universe/AstroBodyData.h"
#include "src/universe/orbital/KeplerOrbit.h"

class AstroBody;
class OrbitRenderer;

class OrbitOnRails : public vk::Component {
public:
    // Metres per astronomical unit and the gravitational constant of the orbit builder.
    static constexpr double kMetresPerAU = 1.496e11;
    static constexpr double kOrbitG = 6.6743015e-11;
    static constexpr int kOrbitPoints = 180;
    // How far the line turns, in points, per degree of its angle.
    static constexpr double kLinePointsPerDegree = 0.5009999871253967;

    // The barycenter first, beside the component's own fields: the universe step reads both every step.
    vk::Ref<AstroBody> orbitBarycenter;
    vk::Ref<AstroBody> astroBody;
    OrbitData* orbitDataFile = nullptr;
    vk::Ref<OrbitRenderer> orbitRenderer;
    std::optional<KeplerOrbit> orbit;
    vk::Vector3 orbitRotation{90, 0, 0};
    bool gotMeanAnomalyZero = false;
    double meanAnomalyZero = 0;
    int32_t lastAngle = 0;
    int32_t setAngle = 0;
    // The epoch's date-time, taken when the orbit is built (the data does not change while it runs).
    vk::DateTime epochDate;

    void SetOrbit();
    // Absolute state (barycenter included), or nothing while the body or its barycenter is missing.
    std::optional<std::pair<Vec3d, Vec3d>> GetOrbitPosition(const vk::DateTime& date);
    // State relative to the barycenter.
    std::pair<Vec3d, Vec3d> ComputePositionAtDate(const vk::DateTime& date);
    // The line's angle in points for the orbit's anomalies (radians), and turning the line to it.
    static double LineAngle(double trueAnomaly, double meanAnomaly);
    void FollowLine(double angle);
    void DrawOrbit();
    void HideOrbit();
    void ShowOrbit();

    bool wantsFrameCallbacks() const override { return false; }

private:
    friend class RailsStep;
    // The line waits for the barycenter's node when the orbit was built before the barycenter was found.
    bool linePending_ = false;
};

namespace vk { class LineRenderer; class Material; }

class OrbitRenderer : public vk::Component {
public:
    vk::Ref<vk::LineRenderer> lineRenderer;
    vk::Ref<vk::Transform> mainCamera;
    vk::Ref<AstroBody> astroBody;
    float size = 0;
    std::vector<vk::Vector3> positions;

    void SetPositions(const std::vector<vk::Vector3>& points);
    void UpdatePositions(const std::vector<vk::Vector3>& points);
    void SetAngle(int k);
    // The points turned left by k (none for k <= 0); the second form writes into `out`, reusing its storage.
    static std::vector<vk::Vector3> AddOffset(const std::vector<vk::Vector3>& points, int k);
    static void AddOffset(const std::vector<vk::Vector3>& points, int k, std::vector<vk::Vector3>& out);
    void ApplyColor(const vk::Color& color);
    void FadeOutOrbit(float duration);
    void FadeInOrbit();
    void HideOrbit();
    void ShowOrbit();

    void Awake() override;
    void LateUpdate() override;

private:
    vk::TweenHandle fade_;
    std::vector<vk::Vector3> rotated_;
    vk::Color color_{1, 1, 1, 1};
    void SetLineColor(const vk::Color& color);
};
