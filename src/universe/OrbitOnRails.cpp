// Orbits on rails: the orbit built once from its elements, evaluated for a date, and its line kept in step.
#include "src/universe/OrbitOnRails.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/math/Quaternion.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/AstroBody.h"
#include "src/universe/UniverseManager.h"
#include "src/universe/UniverseRender.h"

// Every path that needs the orbit may call this, because it returns at once when the orbit exists.
// An orbit that turns out invalid is kept as well, so it is neither rebuilt nor warned about
// again.
void OrbitOnRails::SetOrbit() {
    if (orbit || !orbitDataFile) return;
    const JPLElements& e = orbitDataFile->JPLElementsData;
    orbit = KeplerOrbit::FromElements(e.EC, e.A * kMetresPerAU, e.MA, e.IN, e.W, e.OM,
                                      static_cast<double>(e.AttractorMass), kOrbitG);
    epochDate = orbitDataFile->epoch.ToDateTime();
    orbitRotation = orbitDataFile->orbitRotation;
    // The turn is applied to the orbit itself, before the line is drawn, so the body's motion and
    // the line share it.
    orbit->Rotate(vk::Quaternion::Euler(orbitRotation));
    if (!orbit->IsValid())
        vk::Log::Warning(gameObject()->name() + ": its orbit elements describe no orbit (eccentricity " +
                         std::to_string(e.EC) + ", attractor mass " + std::to_string(e.AttractorMass) +
                         "); the body stays at its barycenter");
    DrawOrbit();
}

std::optional<std::pair<Vec3d, Vec3d>> OrbitOnRails::GetOrbitPosition(const vk::DateTime& date) {
    if (!astroBody) astroBody = GetComponent<AstroBody>();
    // The barycenter is looked up again on each call until it is found, and before SetOrbit, so
    // that a line drawn there already has its parent node.
    if (!orbitBarycenter && orbitDataFile) {
        if (UniverseManager* universe = UniverseManager::Instance())
            orbitBarycenter = universe->FindAstroBody(orbitDataFile->orbitBarycenter);
    }
    if (!astroBody || !orbitBarycenter) return std::nullopt;
    SetOrbit();
    // ComputePositionAtDate can build the orbit before the barycenter is known; the line put off
    // then is made here.
    if (linePending_) DrawOrbit();
    auto [position, velocity] = ComputePositionAtDate(date);
    return std::make_pair(position + orbitBarycenter->Position(), velocity + orbitBarycenter->Velocity());
}

std::pair<Vec3d, Vec3d> OrbitOnRails::ComputePositionAtDate(const vk::DateTime& date) {
    SetOrbit();
    // An invalid orbit gives a zero offset and velocity, which GetOrbitPosition turns into the
    // barycenter's own state.
    if (!orbit || !orbit->IsValid()) return {Vec3d::zero(), Vec3d::zero()};
    // The starting anomaly must be saved before the first SetMeanAnomaly replaces it, since each
    // date is counted from the epoch and not from the last call. With 1 rad at the epoch and 0.001
    // rad/s, 100 s gives 1.1 and 200 s gives 1.2; counting from the moved anomaly would give 1.3.
    if (!gotMeanAnomalyZero) {
        meanAnomalyZero = orbit->MeanAnomaly;
        gotMeanAnomalyZero = true;
    }
    const double t = (date - epochDate).TotalSeconds();
    orbit->SetMeanAnomaly(meanAnomalyZero + orbit->MeanMotion * t);
    FollowLine(LineAngle(orbit->TrueAnomaly, orbit->MeanAnomaly));
    return {orbit->Position, orbit->Velocity};
}

// The angle is the mean of the two anomalies, turned into degrees and then into points. With both
// at π it is 180 × 0.501, about 90.2, half way round a line of 180 points.
double OrbitOnRails::LineAngle(double trueAnomaly, double meanAnomaly) {
    return ((trueAnomaly - meanAnomaly) * 0.5 + meanAnomaly) * 360.0 / 6.28318530717958 * kLinePointsPerDegree;
}

void OrbitOnRails::FollowLine(double angle) {
    // The line moves on by whole points only, so it is rewritten when the whole part changes; its handle is
    // looked at only then.
    const auto whole = static_cast<int32_t>(std::trunc(angle));
    if (whole == lastAngle && whole == setAngle) return;
    // While there is no line both fields stay unchanged, so a nonzero offset is still seen as new
    // when the line appears.
    if (OrbitRenderer* line = orbitRenderer.get()) {
        setAngle = whole;
        if (setAngle != lastAngle) line->SetAngle(setAngle);
        lastAngle = setAngle;
    }
}

