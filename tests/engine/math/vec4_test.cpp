/*
 * Checks Vec4's zero defaults, its component-wise arithmetic, the three- and four-component dot
 * products, the cross product, and both normalisations, including zero-length input.
 */
#include "engine/math/vec4.h"
#include "support/mathexpect.h"

#include <gtest/gtest.h>

namespace {

TEST(Vec4Test, DefaultsAndArithmetic)
{
    EXPECT_EQ(Vec4(), Vec4(0, 0, 0, 0));
    EXPECT_EQ(Vec4(1, 2, 3).w, 0.0f);
    const Vec4 a(1, 2, 3, 4), b(5, -6, 7, 0.5f);
    EXPECT_EQ(a + b, Vec4(6, -4, 10, 4.5f));
    EXPECT_EQ(a - b, Vec4(-4, 8, -4, 3.5f));
    EXPECT_EQ(a * 2.0f, Vec4(2, 4, 6, 8));
    EXPECT_EQ(-a, Vec4(-1, -2, -3, -4));
    // dot3 leaves out the w product (4 * 0.5 = 2), which dot4 adds, giving 14 against 16.
    EXPECT_FLOAT_EQ(Vec4::dot3(a, b), 5 - 12 + 21);
    EXPECT_FLOAT_EQ(Vec4::dot4(a, b), 5 - 12 + 21 + 2);
    // Right-handed, w ignored and 0 in the result.
    EXPECT_EQ(Vec4::cross(Vec4(1, 0, 0, 7), Vec4(0, 1, 0, 7)), Vec4(0, 0, 1, 0));
}

TEST(Vec4Test, Normalisation)
{
    struct Case {
        Vec4 in, three, four;
    } cases[] = {
        { Vec4(3, 0, 4, 0), Vec4(0.6f, 0, 0.8f, 0), Vec4(0.6f, 0, 0.8f, 0) },
        { Vec4(0, 3, 0, 4), Vec4(0, 1, 0, 0), Vec4(0, 0.6f, 0, 0.8f) },
        // Zero length stays zero instead of becoming NaN.
        { Vec4(), Vec4(), Vec4() },
        { Vec4(0, 0, 0, 5), Vec4(), Vec4(0, 0, 0, 1) },
    };
    // normalise3 divides by the xyz length only and returns w as 0, so (0,3,0,4) gives (0,1,0,0),
    // while normalise4 divides by the full length 5.
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(Vec4::normalise3(c.in), c.three));
        EXPECT_TRUE(vecNear(Vec4::normalise4(c.in), c.four));
    }
}

} // namespace
