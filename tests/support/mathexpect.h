// Tolerant comparisons of vectors and matrices for the math tests.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec4.h"

#include <gtest/gtest.h>

#include <cmath>

// An absolute tolerance, applied to each component or element separately.
constexpr float kTolerance = 1e-4f;

inline ::testing::AssertionResult vecNear(
    const Vec4& actual, const Vec4& expected, float tolerance = kTolerance)
{
    const float a[4] = { actual.x, actual.y, actual.z, actual.w };
    const float e[4] = { expected.x, expected.y, expected.z, expected.w };
    // The test is written as !(difference <= tolerance) so that a NaN on either side fails, since
    // every comparison with NaN is false.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure()
                << "(" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ") != (" << e[0] << ", "
                << e[1] << ", " << e[2] << ", " << e[3] << ") at component " << i;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult matNear(
    const Mat4& actual, const Mat4& expected, float tolerance = kTolerance)
{
    // Element i is reported as row i / 4 and column i % 4. For example, element 6 is row 1, column
    // 2.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " (row " << i / 4 << ", column "
                                                 << i % 4 << "): " << actual.m[i] << " != " << expected.m[i];
    return ::testing::AssertionSuccess();
}

inline bool finite(const Vec4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

inline bool finite(const Mat4& m)
{
    for (float f : m.m)
        if (!std::isfinite(f))
            return false;
    return true;
}

// Copies the sixteen values in order, so a literal written as four rows of four lines up with the
// row and column numbers that matNear reports.
inline Mat4 rows(const float (&values)[16])
{
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = values[i];
    return m;
}
