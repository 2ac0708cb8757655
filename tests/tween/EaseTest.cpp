/*
 * Checks the OutExpo and Linear curves in two ways: at known points, with out-of-range and NaN
 * input among them, and in a fine sweep that catches a dip or an early arrival.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using engine::Ease;

TEST(Ease, CurveTable) {
    struct Row {
        Ease curve;
        float t;
        float expected;
    };
    // The OutExpo rows follow 1 - 2^(-10t): t = 0.1 gives 1 - 1/2 = 0.5.
    const Row rows[] = {
        {Ease::OutExpo, 0.0f, 0.0f},
        {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::OutExpo, 0.9f, 1.0f - 1.0f / 512.0f},
        {Ease::OutExpo, -0.5f, 0.0f},  // clamped
        {Ease::OutExpo, 3.0f, 1.0f},
        {Ease::OutExpo, NAN, 0.0f},
        {Ease::Linear, 0.0f, 0.0f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.9f, 0.9f},
        {Ease::Linear, 2.0f, 1.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(engine::ease(r.curve, r.t), r.expected, 1e-6f)
            << "curve " << static_cast<int>(r.curve) << " t " << r.t;
}

TEST(Ease, EndsExactlyOnOneAndRisesBeforeIt) {
    for (Ease curve : {Ease::OutExpo, Ease::Linear}) {
        // At t = 1 that formula alone gives 1 - 1/1024, so the end has to be exact by rule, or a
        // tween would stop short of its target.
        EXPECT_EQ(engine::ease(curve, 1.0f), 1.0f);
        float previous = 0.0f;
        for (int i = 1; i < 1000; ++i) {
            const float v = engine::ease(curve, static_cast<float>(i) / 1000.0f);
            EXPECT_GE(v, previous) << i;
            EXPECT_LT(v, 1.0f) << i;  // only the end itself reaches the target
            previous = v;
        }
    }
}
