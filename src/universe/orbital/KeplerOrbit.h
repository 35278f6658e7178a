// Two-body Keplerian orbit: classical elements to state vectors, Kepler's equation, rotation and orbit points.
#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "src/shared/Vec3d.h"

// One body around one attractor. The reference plane is the XY plane (normal +Z, up +Y, right +X);
// positions and velocities are relative to the attractor, in metres and metres per second. Elliptic
// and hyperbolic orbits are handled; angles are kept in radians.
// The last solution of Kepler's equation for an ellipse. A step later the mean anomaly has moved little, and
// Newton started from the solution moved on along the slope is done in one step.
struct KeplerSolution {
    double mean = 0;
    double eccentric = 0;
    double slope = 0;  // 1 − e·cos E there; zero: no solution to start from

    // The eccentric anomaly for the mean anomaly m (in [0, 2π)) of an ellipse of eccentricity e, with its sine
    // and cosine; kept as the start of the next solution.
    double Solve(double e, double m, double& sinE, double& cosE);
    // The same with a sine and cosine of our own, within an ulp of the library's at a fraction of the cost,
    // for a step that solves many orbits.
    double SolveQuick(double e, double m, double& sinE, double& cosE);
    // Two solutions side by side, each what SolveQuick gives it, worked out together so that the one waits
    // for its divisions and polynomials while the other's run.
    static void SolveQuickPair(KeplerSolution* const solution[2], const double e[2], const double m[2], double sinE[2],
                               double cosE[2]);

private:
    template <class SinCos>
    double Newton(double e, double m, double& sinE, double& cosE, SinCos sinCos);
};

class KeplerOrbit {
public:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kTwoPi = 2.0 * kPi;

    KeplerOrbit() = default;
    // Angles in degrees, semi-major axis in metres (negative or positive for hyperbolas; its magnitude is used).
    static KeplerOrbit FromElements(double eccentricity, double semiMajorAxis, double meanAnomalyDeg,
                                    double inclinationDeg, double argumentOfPeriapsisDeg,
                                    double ascendingNodeDeg, double attractorMass, double gConstant);

    // Eccentricity ≥ 0, a positive period and a positive attractor mass. A parabola (e = 1 exactly) has no
    // finite semi-major axis, so elements giving one with e = 1 describe no orbit and are not valid.
    bool IsValid() const;

    // Turns position and velocity by the rotation; every element is then taken again from the turned state.
    void Rotate(const vk::Quaternion& rotation);

    // Reduces the anomaly (modulo 2π for ellipses), solves Kepler's equation and refreshes the state.
    // An invalid orbit does not change.
    void SetMeanAnomaly(double meanAnomaly);

    // `count` points at eccentric anomalies i·2π/(count − 1), relative to the attractor, plus `origin`.
    // A hyperbola (or an ellipse whose apoapsis lies beyond maxDistance) is sampled only where it stays
    // within maxDistance of the attractor.
    std::vector<Vec3d> GetOrbitPoints(int count, const Vec3d& origin, double maxDistance) const;

    // State and elements.
    Vec3d Position;
    Vec3d Velocity;
    double Eccentricity = 0;
    double SemiMajorAxis = 0;       // metres, positive
    double SemiMinorAxis = 0;       // metres
    double Inclination = 0;         // radians, [0, π]
    double AscendingNodeLongitude = 0;
    double ArgumentOfPeriapsis = 0;
    double MeanAnomaly = 0;         // radians, [0, 2π) for ellipses
    double EccentricAnomaly = 0;
    double TrueAnomaly = 0;         // radians, [0, 2π) for ellipses
    double MeanMotion = 0;          // rad/s
    double Period = 0;              // s; +∞ for hyperbolas
    double AttractorMass = 0;
    double GravConst = 0;
    double Periapsis = 0;           // distances from the attractor, metres
    double Apoapsis = 0;

    // The orbit's own frame: toward periapsis, 90° ahead along the motion, and the orbit normal.
    Vec3d PeriapsisDirection{1, 0, 0};
    Vec3d SemiMinorDirection{0, 1, 0};
    Vec3d OrbitNormal{0, 0, 1};

    bool IsElliptic() const { return Eccentricity < 1.0; }

    // An anomaly into [0, 2π).
    static double ReduceAnomaly(double a);
    // An ellipse's velocity from its frame, mean motion, shape (with √(1 − e²)) and the sine and cosine of its
    // eccentric anomaly.
    static Vec3d EllipticVelocity(const Vec3d& periapsisDirection, const Vec3d& semiMinorDirection, double meanMotion,
                                  double semiMajorAxis, double eccentricity, double rootOneMinusE2, double sinE,
                                  double cosE);
    // An ellipse's true anomaly in [0, 2π) from the sine and cosine of its eccentric anomaly.
    static double EllipticTrueAnomaly(double eccentricity, double sinE, double cosE);

private:
    double Mu() const { return AttractorMass * GravConst; }
    void UpdateShape();
    void UpdateStateFromAnomalies();
    void UpdateAnglesFromFrame();
    // Eccentric anomaly (or hyperbolic anomaly) for a mean anomaly; for ellipses also its sine and cosine.
    double SolveKepler(double meanAnomaly, double* sinE = nullptr, double* cosE = nullptr);
    KeplerSolution solved_;
};
