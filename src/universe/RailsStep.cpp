// The universe step's arrays of bodies: planning them from the registry, solving the orbits, and one step of
// each body from them.
#include "src/universe/RailsStep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"
#include "engine/core/Workers.h"
#include "engine/text/TimeSpan.h"
#include "src/universe/AstroBody.h"
#include "src/universe/OrbitOnRails.h"

namespace {

// Mean anomalies this close to periapsis always have their line looked at: the true anomaly wraps there.
constexpr double kNearPeriapsis = 0.01;

// The part of a body a step reads and writes (its first fields, but for the place of a local model).
constexpr size_t kBodyStepBytes = 256;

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
    motion.rootOneMinusE2 = std::sqrt(1.0 - orbit.Eccentricity * orbit.Eccentricity);
    motion.turns = std::numeric_limits<double>::quiet_NaN();
    motion.epochTicks = rails->epochDate.Ticks();
    // The true anomaly turns at most √((1 + e) ÷ (1 − e)³) times as fast as the mean one (at periapsis); the
    // line's angle is the mean of the two, in points. A hundredth more covers the rounding.
    const double e = orbit.Eccentricity;
    const double trueRate = std::sqrt((1.0 + e) / ((1.0 - e) * (1.0 - e) * (1.0 - e)));
    motion.lineRate = 1.01 * 0.5 * (trueRate + 1.0) * OrbitOnRails::LineAngle(1.0, 1.0);
    motion.lineMean = std::numeric_limits<double>::quiet_NaN();
}

void RailsStep::Prepare(const std::vector<vk::Ref<AstroBody>>& bodies, const vk::DateTime& date) {
    if (!planned_ || entries_.size() != bodies.size()) Plan(bodies);
    ticks_ = date.Ticks();
    chunks_ = (entries_.size() + kChunk - 1) / kChunk;
    if (chunks_ > chunkRoom_) {
        chunkSolved_ = std::make_unique<std::atomic<bool>[]>(chunks_);
        chunkRoom_ = chunks_;
    }
    for (size_t c = 0; c < chunks_; ++c) chunkSolved_[c].store(false, std::memory_order_relaxed);
    nextChunk_.store(0, std::memory_order_relaxed);
    // A smaller list's arrays stay in this thread's cache, and it solves them sooner than a worker wakes.
    if (chunks_ >= kChunksForWorkers) {
        vk::Workers::Shared().Offer(&RailsStep::Help, this);
        offered_ = true;
    }
}

void RailsStep::Finish() {
    if (!offered_) return;
    vk::Workers::Shared().Withdraw();
    offered_ = false;
}

void RailsStep::Help(void* step) {
    while (static_cast<RailsStep*>(step)->SolveNextChunk()) {
    }
}

bool RailsStep::SolveNextChunk() {
    const size_t chunk = nextChunk_.fetch_add(1);
    if (chunk >= chunks_) return false;
    SolveChunk(chunk);
    chunkSolved_[chunk].store(true, std::memory_order_release);
    return true;
}

void RailsStep::WaitSolved(size_t i) {
    const size_t chunk = i / kChunk;
    while (!chunkSolved_[chunk].load(std::memory_order_acquire))
        if (!SolveNextChunk()) std::this_thread::yield();
}

