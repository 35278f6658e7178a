// The universe step's arrays of bodies: planning them from the registry, solving the orbits, and one step of
// each body from them.
#include "src/universe/RailsStep.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/TimeSpan.h"
#include "src/universe/AstroBody.h"
#include "src/universe/OrbitOnRails.h"

namespace {

// Mean anomalies this close to periapsis always have their line looked at: the true anomaly wraps there.
constexpr double kNearPeriapsis = 0.01;

// The part of a body a step reads and writes (its first fields).
constexpr size_t kBodyStepBytes = 320;

void PrefetchLines(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(c + off);
    __builtin_prefetch(c + bytes - 1);
}

}  // namespace

bool RailsStep::OnRails(const AstroBody* body) {
    // Only a plain body: a kind of its own may move in its own way.
    if (typeid(*body) != typeid(AstroBody) || !body->gotFirstPosition) return false;
    const OrbitOnRails* rails = body->orbit;
    if (!rails || !rails->enabled() || !rails->astroBody || !rails->orbitBarycenter) return false;
    if (!rails->orbit || !rails->orbit->IsValid() || !rails->orbit->IsElliptic()) return false;
    return rails->gotMeanAnomalyZero && !rails->linePending_;
}

void RailsStep::Plan(size_t i, AstroBody* body) {
    Entry& entry = entries_[i];
    OrbitOnRails* rails = body->orbit;
    const KeplerOrbit& orbit = *rails->orbit;
    entry.mayGetRails = false;
    entry.rails = rails;
    entry.barycenter = rails->orbitBarycenter.get();
    Motion& motion = motions_[i];
    motion = {};
    motion.periapsisDirection = orbit.PeriapsisDirection;
    motion.semiMinorDirection = orbit.SemiMinorDirection;
    motion.eccentricity = orbit.Eccentricity;
    motion.semiMajorAxis = orbit.SemiMajorAxis;
    motion.meanMotion = orbit.MeanMotion;
    motion.meanAnomalyZero = rails->meanAnomalyZero;
    motion.epochTicks = rails->epochDate.Ticks();
    // The true anomaly turns at most √((1 + e) ÷ (1 − e)³) times as fast as the mean one (at periapsis); the
    // line's angle is the mean of the two, in points. A hundredth more covers the rounding.
    const double e = orbit.Eccentricity;
    const double trueRate = std::sqrt((1.0 + e) / ((1.0 - e) * (1.0 - e) * (1.0 - e)));
    motion.lineRate = 1.01 * 0.5 * (trueRate + 1.0) * OrbitOnRails::LineAngle(1.0, 1.0);
    motion.lineMean = std::numeric_limits<double>::quiet_NaN();
}

void RailsStep::Prepare(const std::vector<vk::Ref<AstroBody>>& bodies) {
    if (planned_ && entries_.size() == bodies.size()) return;
    entries_.assign(bodies.size(), Entry{});
    motions_.assign(bodies.size(), Motion{});
    for (size_t i = 0; i < bodies.size(); ++i) {
        Entry& entry = entries_[i];
        AstroBody* body = bodies[i].get();
        entry.body = body;
        if (!body) continue;
        entry.own = body->transform();
        entry.plain = typeid(*body) == typeid(AstroBody);
        if (vk::GameObject* shine = body->shining.get()) {
            entry.shine = shine;
            entry.shineTransform = shine->transform();
        }
        if (OnRails(body))
            Plan(i, body);
        else
            entry.mayGetRails = body->orbit || !body->orbitLookedUp_;
    }
    planned_ = true;
}

void RailsStep::Solve(const vk::DateTime& date) {
    const int64_t ticks = date.Ticks();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].rails) continue;
        Motion& o = motions_[i];
        // What OrbitOnRails::ComputePositionAtDate and KeplerOrbit::SetMeanAnomaly do; the orbit's own
        // anomalies stay those of its last evaluation of its own.
        const double t = vk::TimeSpan(ticks - o.epochTicks).TotalSeconds();
        const double m = KeplerOrbit::ReduceAnomaly(o.meanAnomalyZero + o.meanMotion * t);
        double sE = 0, cE = 1;
        o.solution.SolveQuick(o.eccentricity, m, sE, cE);
        o.velocity = KeplerOrbit::EllipticVelocity(o.periapsisDirection, o.semiMinorDirection, o.meanMotion,
                                                   o.semiMajorAxis, o.eccentricity, sE, cE);
        o.mean = m;
        const double whole = std::floor(o.lineAngle);
        const double angleLeft = std::fmin(o.lineAngle - whole, whole + 1.0 - o.lineAngle);
        o.lineLook = !(m > kNearPeriapsis && m < KeplerOrbit::kTwoPi - kNearPeriapsis &&
                       std::fabs(m - o.lineMean) * o.lineRate + 1e-9 < angleLeft);
        if (o.lineLook)
            o.nextLineAngle = OrbitOnRails::LineAngle(KeplerOrbit::EllipticTrueAnomaly(o.eccentricity, sE, cE), m);
    }
}

void RailsStep::Prefetch(size_t ahead) const {
    // A plan forgotten during the step may hold bodies that are gone.
    if (!planned_ || ahead >= entries_.size()) return;
    const Entry& entry = entries_[ahead];
    if (entry.body) PrefetchLines(entry.body, kBodyStepBytes);
    if (entry.rails) PrefetchLines(entry.rails, 128);
    if (entry.own) PrefetchLines(entry.own, sizeof(vk::Transform));
    if (entry.shine) PrefetchLines(entry.shine, sizeof(vk::GameObject));
    if (entry.shineTransform) PrefetchLines(entry.shineTransform, sizeof(vk::Transform));
}

void RailsStep::Move(size_t i, const vk::DateTime& date, double dt) {
    Entry& entry = entries_[i];
    AstroBody* body = entry.body;
    OrbitOnRails* rails = entry.rails;
    if (!rails || body->orbit != rails || !body->gotFirstPosition || !rails->enabled() ||
        rails->orbitBarycenter.get() != entry.barycenter) {
        body->UpdateAstroPosition(date);
        if ((rails || entry.mayGetRails) && OnRails(body)) Plan(i, body);
        return;
    }
    Motion& motion = motions_[i];
    if (motion.lineLook) {
        motion.lineAngle = motion.nextLineAngle;
        motion.lineMean = motion.mean;
        rails->FollowLine(motion.lineAngle);
    }
    const Vec3d velocity = motion.velocity + entry.barycenter->Velocity();
    body->AstroBody::SetVelocity(velocity);
    body->AstroBody::SetPosition(body->AstroBody::Position() + velocity * dt);
}

void RailsStep::Show(size_t i) {
    Entry& entry = entries_[i];
    AstroBody* body = entry.body;
    if (!entry.plain) {
        body->UpdatePlanetShine();
        body->UpdateScaledSpacePosition();
        body->UpdateLocalSpacePosition();
        return;
    }
    // Until the body has a shine its handle is empty and cheap to look at; then the shine is kept.
    auto keepShine = [&] {
        if (entry.shine) return;
        entry.shine = body->shining.get();
        if (entry.shine) entry.shineTransform = entry.shine->transform();
    };
    keepShine();
    body->UpdatePlanetShine(entry.shine);
    keepShine();
    body->PlaceInScaledSpace(entry.own, entry.shine);
    body->UpdateLocalSpacePosition();
}
