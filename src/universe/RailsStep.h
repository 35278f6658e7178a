// The universe step's own arrays of the registry's bodies: for each, where its parts live, and for a body on
// rails its orbit elements, barycenter and last Kepler solution, side by side in the registry's order, so a
// step neither chases every orbit through the heap nor stops at every handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/text/DateTime.h"
#include "src/shared/Vec3d.h"
#include "src/universe/orbital/KeplerOrbit.h"

class AstroBody;
class OrbitOnRails;
namespace vk {
class GameObject;
class Transform;
}  // namespace vk

class RailsStep {
public:
    // The plan is made again before the next step (bodies came or went).
    void Forget() { planned_ = false; }
    bool planned() const { return planned_; }
    // Plans the list if it has no plan or another length; a body that is not yet on its rails steps its own
    // way and is looked at again after its step.
    void Prepare(const std::vector<vk::Ref<AstroBody>>& bodies);
    // The body at the list's index as planned (the list's own handle when there is no plan).
    AstroBody* Body(const std::vector<vk::Ref<AstroBody>>& bodies, size_t i) const {
        return planned_ ? entries_[i].body : bodies[i].get();
    }
    // Solves every planned orbit for the date, all in one pass over the elements; nothing of a body changes
    // until its Move.
    void Solve(const vk::DateTime& date);
    // Fetches what the step of the body `ahead` reads, before it is needed.
    void Prefetch(size_t ahead) const;
    // One step of motion of the planned body at index i: from its solved orbit when it is on rails and
    // nothing about them changed, else its own step; either way exactly what AstroBody::UpdateAstroPosition
    // does.
    void Move(size_t i, const vk::DateTime& date, double dt);
    // The planned body's shine and scaled and local places, as AstroBody's own UpdatePlanetShine,
    // UpdateScaledSpacePosition and UpdateLocalSpacePosition do them.
    void Show(size_t i);

private:
    // Where a body's parts live; a plain body is exactly an AstroBody, whose virtual operations are known.
    struct Entry {
        AstroBody* body = nullptr;
        vk::Transform* own = nullptr;
        vk::GameObject* shine = nullptr;  // once the body has one
        vk::Transform* shineTransform = nullptr;
        OrbitOnRails* rails = nullptr;  // null: the body takes its own step
        AstroBody* barycenter = nullptr;
        bool plain = false;
        // Whether the body had no rails when planned but has an orbit that may yet give it some.
        bool mayGetRails = false;
    };
    // A body's orbit as its step solves it (what KeplerOrbit::SetMeanAnomaly does, from a copy).
    struct Motion {
        Vec3d periapsisDirection;
        Vec3d semiMinorDirection;
        double eccentricity = 0;
        double semiMajorAxis = 0;
        double meanMotion = 0;
        double meanAnomalyZero = 0;
        double rootOneMinusE2 = 0;
        int64_t epochTicks = 0;
        // The whole turns the mean anomaly last had taken off (not a number: none yet).
        double turns = 0;
        KeplerSolution solution;
        // How far the line's angle as last worked out was from a whole point, the mean anomaly it was worked
        // out at, and a bound on how fast it turns with the mean anomaly: until it can have reached another
        // whole point it needs no look.
        double lineSlack = 0;
        double lineMean = 0;
        double lineRate = 0;
        // This step's solution: the velocity about the barycenter, and the line's angle when it needs a look.
        Vec3d velocity;
        double mean = 0;
        double nextLineAngle = 0;
        bool lineLook = false;
    };
    std::vector<Entry> entries_;
    std::vector<Motion> motions_;
    bool planned_ = false;

    static bool OnRails(const AstroBody* body);
    void Plan(size_t i, AstroBody* body);
    static double MeanAnomaly(Motion& o, int64_t ticks);
    // Solves one or two orbits for the date's ticks, side by side.
    static void SolvePair(Motion& first, Motion* second, int64_t ticks);
};
