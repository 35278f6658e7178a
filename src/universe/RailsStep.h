// The universe step's own arrays of the registry's bodies: for each, where its parts live, and for a body on
// rails its orbit elements, barycenter and last Kepler solution, side by side in the registry's order, so a
// step neither chases every orbit through the heap nor stops at every handle. A large registry's orbits are
// solved a chunk at a time by the step's thread and the workers, ahead of the bodies' moves.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Begins a step for the date: plans the list if it has no plan or another length (a body that is not yet
    // on its rails steps its own way and is looked at again after its step), and has the orbits solved.
    void Prepare(const std::vector<vk::Ref<AstroBody>>& bodies, const vk::DateTime& date);
    // Ends the step: no worker is at the arrays after it.
    void Finish();
    ~RailsStep() { Finish(); }
    // The body at the list's index as planned (the list's own handle when there is no plan).
    AstroBody* Body(const std::vector<vk::Ref<AstroBody>>& bodies, size_t i) const {
        return planned_ ? entries_[i].body : bodies[i].get();
    }
    // Fetches what the step of the body `ahead` reads, before it is needed.
    void Prefetch(size_t ahead) const;
    // One step of motion of the planned body at index i: from its solved orbit when it is on rails and
    // nothing about them changed, else its own step; either way exactly what AstroBody::UpdateAstroPosition
    // does. It waits, if it must, for the chunk of the body to be solved.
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

    // The step's solving: chunks of the arrays, taken in order from a counter by whichever thread comes first
    // (each orbit's solution is its own, so who solves it changes nothing), each marked when solved.
    static constexpr size_t kChunk = 256;
    static constexpr size_t kChunksForWorkers = 8;
    std::unique_ptr<std::atomic<bool>[]> chunkSolved_;
    size_t chunks_ = 0;
    size_t chunkRoom_ = 0;
    std::atomic<size_t> nextChunk_{0};
    int64_t ticks_ = 0;
    bool offered_ = false;
    // Takes the next chunk nobody has and solves it; false when none is left.
    bool SolveNextChunk();
    void SolveChunk(size_t chunk);
    // Returns once the chunk of the index is solved, solving chunks itself meanwhile.
    void WaitSolved(size_t i);
    static void Help(void* step);

    static bool OnRails(const AstroBody* body);
    // The whole list's plan, made again.
    void Plan(const std::vector<vk::Ref<AstroBody>>& bodies);
    void Plan(size_t i, AstroBody* body);
    static double MeanAnomaly(Motion& o, int64_t ticks);
    // Solves one or two orbits for the date's ticks, side by side.
    static void SolvePair(Motion& first, Motion* second, int64_t ticks);
};
