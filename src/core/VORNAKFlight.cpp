// The vessel's flight dynamics: one physics step in the universe (the twin's 64-bit motion) or on a surface
// (the rigid body's), and the read-outs it hands to the flight panels at the end of the step.
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/core/FlightStabilizer.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/core/WorldInfo.h"
#include "src/hud/EnvironmentInfoPanel.h"
#include "src/hud/FlightUI.h"
#include "src/hud/HudFormat.h"
#include "src/hud/TargetInfoPanel.h"
#include "src/interior/VORNAKInterior.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/universe/FloatingOrigin.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/Star.h"
#include "src/universe/SunLight.h"
#include "src/vortex/SpaceTunnel.h"

namespace {
// Space's own temperature: the floor of every temperature the vessel reads.
constexpr double kSpaceTemperature = 2.7f;
// Within this altitude of a star the proximity alarm sounds.
constexpr double kStarAlarmAltitude = 29000000;

// The target's live body, looked up again whenever the cached one is gone or stands for another body.
AstroBody* LiveTarget(VORNAK& vessel, UniverseManager* universe) {
    // With no target chosen or no universe the answer is null and the cached body is left alone.
    // The lookup itself may also come back empty, so callers test the result before using it.
    if (!vessel.targetData || !universe) return nullptr;
    if (!vessel.target || vessel.target->astroBodyData != vessel.targetData)
        vessel.target = universe->FindAstroBody(vessel.targetData);
    return vessel.target.get();
}
}  // namespace

bool VORNAK::IsGrounded() {
    // Entries are weak in effect: a terrain object that has been destroyed tests false here, and
    // it has to go before the emptiness test or it would still count as ground and hold back the
    // spin in step 11.
    std::erase_if(terrainsColliding, [](const vk::Ref<vk::GameObject>& t) { return !t; });
    return !terrainsColliding.empty();
}

void VORNAK::OnCollisionStay(const vk::Collision& collision) {
    vk::GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (!other || !other->CompareTag("Terrain")) return;
    // The stay callback repeats for as long as contact lasts, so a terrain already listed is
    // skipped; otherwise the list would grow with each repeat.
    for (const auto& t : terrainsColliding)
        if (t.get() == other) return;
    terrainsColliding.emplace_back(other);
}

void VORNAK::OnCollisionExit(const vk::Collision& collision) {
    // No tag test is needed on the way out, because an object that was not listed matches nothing.
    // Destroyed entries are dropped in the same pass.
    vk::GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    std::erase_if(terrainsColliding, [other](const vk::Ref<vk::GameObject>& t) { return !t || t.get() == other; });
}

vk::Vector3 VORNAK::VelocityNormalized() const {
    if (UniverseManager::Instance() && VornakAstroBody)
        return VornakAstroBody->GetTotalVelocity().normalized().ToVector3();
    if (!rigidbody) return vk::Vector3::zero();
    const vk::Vector3 v = rigidbody->velocity();
    const float length = v.magnitude();
    // Below this length the direction counts as none and zero is returned, which avoids dividing
    // by a vanishing speed. A caller must therefore accept a zero vector as well as a unit one.
    return length > 0.00001f ? v / length : vk::Vector3::zero();
}