// Redraws the existing line, or creates one under the barycenter's node. An invalid orbit, or data
// with drawOrbit off, leaves everything as it is.
void OrbitOnRails::DrawOrbit() {
    if (!orbit || !orbitDataFile || !orbitDataFile->drawOrbit || !orbit->IsValid()) return;
    UniverseManager* universe = UniverseManager::Instance();
    if (!universe) return;
    std::vector<vk::Vector3> points;
    points.reserve(kOrbitPoints);
    // The points are taken about a zero centre because the line hangs from the barycenter's node
    // and moves with it. They are scaled in double precision before being narrowed to floats.
    for (const Vec3d& p : orbit->GetOrbitPoints(kOrbitPoints, Vec3d::zero(), std::numeric_limits<double>::infinity()))
        points.push_back((p * universe->scale).ToVector3());
    if (OrbitRenderer* line = orbitRenderer.get()) {
        // New points start unturned: turn them by the offset the line already had.
        line->UpdatePositions(points);
        line->SetAngle(setAngle);
        return;
    }
    // Only a missing barycenter keeps the line waiting. With an empty template the flag is cleared
    // too, so GetOrbitPosition does not try again at every step.
    linePending_ = !orbitBarycenter;
    if (!orbitBarycenter || universe->orbitLineTemplate.empty()) return;
    vk::GameObject* go = vk::Templates::Instantiate(universe->orbitLineTemplate, orbitBarycenter->transform());
    if (!go) return;
    OrbitRenderer* line = go->GetComponent<OrbitRenderer>();
    // An instance without an OrbitRenderer could not be steered or hidden later, so it is removed.
    if (!line) {
        vk::Destroy(go);
        return;
    }
    go->transform()->SetLocalPosition(vk::Vector3::zero());
    go->SetLayer(8);
    go->SetName(gameObject()->name() + " Orbit");
    line->astroBody = astroBody;
    line->SetPositions(points);
    line->ApplyColor(astroBody ? astroBody->averageColor : vk::Color::white());
    orbitRenderer = line;
    // A line made while the HUD is hidden must not show. This comes after ApplyColor because the
    // fade works from the colour stored there.
    if (!universe_render::AstroHudVisible()) line->FadeOutOrbit(0.01f);
}

void OrbitOnRails::HideOrbit() {
    if (OrbitRenderer* line = orbitRenderer.get()) line->FadeOutOrbit(0.25f);
}

void OrbitOnRails::ShowOrbit() {
    if (OrbitRenderer* line = orbitRenderer.get()) line->FadeInOrbit();
}

// ---------------------------------------------------------------- the line

void OrbitRenderer::Awake() {
    if (!lineRenderer) lineRenderer = universe_render::FindLine(gameObject());
}

// This only sizes the line and keeps the points; UpdatePositions and SetAngle are what write them
// to the renderer.
void OrbitRenderer::SetPositions(const std::vector<vk::Vector3>& points) {
    universe_render::SetLinePointCount(lineRenderer.get(), static_cast<int>(points.size()));
    positions = points;
}

void OrbitRenderer::UpdatePositions(const std::vector<vk::Vector3>& points) {
    SetPositions(points);
    universe_render::SetLinePoints(lineRenderer.get(), positions);
}

// The offset is absolute: `positions` stays unturned and the result goes into a separate buffer,
// so successive calls do not add up.
void OrbitRenderer::SetAngle(int k) {
    AddOffset(positions, k, rotated_);
    universe_render::SetLinePoints(lineRenderer.get(), rotated_);
}

std::vector<vk::Vector3> OrbitRenderer::AddOffset(const std::vector<vk::Vector3>& points, int k) {
    std::vector<vk::Vector3> out;
    AddOffset(points, k, out);
    return out;
}

// Offsets beyond the list wrap round: points A, B, C, D with k = 5 shift by 1 and give B, C, D, A.
// An empty list is caught before the remainder, which would divide by zero. `out` must be a
// different vector from `points`, since the copy cannot work in place.
void OrbitRenderer::AddOffset(const std::vector<vk::Vector3>& points, int k, std::vector<vk::Vector3>& out) {
    const size_t n = points.size();
    const size_t shift = k <= 0 || n == 0 ? 0 : static_cast<size_t>(k) % n;
    out.resize(n);
    std::rotate_copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(shift), points.end(), out.begin());
}

void OrbitRenderer::ApplyColor(const vk::Color& color) {
    color_ = color;
    universe_render::SetLineColor(lineRenderer.get(), color);
}

// The fades write through here, so color_ holds the colour now shown and a fade in the other
// direction carries on from it.
void OrbitRenderer::SetLineColor(const vk::Color& color) {
    color_ = color;
    universe_render::SetLineColor(lineRenderer.get(), color);
}

// The opposite fade may still be running, and both would write the same colour, so it is stopped
// first.
void OrbitRenderer::FadeOutOrbit(float duration) {
    fade_.Kill();
    fade_ = vk::Tween::Alpha([this] { return color_; }, [this](vk::Color c) { SetLineColor(c); }, 0.0f, duration)
                .SetTarget(this);
}

void OrbitRenderer::FadeInOrbit() {
    fade_.Kill();
    fade_ = vk::Tween::Alpha([this] { return color_; }, [this](vk::Color c) { SetLineColor(c); }, 1.0f, 0.25f)
                .SetTarget(this);
}

// Switches the renderer off at once and leaves the colour alone, unlike OrbitOnRails::HideOrbit,
// which fades the line and leaves it enabled.
void OrbitRenderer::HideOrbit() { universe_render::SetLineEnabled(lineRenderer.get(), false); }

void OrbitRenderer::ShowOrbit() { universe_render::SetLineEnabled(lineRenderer.get(), true); }

// The node to measure from is looked up until CameraManager has a body, then kept. The width grows
// with the distance from it to the orbiting body: 1000 units give 1.4.
void OrbitRenderer::LateUpdate() {
    if (!mainCamera) {
        if (CameraManager* cameras = CameraManager::Instance())
            if (cameras->astroBody) mainCamera = cameras->astroBody->transform();
    }
    if (!astroBody || !mainCamera) return;
    size = vk::Vector3::Distance(astroBody->transform()->position(), mainCamera->position()) * 0.0014f;
    universe_render::SetLineWidth(lineRenderer.get(), size);
}
