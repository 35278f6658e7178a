// Mutual Newtonian gravity of an authored set of bodies, and the free-flight integrators it drives.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "src/shared/Vec3d.h"

class AstroBody;

class NBodyGravity : public vk::Component {
public:
    vk::Ref<AstroBody> astroBody;
    Vec3d velocityVector;
    Vec3d netForceVector;
    std::vector<Vec3d> forceVectorList;
    Vec3d position;

    void AddForce(const Vec3d& force) { forceVectorList.push_back(force); }
    // Semi-implicit Euler over one fixed step.
    void UpdatePosition();

    void Awake() override;
    // Starts one and a half parent diameters from the parent, on its star side, moving with it.
    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }
};

class NBodyGravityResolver : public vk::Component {
public:
    // The single-precision 6.673e-11, widened.
    static constexpr double bigG = 6.673000346735236e-11;

    std::vector<vk::Ref<AstroBody>> bodies;
    Vec3d offset;
    double rSquared = 0;
    double gravityMagnitude = 0;
    Vec3d gravityFeltVector;

    void CalculateGravity2();
    void FixedUpdate() override { CalculateGravity2(); }
};