// The steps feed each other in this order. One value crosses from step to step: relativeSpeed is
// worked out by PrintInformation at the very end, so the attitude in step 8 and the drag in step
// 10 use the figure from the previous physics step.
void VORNAK::FixedUpdate() {
    // A dead, folded or starting vessel skips the whole step, read-outs included, so the flight
    // fields keep their last values meanwhile.
    if (!IsAlive() || _siegeMode || _State == VORNAK_State::StartingUp) return;
    const double dt = vk::Time::fixedDeltaTime();
    UniverseManager* universe = UniverseManager::Instance();
    VORNAKAstroBody* twin = VornakAstroBody.get();
    const bool inUniverse = universe && twin;
    vk::Rigidbody* body = rigidbody.get();

    // 1. Speed.
    if (inUniverse) speed = twin->Velocity().magnitude();
    else if (body) speed = body->velocity().magnitude();
    // cSpeed is a fraction of AstroBody::c, so the default superCruiseVelocity of 0.5 is passed at
    // just over half of it.
    cSpeed = speed / AstroBody::c;

    // 2. Environment.
    if (inUniverse) {
        environmentInfo = universe->GetEnvironmentInfo(twin);
        if (environmentInfo) {
            gravity = environmentInfo->gravity;
            // The factor is undone in step 10: a pressure of 1 is kept as 100000 here and becomes
            // a density term of 1 there. When no environment comes back, gravity, pressure and
            // altitude stay as they were.
            atmPressure = static_cast<float>(environmentInfo->atmosPressure * 100000.0f);
            altitude = static_cast<float>(environmentInfo->altitude);
        }
    } else if (WorldInfo* world = WorldInfo::Instance()) {
        temperature = world->temperature;
        gravity = Vec3d(vk::Physics::gravity());
        atmPressure = world->atmPressure;
        // Altitude on a surface is height above the scene root, not above world zero, because the
        // root itself can be moved. A vessel at y = 50 over a root at y = -200 reads 250.
        altitude = transform()->position().y;
        if (FloatingOrigin* origin = FloatingOrigin::Instance(); origin && origin->sceneRoot)
            altitude -= origin->sceneRoot->position().y;
    }
    AstroBody* reference = environmentInfo ? environmentInfo->astroBody.get() : nullptr;

    // 3. Temperature and star proximity: it rises smoothly toward its target but drops to a lower one at once.
    if (reference) {
        proximityEmergencyAlarm = reference->IsStar() && altitude <= kStarAlarmAltitude;
        double goal = kSpaceTemperature;
        if (environmentInfo->atmosPressure > 10000) {
            goal = reference->temperature - 0.0065 * altitude;
        } else if (SunLight* sun = SunLight::Instance(); sun && sun->isActiveAndEnabled() && universe) {
            if (Star* star = universe->CurrentStar()) goal = star->CurrentHeat(twin->Position());
        }
        // Raising the goal to the floor also keeps the bounds of the clamp two lines down in
        // order; std::clamp is undefined when its lower bound exceeds the upper one.
        goal = std::clamp(goal, kSpaceTemperature, 1e33);
        // One step closes the fraction dt of the gap. With dt = 0.02, going from 100 toward 300
        // gives 104. Going from 300 toward 100 gives 296 here, which the next clamp cuts straight
        // to 100, since the goal is its upper bound.
        temperature += (goal - temperature) * std::clamp(dt, 0.0, 1.0);
        temperature = std::clamp(temperature, kSpaceTemperature, goal);
    }

    // 4. The landing button is off unless step 6 allows it; it is told once, so it never flickers.
    bool landing = false;

    // 5.
    acceleration = inUniverse ? gravity : Vec3d::zero();

    // 6. Near the target (or, without one, near the body the vessel is in).
    AstroBody* targetBody = LiveTarget(*this, universe);
    if (_State == VORNAK_State::On && inUniverse && environmentInfo) {
        // A chosen target counts as near only when it is also the body whose environment the
        // vessel is in. For a diameter of 12,000,000 the limit is an altitude of 24,000,000. In
        // other states nearTarget keeps its last value, while the landing button still goes off.
        if (targetData)
            nearTarget = targetBody && targetBody == reference && altitude < 2 * targetBody->diameter;
        else
            nearTarget = reference && altitude < 2 * reference->diameter;
        landing = nearTarget && reference && reference->astroBodyData && reference->astroBodyData->hasSurfaceScene;
    }
    if (FlightUI* ui = FlightUI::Instance()) ui->LandButtonEnabled(landing);

    // 7. Thrust and its energy.
    if (_flyMode) {
        // Steering below light speed clears the autopilot before the test that follows, so the
        // manual branch already applies in this same step. At or above light speed the autopilot
        // stays on and the steering shifts its aim point instead.
        const bool steering = thrustDirection.x != 0 || thrustDirection.y != 0 || thrustDirection.z != 0;
        // Manual input overrides the autopilot.
        if (cSpeed < 1 && steering) SetAutopilot(false);
        if (targetBody && _autopilot && inUniverse) {
            Vec3d setpoint;
            if (nearTarget) {
                // Close in, the goal is to match the target's motion rather than to keep heading
                // for its centre.
                setpoint = targetBody->GetTotalVelocity();
            } else {
                // Both positions are projected one second ahead, and the controller turns the gap
                // between them into a wanted velocity. Steering moves the aim point: at speed
                // 1000, throttle 0.5 and dt 0.02 a full deflection shifts it by 1000. Zero
                // throttle makes the wanted velocity zero, so the autopilot then brakes.
                const Vec3d p = twin->Position() + twin->Velocity();
                const Vec3d q = targetBody->Position() + targetBody->GetTotalVelocity() +
                                thrustDirection * (speed * (_spaceThrottle * 100.0) * dt);
                setpoint = velocityController.Update(q, p, dt) * static_cast<double>(_spaceThrottle);
            }
            thrust = thrustController.Update(setpoint, twin->Velocity(), dt);
        } else {
            thrust = thrustDirection * power;
        }
        // The engine holds the vessel against gravity.
        if (_useGravity) thrust = thrust - gravity;
        // The price covers the whole thrust, including the part that cancels gravity, so hovering
        // without steering costs energy too: 9.8 of gravity at the default 0.01 is 0.098 per step.
        double cost = thrust.magnitude() * pelluxConsumption;
        // Super-cruise runs on a quarter of the energy, with or without the tunnel that shows it.
        if (SuperCruiseMode()) cost *= 0.25;
        if (SpaceTunnel* tunnel = SpaceTunnel::Instance(); tunnel && twin) {
            if (SuperCruiseMode()) tunnel->Show(twin);
            else tunnel->Hide();
            tunnel->SetRotation(twin->GetTotalVelocity().normalized().ToVector3());
        }
        // Payment comes before effect. If the store cannot cover the full cost, this step's thrust
        // stays out of the acceleration and powered flight ends; the next step then takes the
        // other branch and clears the thrust.
        if (TakePelluxEnergy(cost)) {
            acceleration = acceleration + thrust;
        } else {
            SetFlyMode(false);
            if (interior) interior->LowFuelWarning();
        }
    } else {
        thrust = Vec3d::zero();
        if (SpaceTunnel::Visible()) SpaceTunnel::Instance()->Hide();
    }

    // 8. The attitude the stabiliser holds.
    if (FlightStabilizer* stabilizer = flightStabilizer.get()) {
        if (_State == VORNAK_State::InVortex) {
            stabilizer->SetEnabled(true);
            // The cases run from most to least specific, and the first that fits decides: vortex,
            // surface scene, fast travel, open space, then close to a body.
            stabilizer->direction = angleAttack;
        } else if (!inUniverse) {
            stabilizer->direction = vk::Vector3::up();
        } else if (std::abs(relativeSpeed) > velocityForSpaceDust) {
            // Adding up to the unit velocity leans the vessel into its course. Travelling level,
            // the sum of (1,0,0) and (0,1,0) points 45 degrees forward.
            stabilizer->direction = (twin->GetTotalVelocity().normalized() + Vec3d(vk::Vector3::up())).ToVector3();
        } else if (altitude > 1000 || !reference) {
            stabilizer->direction = vk::Vector3::up();
        } else {
            // Near a body, up means away from its centre, so the vessel stands upright wherever it
            // is on the globe.
            stabilizer->direction = (twin->Position() - reference->Position()).normalized().ToVector3();
        }
    }

    // 9. Globe coordinates: a free vessel's place is tracked, a braked one is held where it was.
    if (GlobeCoordinates* probe = GlobeCoordinates::Instance(); probe && _State != VORNAK_State::InVortex) {
        // Landing is left out of tracking because GoTo has just written the destination into
        // fixedLocation and holds the vessel there; tracking would overwrite it.
        if (_brakes != BrakeLevel::Fixed && _State != VORNAK_State::Landing) {
            if (std::optional<Location> here = probe->Track()) fixedLocation = *here;
        } else if (_brakes == BrakeLevel::Fixed && fixedLocation) {
            probe->FixLocation(&*fixedLocation);
        }
    }

    // 10. Drag, never more than the speed it brakes, so it cannot reverse the velocity.
    if (inUniverse && reference) velocityInAtmos = twin->GetTotalVelocity() - reference->GetTotalVelocity();
    else if (body) velocityInAtmos = Vec3d(body->velocity());
    const double rho = std::clamp(atmPressure * 0.00001, 0.0, 1000000.0);
    // Drag works on the distance covered in one step. At speed 100 and dt 0.02, u is 2; with rho 1
    // and drag 0.5 the magnitude is 4π × 1, about 12.6, before the division by mass.
    const double u = relativeSpeed * dt;
    const double magnitude = 4 * std::numbers::pi * (0.5 * rho * u * u * drag);
    const double mass = body ? body->mass() : 1.0;
    dragForce = Vec3d::ClampMagnitude(-velocityInAtmos.normalized() * magnitude / mass, relativeSpeed);
    acceleration = acceleration + dragForce;

    // 11. Spin about the vessel's up.
    if (body) {
        body->SetAngularDrag(angularDrag);
        if (!IsGrounded()) {
            const bool spinning = _flyMode || _State == VORNAK_State::InVortex;
            // When the vessel is neither flying nor in the vortex the setpoint is zero, so the
            // same controller that spins it up also brings the spin to rest. On the ground no
            // torque is applied.
            const float setpoint = spinning ? rotationSpeed * _spaceThrottle : 0.0f;
            const vk::Vector3 up = transform()->up();
            // The projection on up picks out the spin rate alone, leaving tumbling about the other
            // axes to the stabiliser.
            const float actual = vk::Vector3::Dot(body->angularVelocity(), up);
            const float t = angularSpeedController.Update(setpoint, actual, static_cast<float>(dt));
            body->AddTorque(up * t, vk::ForceMode::Acceleration);
        }
    }

    // 12. Apply.
    if (_State != VORNAK_State::InVortex) {
        // GoTo sets this flag for space and clears it for surface scenes. With it set, the
        // acceleration is integrated into the twin's velocity; without it, the rigid body is
        // pushed and its speed is capped by the world's limit.
        if (_constrainPosition) {
            if (twin) twin->SetVelocity(twin->Velocity() + acceleration * dt);
        } else if (body) {
            body->AddForce(acceleration.ToVector3(), vk::ForceMode::Acceleration);
            if (WorldInfo* world = WorldInfo::Instance())
                body->SetVelocity(vk::Vector3::ClampMagnitude(body->velocity(), world->maxSpeed));
        }
    }

    // 13.
    PrintInformation();
}

