// Controller step of the scalar and per-axis PID controllers against hand-computed values.
#include <gtest/gtest.h>

#include "src/shared/PID.h"

// Gains P 2, I 0.5, D 0.1 and dt 0.02, chasing setpoint 10:
//   actual 4: e = 6, integral = 0.12, result = 12 + 0.06 + 0.1·6/0.02 = 42.06
//   actual 5: e = 5, integral = 0.22, result = 10 + 0.11 + 0.1·(5 − 6)/0.02 = 5.11
//   actual 9: e = 1, integral = 0.24, result = 2 + 0.12 + 0.1·(1 − 5)/0.02 = −17.88
TEST(PID, StepMatchesHandComputedValues) {
    PID pid(2.0, 0.5, 0.1);
    const double actual[] = {4, 5, 9};
    const double expected[] = {42.06, 5.11, -17.88};
    const double integral[] = {0.12, 0.22, 0.24};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pid.Update(10.0, actual[i], 0.02), expected[i], 1e-9) << i;
        EXPECT_NEAR(pid.integral(), integral[i], 1e-12);
        EXPECT_EQ(pid.lastError(), 10.0 - actual[i]);
    }
    pid.Reset();
    // A fresh controller: the derivative sees the whole error as new.
    EXPECT_NEAR(pid.Update(10.0, 4.0, 0.02), 42.06, 1e-9);
}

TEST(PID, SinglePrecisionFormWidensGainsAndInputs) {
    PID f(0.1f, 0.0f, 0.0f);
    EXPECT_EQ(f.pFactor, static_cast<double>(0.1f));
    PID ints(1, 0, 0);
    EXPECT_EQ(ints.pFactor, 1.0);
    // 0.1f·(0.3f − 0.1f) evaluated in double, then rounded once to float.
    const double e = static_cast<double>(0.3f) - static_cast<double>(0.1f);
    EXPECT_EQ(f.Update(0.3f, 0.1f, 0.02f), static_cast<float>(static_cast<double>(0.1f) * e));
    EXPECT_EQ(f.integral(), e * static_cast<double>(0.02f));
}

TEST(PID, VectorFormsRunOneIndependentControllerPerAxis) {
    PIDVector3d v(1.0, 1.0, 0.0);
    // dt 0.5: each axis gives e + 0.5e on the first step, then e2 + 0.5(e1 + e2).
    EXPECT_EQ(v.Update({1, 2, -4}, {0, 0, 0}, 0.5), Vec3d(1.5, 3, -6));
    EXPECT_EQ(v.Update({1, 2, -4}, {1, 0, -2}, 0.5), Vec3d(0.5, 4, -5));
    EXPECT_EQ(v.x.integral(), 0.5);
    EXPECT_EQ(v.z.integral(), -3.0);

    PIDVector3 s(0.5f, 0.0f, 0.0f);
    EXPECT_EQ(s.Update(vk::Vector3(2, 4, 8), vk::Vector3(0, 0, 0), 0.02f), vk::Vector3(1, 2, 4));
    EXPECT_EQ(s.y.lastError(), 4.0);
    EXPECT_EQ(s.x.pFactor, 0.5);
}
