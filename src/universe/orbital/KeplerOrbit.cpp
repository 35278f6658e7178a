// Keplerian orbit arithmetic: the perifocal frame, Newton's method on Kepler's equation, state-vector elements.
#include "src/universe/orbital/KeplerOrbit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace {

constexpr double kDeg2Rad = KeplerOrbit::kPi / 180.0;

// Sine and cosine of an anomaly of a few turns at most, within an ulp of the library's at a fraction of its
// cost (the solver needs one pair per orbit and step). The quadrant comes off in three parts of π/2, the
// first two of 33 bits, so that the remainder is exact but for its last rounding; then the minimax
// polynomials of sine and cosine on ±π/4.
[[gnu::always_inline]] inline void SinCos(double x, double& s, double& c) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kHalfPi1 = 1.57079632673412561417e+00;
    constexpr double kHalfPi2 = 6.07710050630396597660e-11;
    constexpr double kHalfPi3 = 2.02226624879595063154e-21;
    // Rounds to the nearest quadrant: adding 1.5·2⁵² leaves no fraction bits.
    constexpr double kRound = 6755399441055744.0;
    const double n = (x * kTwoOverPi + kRound) - kRound;
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    const double z = r * r;
    const double sr =
        r + z * r *
                (-1.66666666666666324348e-01 +
                 z * (8.33333333332248946124e-03 +
                      z * (-1.98412698298579493134e-04 +
                           z * (2.75573137070700676789e-06 +
                                z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double w =
        z * z *
        (4.16666666666666019037e-02 +
         z * (-1.38888888888741095749e-03 +
              z * (2.48015872894767294178e-05 +
                   z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    double cr;
    if (z < 0.09) {
        cr = 1.0 - (0.5 * z - w);
    } else {
        // 1 − z/2 loses the last bits when z/2 is large: take off an exact quarter of z (or 0.28125) first.
        double q = 0.28125;
        if (z < 0.6103515625) {
            q = std::bit_cast<double>(std::bit_cast<uint64_t>(std::fabs(r)) - 0x0020000000000000ULL);
            q = std::bit_cast<double>(std::bit_cast<uint64_t>(q) & 0xFFFFFFFF00000000ULL);
        }
        cr = (1.0 - q) - ((0.5 * z - q) - w);
    }
    switch (static_cast<int64_t>(n) & 3) {
        case 0: s = sr; c = cr; break;
        case 1: s = cr; c = -sr; break;
        case 2: s = -sr; c = -cr; break;
        default: s = -cr; c = sr; break;
    }
}

// Rotation of a double vector by a single-precision quaternion, normalised in double first.
struct Rotation3 {
    double m[3][3];
    explicit Rotation3(const vk::Quaternion& q) {
        double x = q.x, y = q.y, z = q.z, w = q.w;
        const double n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n > 0) { x /= n; y /= n; z /= n; w /= n; } else { w = 1; }
        m[0][0] = 1 - 2 * (y * y + z * z); m[0][1] = 2 * (x * y - w * z);     m[0][2] = 2 * (x * z + w * y);
        m[1][0] = 2 * (x * y + w * z);     m[1][1] = 1 - 2 * (x * x + z * z); m[1][2] = 2 * (y * z - w * x);
        m[2][0] = 2 * (x * z - w * y);     m[2][1] = 2 * (y * z + w * x);     m[2][2] = 1 - 2 * (x * x + y * y);
    }
    Vec3d operator*(const Vec3d& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

}  // namespace

// Cheaper than fmod for the many turns a date far from the epoch gives, and as exact as the anomaly needs (a
// few 1e-12 rad after ten thousand turns).
double KeplerOrbit::ReduceAnomaly(double a) {
    if (a >= 0 && a < kTwoPi) return a;
    double r = a - kTwoPi * std::floor(a / kTwoPi);
    if (r < 0) r += kTwoPi;
    if (r >= kTwoPi) r = 0;
    return r;
}

Vec3d KeplerOrbit::EllipticVelocity(const Vec3d& periapsisDirection, const Vec3d& semiMinorDirection,
                                    double meanMotion, double semiMajorAxis, double eccentricity,
                                    double rootOneMinusE2, double sinE, double cosE) {
    const double k = meanMotion * semiMajorAxis / (1.0 - eccentricity * cosE);
    return periapsisDirection * (-k * sinE) + semiMinorDirection * (k * rootOneMinusE2 * cosE);
}

double KeplerOrbit::EllipticTrueAnomaly(double eccentricity, double sinE, double cosE) {
    const double e = eccentricity;
    return ReduceAnomaly(std::atan2(std::sqrt(1.0 - e * e) * sinE, cosE - e));
}

double KeplerSolution::Solve(double e, double m, double& sinE, double& cosE) {
    return Newton(e, m, sinE, cosE, [](double x, double& s, double& c) { sincos(x, &s, &c); });
}

double KeplerSolution::SolveQuick(double e, double m, double& sinE, double& cosE) {
    return Newton(e, m, sinE, cosE, SinCos);
}

void KeplerSolution::SolveQuickPair(KeplerSolution* const solution[2], const double e[2], const double m[2],
                                    double sinE[2], double cosE[2]) {
    // Newton's path for a warm start that is done in one step, for both at once; otherwise each its own way.
    double E[2], d[2];
    bool warm = true;
    for (int k = 0; k < 2; ++k) {
        const KeplerSolution& s = *solution[k];
        double moved = m[k] - s.mean;
        const double turn = moved > KeplerOrbit::kPi ? KeplerOrbit::kTwoPi
                                                     : (moved < -KeplerOrbit::kPi ? -KeplerOrbit::kTwoPi : 0.0);
        moved -= turn;
        warm = warm && s.slope > 0 && e[k] < 0.8 && std::fabs(moved) < 0.1;
        E[k] = s.eccentric + turn + moved / s.slope;
    }
    if (warm) {
        for (int k = 0; k < 2; ++k) {
            SinCos(E[k], sinE[k], cosE[k]);
            d[k] = (E[k] - e[k] * sinE[k] - m[k]) / (1.0 - e[k] * cosE[k]);
        }
        warm = std::fabs(d[0]) < 1e-9 && std::fabs(d[1]) < 1e-9;
    }
    if (!warm) {
        for (int k = 0; k < 2; ++k) solution[k]->SolveQuick(e[k], m[k], sinE[k], cosE[k]);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        E[k] -= d[k];
        const double s0 = sinE[k];
        sinE[k] -= d[k] * cosE[k];
        cosE[k] += d[k] * s0;
        KeplerSolution& s = *solution[k];
        s.mean = m[k];
        s.eccentric = E[k];
        s.slope = std::isfinite(E[k]) ? 1.0 - e[k] * cosE[k] : 0.0;
    }
}

template <class SinCosFn>
double KeplerSolution::Newton(double e, double m, double& sinE, double& cosE, SinCosFn sinCos) {
    // Newton from a start one series term in, which takes two or three steps for planetary orbits; or, when
    // the anomaly has moved a little since the last solution, from that solution moved on along the slope
    // (an anomaly that wrapped past 2π brings the solution along).
    double moved = m - mean;
    const double turn = moved > KeplerOrbit::kPi ? KeplerOrbit::kTwoPi
                                                 : (moved < -KeplerOrbit::kPi ? -KeplerOrbit::kTwoPi : 0.0);
    moved -= turn;
    double E;
    if (slope > 0 && e < 0.8 && std::fabs(moved) < 0.1)
        E = eccentric + turn + moved / slope;
    else
        E = e < 0.8 ? m + e * std::sin(m) : KeplerOrbit::kPi;
    double sE = 0, cE = 1;
    for (int k = 0; k < 60; ++k) {
        sinCos(E, sE, cE);
        const double d = (E - e * sE - m) / (1.0 - e * cE);
        E -= d;
        // Convergence is quadratic: after a step of 1e-9 the error left is below 1e-17, and the sine and
        // cosine move with the last small step to first order.
        if (std::fabs(d) < 1e-9) {
            const double s0 = sE;
            sE -= d * cE;
            cE += d * s0;
            break;
        }
    }
    mean = m;
    eccentric = E;
    slope = std::isfinite(E) ? 1.0 - e * cE : 0.0;
    sinE = sE;
    cosE = cE;
    return E;
}

KeplerOrbit KeplerOrbit::FromElements(double eccentricity, double semiMajorAxis, double meanAnomalyDeg,
                                      double inclinationDeg, double argumentOfPeriapsisDeg, double ascendingNodeDeg,
                                      double attractorMass, double gConstant) {
    KeplerOrbit o;
    o.Eccentricity = eccentricity;
    o.SemiMajorAxis = std::fabs(semiMajorAxis);
    o.AttractorMass = attractorMass;
    o.GravConst = gConstant;

    const double i = inclinationDeg * kDeg2Rad;
    const double w = argumentOfPeriapsisDeg * kDeg2Rad;
    const double node = ascendingNodeDeg * kDeg2Rad;
    const double ci = std::cos(i), si = std::sin(i), cw = std::cos(w), sw = std::sin(w);
    const double cn = std::cos(node), sn = std::sin(node);
    // Rz(node)·Rx(i)·Rz(w) applied to the perifocal axes.
    o.PeriapsisDirection = {cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si};
    o.SemiMinorDirection = {-cn * sw - sn * cw * ci, -sn * sw + cn * cw * ci, cw * si};
    o.OrbitNormal = {sn * si, -cn * si, ci};
    o.UpdateAnglesFromFrame();
    o.UpdateShape();
    if (o.IsValid()) {
        o.SetMeanAnomaly(meanAnomalyDeg * kDeg2Rad);
    } else {
        o.MeanAnomaly = meanAnomalyDeg * kDeg2Rad;
    }
    return o;
}

bool KeplerOrbit::IsValid() const {
    return Eccentricity >= 0.0 && Eccentricity != 1.0 && Period > 0.0 && AttractorMass > 0.0;
}

void KeplerOrbit::UpdateShape() {
    const double e = Eccentricity, a = SemiMajorAxis, mu = Mu();
    if (e < 1.0) {
        SemiMinorAxis = a * std::sqrt(1.0 - e * e);
        Periapsis = a * (1.0 - e);
        Apoapsis = a * (1.0 + e);
        MeanMotion = (mu > 0 && a > 0) ? std::sqrt(mu / (a * a * a)) : 0.0;
        Period = MeanMotion > 0 ? kTwoPi / MeanMotion : 0.0;
    } else {
        SemiMinorAxis = a * std::sqrt(e * e - 1.0);
        Periapsis = a * (e - 1.0);
        Apoapsis = std::numeric_limits<double>::infinity();
        MeanMotion = (mu > 0 && a > 0) ? std::sqrt(mu / (a * a * a)) : 0.0;
        Period = MeanMotion > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
}

double KeplerOrbit::SolveKepler(double m, double* sinE, double* cosE) {
    const double e = Eccentricity;
    if (e < 1.0) {
        double sE = 0, cE = 1;
        const double E = solved_.Solve(e, m, sE, cE);
        if (sinE) *sinE = sE;
        if (cosE) *cosE = cE;
        return E;
    }
    // Hyperbolic: M = e·sinh H − H, odd in H, so solved for |M|. f(H) = e·sinh H − H − |M| rises and is
    // convex for H ≥ 0, and the root lies between asinh(|M|/e) (where f = −H ≤ 0) and cbrt(6|M|/e) (as
    // sinh H ≥ H + H³/6). Newton stays inside that bracket, halving it where a step would leave it: near
    // e = 1 and small M the slope at the lower end is almost zero and a plain step overflows.
    const double am = std::fabs(m);
    if (am == 0) return 0;
    double lo = std::asinh(am / e), hi = std::cbrt(6.0 * am / e);
    // From the upper end Newton on a convex rising curve comes down without overshooting; from the lower
    // end (better when the root is large, where the cube root is far off) the slope is at least √2 − 1.
    double H = am < 1.0 ? hi : lo;
    for (int k = 0; k < 200; ++k) {
        const double f = e * std::sinh(H) - H - am;
        if (f == 0) break;
        if (f < 0) lo = std::max(lo, H);
        else hi = std::min(hi, H);
        const double slope = e * std::cosh(H) - 1.0;
        double next = slope > 0 ? H - f / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double d = next - H;
        H = next;
        if (std::fabs(d) <= 1e-15 * std::max(1.0, std::fabs(H)) || hi - lo <= 1e-15 * std::max(1.0, hi)) break;
    }
    return m < 0 ? -H : H;
}

void KeplerOrbit::SetMeanAnomaly(double meanAnomaly) {
    if (!IsValid()) return;
    MeanAnomaly = IsElliptic() ? ReduceAnomaly(meanAnomaly) : meanAnomaly;
    double sE = 0, cE = 1;
    EccentricAnomaly = SolveKepler(MeanAnomaly, &sE, &cE);
    const double e = Eccentricity;
    if (IsElliptic()) {
        TrueAnomaly = EllipticTrueAnomaly(e, sE, cE);
        const double a = SemiMajorAxis, b = SemiMinorAxis;
        Position = PeriapsisDirection * (a * (cE - e)) + SemiMinorDirection * (b * sE);
        Velocity = EllipticVelocity(PeriapsisDirection, SemiMinorDirection, MeanMotion, a, e, std::sqrt(1.0 - e * e),
                                    sE, cE);
        return;
    }
    TrueAnomaly = 2.0 * std::atan(std::sqrt((e + 1.0) / (e - 1.0)) * std::tanh(EccentricAnomaly * 0.5));
    UpdateStateFromAnomalies();
}

void KeplerOrbit::UpdateStateFromAnomalies() {
    const double e = Eccentricity, a = SemiMajorAxis, b = SemiMinorAxis, n = MeanMotion;
    const double E = EccentricAnomaly;
    if (IsElliptic()) {
        const double cE = std::cos(E), sE = std::sin(E);
        Position = PeriapsisDirection * (a * (cE - e)) + SemiMinorDirection * (b * sE);
        Velocity = EllipticVelocity(PeriapsisDirection, SemiMinorDirection, n, a, e, std::sqrt(1.0 - e * e), sE, cE);
    } else {
        const double cH = std::cosh(E), sH = std::sinh(E);
        Position = PeriapsisDirection * (a * (e - cH)) + SemiMinorDirection * (b * sH);
        const double k = n * a / (e * cH - 1.0);
        Velocity = PeriapsisDirection * (-k * sH) + SemiMinorDirection * (k * std::sqrt(e * e - 1.0) * cH);
    }
}

void KeplerOrbit::UpdateAnglesFromFrame() {
    const Vec3d& W = OrbitNormal;
    const Vec3d& P = PeriapsisDirection;
    Inclination = std::acos(std::clamp(W.z, -1.0, 1.0));
    const Vec3d node{-W.y, W.x, 0};
    const double nodeLength = node.magnitude();
    if (nodeLength > 1e-12) {
        const Vec3d nHat = node / nodeLength;
        AscendingNodeLongitude = ReduceAnomaly(std::atan2(nHat.y, nHat.x));
        ArgumentOfPeriapsis = ReduceAnomaly(std::atan2(Vec3d::Dot(P, Vec3d::Cross(W, nHat)), Vec3d::Dot(P, nHat)));
    } else {
        // In the reference plane the node is undefined: measure periapsis from +X.
        AscendingNodeLongitude = 0;
        ArgumentOfPeriapsis = ReduceAnomaly(W.z >= 0 ? std::atan2(P.y, P.x) : std::atan2(-P.y, P.x));
    }
}

void KeplerOrbit::Rotate(const vk::Quaternion& rotation) {
    // The elements are taken again below, so the last solution is of another orbit.
    solved_ = {};
    const Rotation3 R(rotation);
    Position = R * Position;
    Velocity = R * Velocity;
    PeriapsisDirection = R * PeriapsisDirection;
    SemiMinorDirection = R * SemiMinorDirection;
    OrbitNormal = R * OrbitNormal;
    const double mu = Mu();
    const double r = Position.magnitude();
    const Vec3d h = Vec3d::Cross(Position, Velocity);
    const double hLength = h.magnitude();
    if (mu <= 0 || r <= 0 || hLength <= 0) {
        UpdateAnglesFromFrame();
        return;
    }
    // Elements again from the turned state vectors.
    OrbitNormal = h / hLength;
    const double v2 = Velocity.sqrMagnitude();
    const Vec3d eVec = (Position * (v2 - mu / r) - Velocity * Vec3d::Dot(Position, Velocity)) / mu;
    const double e = eVec.magnitude();
    if (e > 1e-9) {
        PeriapsisDirection = eVec / e;
        Eccentricity = e;
    } else {
        // Circular: periapsis stays where the frame put it, made exactly perpendicular to the normal.
        PeriapsisDirection = (PeriapsisDirection - OrbitNormal * Vec3d::Dot(PeriapsisDirection, OrbitNormal)).normalized();
    }
    SemiMinorDirection = Vec3d::Cross(OrbitNormal, PeriapsisDirection);
    const double energy = 0.5 * v2 - mu / r;
    if (energy != 0) SemiMajorAxis = std::fabs(mu / (2.0 * energy));
    UpdateShape();
    UpdateAnglesFromFrame();
    const double nu = std::atan2(Vec3d::Dot(Position, SemiMinorDirection), Vec3d::Dot(Position, PeriapsisDirection));
    const double ecc = Eccentricity;
    if (IsElliptic()) {
        TrueAnomaly = ReduceAnomaly(nu);
        EccentricAnomaly = ReduceAnomaly(2.0 * std::atan2(std::sqrt(1.0 - ecc) * std::sin(nu * 0.5),
                                                    std::sqrt(1.0 + ecc) * std::cos(nu * 0.5)));
        MeanAnomaly = ReduceAnomaly(EccentricAnomaly - ecc * std::sin(EccentricAnomaly));
    } else {
        TrueAnomaly = nu;
        EccentricAnomaly = 2.0 * std::atanh(std::sqrt((ecc - 1.0) / (ecc + 1.0)) * std::tan(nu * 0.5));
        MeanAnomaly = ecc * std::sinh(EccentricAnomaly) - EccentricAnomaly;
    }
}

std::vector<Vec3d> KeplerOrbit::GetOrbitPoints(int count, const Vec3d& origin, double maxDistance) const {
    std::vector<Vec3d> points;
    if (count < 2 || SemiMajorAxis <= 0) return points;
    points.reserve(static_cast<size_t>(count));
    const double e = Eccentricity, a = SemiMajorAxis, b = SemiMinorAxis;
    if (IsElliptic() && !(maxDistance < Apoapsis)) {
        for (int i = 0; i < count; ++i) {
            const double E = i * kTwoPi / (count - 1);
            points.push_back(PeriapsisDirection * (a * (std::cos(E) - e)) + SemiMinorDirection * (b * std::sin(E)) +
                             origin);
        }
        return points;
    }
    if (maxDistance < Periapsis) return points;
    // Only the arc that stays within maxDistance, from one end to the other through periapsis.
    double limit;
    if (IsElliptic()) {
        limit = std::acos(std::clamp((1.0 - maxDistance / a) / e, -1.0, 1.0));
    } else {
        const double c = (maxDistance / a + 1.0) / e;
        limit = std::isfinite(c) ? std::acosh(std::max(c, 1.0)) : 10.0;
    }
    for (int i = 0; i < count; ++i) {
        const double E = -limit + 2.0 * limit * i / (count - 1);
        if (IsElliptic()) {
            points.push_back(PeriapsisDirection * (a * (std::cos(E) - e)) + SemiMinorDirection * (b * std::sin(E)) +
                             origin);
        } else {
            points.push_back(PeriapsisDirection * (a * (e - std::cosh(E))) + SemiMinorDirection * (b * std::sinh(E)) +
                             origin);
        }
    }
    return points;
}