std::string VORNAK::FormatVelocity(double v) {
    std::string text;
    hud_format::Velocity(v, text);
    return text;
}

// More than printing happens here: relativeSpeed, targetRelativeSpeed and the distance-bar fields
// are written too, and FixedUpdate depends on the first. It has to run even when no panel exists.
void VORNAK::PrintInformation() {
    UniverseManager* universe = UniverseManager::Instance();
    VORNAKAstroBody* twin = VornakAstroBody.get();
    const bool inUniverse = universe && twin;
    const Vec3d velocity = inUniverse ? twin->Velocity() : (rigidbody ? Vec3d(rigidbody->velocity()) : Vec3d::zero());
    EnvironmentInfoPanel* environment = EnvironmentInfoPanel::Instance();
    TargetInfoPanel* targetPanel = TargetInfoPanel::Instance();

    // 1. Where the vessel is.
    float seaLevel = 0;
    if (AstroBody* reference = environmentInfo ? environmentInfo->astroBody.get() : nullptr) {
        relativeSpeed = (velocity - reference->GetTotalVelocity()).magnitude();
        if (environment) environment->PrintAstroName(reference->gameObject()->name());
        seaLevel = reference->atmosphericPressure;
    } else {
        relativeSpeed = speed;
        if (environment && destionationTerminal && destionationTerminal->record().Present)
            environment->PrintAstroName(destionationTerminal->record().Present->location.name);
        if (WorldInfo* world = WorldInfo::Instance()) seaLevel = world->atmPressure;
    }
    // 2.-5.
    if (environment) {
        environment->PrintPressure(atmPressure, seaLevel);
        environment->PrintGravity(static_cast<float>(gravity.magnitude()));
        environment->PrintTemperature(temperature);
    }
    if (targetPanel) {
        targetPanel->PrintAltitude(altitude);
        // Thrust is kept as an acceleration, so it is multiplied by the mass to show a force.
        targetPanel->PrintThrust(thrust.magnitude() * (rigidbody ? rigidbody->mass() : 1.0f));
        targetPanel->PrintAcceleration(acceleration.magnitude());
    }

    // 6. The target: distance, closing speed, arrival and the distance bar.
    AstroBody* targetBody = LiveTarget(*this, universe);
    if (inUniverse && targetData) {
        if (targetBody) {
            const Vec3d here = twin->Position();
            const Vec3d there = targetBody->Position();
            const double d = Vec3d::Distance(here, there);
            // Moving away rebases the bar. Starting at 1000 and closing to 400 shows 0.4; drifting
            // back to 500 makes 500 the new full length and the bar reads 1.
            if (d > lastDistance || firstDistanceNotSet) {
                firstDistance = d;
                firstDistanceNotSet = false;
            }
            lastDistance = d;
            const Vec3d targetVelocity = targetBody->GetTotalVelocity();
            targetRelativeSpeed = (velocity - targetVelocity).magnitude();
            // The sign tells closing from receding: if one second of the vessel's own motion would
            // increase the distance, the speed turns negative. At distance 100 and moving away at
            // 10 the test compares 110 with 100.
            if (Vec3d::Distance(here + velocity, there) > d) targetRelativeSpeed = -targetRelativeSpeed;
            if (targetPanel) {
                // In the last tenth the scale restarts: the flag set here makes the next call take
                // the remaining distance as the full length.
                if (targetPanel->GetProgressBarValue() <= 0.1f) firstDistanceNotSet = true;
                targetPanel->PrintRelativeVelocity(targetRelativeSpeed);
                targetPanel->PrintDistance(d);
                targetPanel->PrintArrivalTime(d, targetRelativeSpeed);
                targetPanel->SetProgressBarValue(static_cast<float>(d / firstDistance));
            }
        }
    } else if (targetPanel) {
        targetPanel->Hide();
    }

    // 7.
    if (environment) environment->PrintSpeed(relativeSpeed);
}

