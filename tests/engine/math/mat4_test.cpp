#include "engine/math/mat4.h"
#include "support/mathexpect.h"

#include <gtest/gtest.h>

namespace {

TEST(Mat4Test, LayoutProductsAndTranspose)
{
    const Mat4 a = rows({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    EXPECT_EQ(a.at(1, 2), 7.0f); // row 1, column 2 at index 6
    EXPECT_EQ(a.transposed().at(2, 1), 7.0f);
    EXPECT_EQ(a.transposed().transposed(), a);
    EXPECT_EQ(Mat4::identity() * a, a);
    EXPECT_EQ(a * Mat4::identity(), a);
    EXPECT_EQ(a * Vec4(1, 0, 0, 0), Vec4(1, 5, 9, 13));
    // w 0 leaves the fourth column out, w 1 adds it.
    EXPECT_EQ(a * Vec4(0, 0, 0, 0), Vec4());
    EXPECT_EQ(a * Vec4(0, 0, 0, 1), Vec4(4, 8, 12, 16));
    const Mat4 b = rows({ 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }); // swaps x and y
    EXPECT_EQ((a * b) * Vec4(1, 2, 3, 1), a * (b * Vec4(1, 2, 3, 1)));
    EXPECT_EQ(Mat4(), rows({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

} // namespace