void RailsStep::Plan(const std::vector<vk::Ref<AstroBody>>& bodies) {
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

void RailsStep::SolveChunk(size_t chunk) {
    // Two orbits at a time, so that the second's solution overlaps the first's.
    const int64_t ticks = ticks_;
    Motion* pending = nullptr;
    const size_t end = std::min(entries_.size(), (chunk + 1) * kChunk);
    for (size_t i = chunk * kChunk; i < end; ++i) {
        if (!entries_[i].rails) continue;
        if (!pending) {
            pending = &motions_[i];
            continue;
        }
        SolvePair(*pending, &motions_[i], ticks);
        pending = nullptr;
    }
    if (pending) SolvePair(*pending, nullptr, ticks);
}

double RailsStep::MeanAnomaly(Motion& o, int64_t ticks) {
    // What OrbitOnRails::ComputePositionAtDate gives KeplerOrbit::SetMeanAnomaly. The turns of the last step
    // are those of this one but within a thousandth of a radian of a turn's end: then what
    // KeplerOrbit::ReduceAnomaly gives is the anomaly less those turns, without its division.
    const double t = vk::TimeSpan(ticks - o.epochTicks).TotalSeconds();
    const double a = o.meanAnomalyZero + o.meanMotion * t;
    const double kept = a - KeplerOrbit::kTwoPi * o.turns;
    if (kept > 1e-3 && kept < KeplerOrbit::kTwoPi - 1e-3) return kept;
    o.turns = a >= 0 && a < KeplerOrbit::kTwoPi ? 0.0 : std::floor(a / KeplerOrbit::kTwoPi);
    return KeplerOrbit::ReduceAnomaly(a);
}

void RailsStep::SolvePair(Motion& first, Motion* second, int64_t ticks) {
    // What KeplerOrbit::SetMeanAnomaly does, from the copy here; the orbit's own anomalies stay those of its
    // last evaluation of its own.
    Motion* motions[2] = {&first, second};
    const int count = second ? 2 : 1;
    double m[2], sE[2] = {0, 0}, cE[2] = {1, 1};
    for (int k = 0; k < count; ++k) m[k] = MeanAnomaly(*motions[k], ticks);
    if (count == 2) {
        KeplerSolution* solutions[2] = {&first.solution, &second->solution};
        const double e[2] = {first.eccentricity, second->eccentricity};
        KeplerSolution::SolveQuickPair(solutions, e, m, sE, cE);
    } else {
        first.solution.SolveQuick(first.eccentricity, m[0], sE[0], cE[0]);
    }
    for (int k = 0; k < count; ++k) {
        Motion& o = *motions[k];
        o.velocity = KeplerOrbit::EllipticVelocity(o.periapsisDirection, o.semiMinorDirection, o.meanMotion,
                                                   o.semiMajorAxis, o.eccentricity, o.rootOneMinusE2, sE[k], cE[k]);
        o.mean = m[k];
        o.lineLook = !(m[k] > kNearPeriapsis && m[k] < KeplerOrbit::kTwoPi - kNearPeriapsis &&
                       std::fabs(m[k] - o.lineMean) * o.lineRate + 1e-9 < o.lineSlack);
        if (o.lineLook)
            o.nextLineAngle =
                OrbitOnRails::LineAngle(KeplerOrbit::EllipticTrueAnomaly(o.eccentricity, sE[k], cE[k]), m[k]);
    }
}

void RailsStep::Prefetch(size_t ahead) const {
    // A plan forgotten during the step may hold bodies that are gone.
    if (!planned_ || ahead >= entries_.size()) return;
    const Entry& entry = entries_[ahead];
    // Just the lines the step touches: the body's first ones, whether its rails are enabled and their
    // barycenter, the poses, the shine's activity; and the solution, which a worker may have written.
    if (entry.body) vk::PrefetchSpan(entry.body, reinterpret_cast<const char*>(entry.body) + kBodyStepBytes);
    if (entry.rails) {
        vk::PrefetchSpan(entry.rails, &entry.rails->orbitBarycenter + 1);
        const Motion& motion = motions_[ahead];
        vk::PrefetchSpan(&motion.velocity, &motion.lineLook + 1);
    }
    if (entry.own) entry.own->PrefetchPose();
    if (entry.shine) entry.shine->PrefetchState();
    if (entry.shineTransform) entry.shineTransform->PrefetchPose();
}

void RailsStep::Move(size_t i, const vk::DateTime& date, double dt) {
    // Before anything of the body is touched: a worker may still be solving its chunk.
    WaitSolved(i);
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
        const double angle = motion.nextLineAngle;
        const double whole = std::floor(angle);
        motion.lineSlack = std::fmin(angle - whole, whole + 1.0 - angle);
        motion.lineMean = motion.mean;
        rails->FollowLine(angle);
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