void VORNAK::DescribeFlight(vk::JsonValue& out) const {
    auto vector = [](const Vec3d& v) {
        vk::JsonValue o = vk::JsonValue::MakeObject();
        o.Set("x", v.x);
        o.Set("y", v.y);
        o.Set("z", v.z);
        return o;
    };
    out.Set("speed", speed);
    out.Set("cSpeed", cSpeed);
    out.Set("relativeSpeed", relativeSpeed);
    out.Set("targetRelativeSpeed", targetRelativeSpeed);
    out.Set("thrust", vector(thrust));
    out.Set("dragForce", vector(dragForce));
    out.Set("acceleration", vector(acceleration));
    out.Set("gravity", vector(gravity));
    out.Set("temperature", temperature);
    out.Set("altitude", vk::Json::ToJson(altitude));
    out.Set("atmPressure", vk::Json::ToJson(atmPressure));
    out.Set("nearTarget", nearTarget);
    out.Set("proximityEmergencyAlarm", proximityEmergencyAlarm);
    out.Set("thrustDirection", vector(thrustDirection));
    // The two universe keys are absent when there is no twin, so a reader of the dump must not
    // count on them.
    if (VornakAstroBody) {
        out.Set("universePosition", vector(VornakAstroBody->Position()));
        out.Set("universeVelocity", vector(VornakAstroBody->Velocity()));
    }
}
