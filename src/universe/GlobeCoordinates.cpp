// The probe follows its body's spin and converts between the vessel's position and places on the body.
#include "src/universe/GlobeCoordinates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/universe/AstroBody.h"
#include "src/universe/UniverseManager.h"

namespace {
// Converts both ways between a point in the universe and latitude and longitude on a turning body.
// The node hangs under the current body and takes its spin each physics step; Track aims the axis
// at the vessel's twin and reads the angles, while FixLocation sets the angles and places the twin
// along them. Both share the parent, latitude, longitude and altitude, and both negate the angles,
// so the two signs must change together.
double IntoHalfTurn(double degrees) {
    // Corrects by a single turn, which is enough for angles within one and a half turns of zero:
    // -350 becomes 10.
    if (degrees > 180.0) return degrees - 360.0;
    if (degrees < -180.0) return degrees + 360.0;
    return degrees;
}
}  // namespace

std::pair<double, double> GlobeCoordinates::PlaceOfDirection(const Vec3d& direction) {
    constexpr double kDegrees = 57.29577951308232;
    const Vec3d d = direction.normalized();
    // Rounding can leave y slightly beyond 1, where asin would give NaN.
    const double latitude = std::asin(std::clamp(d.y, -1.0, 1.0)) * kDegrees;
    // Longitude 0 lies along +z, and +x gives -90.
    double longitude = -std::atan2(d.x, d.z) * kDegrees;
    // Folds -180 onto 180, so the opposite meridian has one value.
    if (longitude <= -180.0) longitude += 360.0;
    return {latitude, longitude};
}

std::pair<double, double> GlobeCoordinates::PlaceUnder(AstroBody& body, const Vec3d& universePoint) {
    // The difference is normalised in double precision before it is narrowed, so large universe
    // distances do not cost direction accuracy.
    const vk::Vector3 world((universePoint - body.Position()).normalized());
    // The inverse spin turns the world direction into the body's own frame, where places stay
    // fixed.
    const vk::Vector3 local = vk::Quaternion::Inverse(body.GetRotationQuaternion()) * world;
    return PlaceOfDirection(Vec3d(local));
}

void GlobeCoordinates::Awake() {
    ClaimInstance();
    if (!pointAxis && transform()->childCount() > 0) pointAxis = transform()->GetChild(0);
    if (!point && pointAxis && pointAxis->childCount() > 0) point = pointAxis->GetChild(0);
}

void GlobeCoordinates::OnDestroy() { ReleaseInstance(); }

void GlobeCoordinates::SetParent(AstroBody* body) {
    if (!body) {
        _parent.reset();
        transform()->SetParent(nullptr);
        return;
    }
    _parent = body;
    // Returning here keeps the scale that FixedUpdate copied; a new parent starts from the centre
    // at unit scale.
    if (transform()->parent() == body->transform()) return;
    transform()->SetParent(body->transform());
    transform()->SetLocalPosition(vk::Vector3::zero());
    transform()->SetLocalScale(vk::Vector3::one());
}

void GlobeCoordinates::FixedUpdate() {
    AstroBody* body = _parent.get();
    if (!body) return;
    // The scaled body may not exist yet, so this is tried each step until it does, then done once.
    if (scaleNotSet && body->scaledSpaceBody) {
        transform()->SetLocalScale(body->scaledSpaceBody->transform()->localScale());
        scaleNotSet = false;
    }
    transform()->SetLocalRotation(body->GetRotationQuaternion());
}

std::optional<Location> GlobeCoordinates::Track() {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel || !vessel->environmentInfo || !vessel->environmentInfo->astroBody) return std::nullopt;
    AstroBody* body = vessel->environmentInfo->astroBody.get();
    SetParent(body);
    altitude = vessel->environmentInfo->altitude;
    AstroBody* twin = vessel->VornakAstroBody.get();
    if (pointAxis && twin) {
        pointAxis->LookAt(twin->transform());
        const vk::Vector3 e = pointAxis->localEulerAngles();
        // An x angle of 330 is negated to -330 and folded to latitude 30.
        latitude = IntoHalfTurn(-static_cast<double>(e.x));
        longitude = IntoHalfTurn(-static_cast<double>(e.y));
    }
    Location place(body->astroBodyData, latitude, longitude, altitude, 0, 0, 0, "Space");
    if (DestinationTerminal* terminal = vessel->destionationTerminal.get())
        terminal->UpdatePresentLocation(body->astroBodyData, Vec3d(latitude, longitude, altitude));
    return place;
}

void GlobeCoordinates::FixLocation(const Location* location) {
    UniverseManager* universe = UniverseManager::Instance();
    if (!location || !universe) return;
    // The place is stored before the body is looked up, so these fields change even if the twin
    // cannot be placed.
    fixedLocation = *location;
    latitude = location->position.x;
    longitude = location->position.y;
    altitude = location->position.z;

    const AstroBodyData* data = location->GetAstroBodyData();
    AstroBody* body = _parent.get();
    if (data && (!body || body->astroBodyData != data)) {
        AstroBody* found = universe->FindAstroBody(data);
        if (found && found != body) SetParent(found);
    }
    body = _parent.get();
    if (!body || !pointAxis || !point) return;
    // The body may have turned since the last physics step (a new date, a new parent): place by its spin now.
    transform()->SetLocalRotation(body->GetRotationQuaternion());
    // Latitude 40, longitude -75 becomes the angles (-40, 75, 0).
    pointAxis->SetLocalEulerAngles({static_cast<float>(-latitude), static_cast<float>(-longitude), 0.0f});
    VORNAK* vessel = VORNAK::Instance();
    AstroBody* twin = vessel ? vessel->VornakAstroBody.get() : nullptr;
    if (!twin) return;
    const Vec3d direction(point->forward());
    // Altitude counts from the surface, so half the diameter is added to reach from the centre.
    twin->SetPosition(body->Position() + direction * (altitude + body->diameter * 0.5));
    // Sharing the body's velocity keeps the twin from being left behind as the body moves along
    // its orbit.
    twin->SetVelocity(body->Velocity());
}
