// The way a projectile's sprite faces: its flight direction seen through
// the view matrix, as one of the eight sprite directions.
#include "game/projectile.h"

#include "engine/graphics/sprite.h"

#include <gtest/gtest.h>

namespace Direction = Engine::Graphics::Direction;
using Game::Projectile;

namespace {

// A view whose screen right and screen up are these world directions.
Mat4 viewOf(const Vec4& right, const Vec4& up)
{
    Mat4 view = Mat4::identity();
    const Vec4 rows[2] = { right, up };
    for (int row = 0; row < 2; ++row) {
        view.at(row, 0) = rows[row].x;
        view.at(row, 1) = rows[row].y;
        view.at(row, 2) = rows[row].z;
    }
    return view;
}

} // namespace

TEST(ProjectileFacing, TheScreenAngleFromUpPicksOneOfEightDirections)
{
    struct Row {
        Vec4 flight;
        int facing;
    };
    const Row rows[] = {
        { Vec4(0.0f, 1.0f, 0.0f), Direction::UP },
        { Vec4(-1.0f, 1.0f, 0.0f), Direction::LEFT_UP },
        { Vec4(-1.0f, 0.0f, 0.0f), Direction::LEFT },
        { Vec4(-1.0f, -1.0f, 0.0f), Direction::LEFT_DOWN },
        { Vec4(0.0f, -1.0f, 0.0f), Direction::DOWN },
        { Vec4(1.0f, -1.0f, 0.0f), Direction::RIGHT_DOWN },
        { Vec4(1.0f, 0.0f, 0.0f), Direction::RIGHT },
        { Vec4(1.0f, 1.0f, 0.0f), Direction::RIGHT_UP },
        // Just either side of up, and a long vector.
        { Vec4(0.2f, 1.0f, 0.0f), Direction::UP },
        { Vec4(-0.2f, 1.0f, 0.0f), Direction::UP },
        { Vec4(300.0f, 10.0f, 0.0f), Direction::RIGHT },
        // Straight into the screen: no x, no y, an angle of 90.
        { Vec4(0.0f, 0.0f, 1.0f), Direction::LEFT },
        // No length: the sprite keeps its direction.
        { Vec4(), -1 },
    };
    const Mat4 identity = Mat4::identity();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.flight.x << " " << row.flight.y << " " << row.flight.z);
        EXPECT_EQ(row.facing, Projectile::facingOnScreen(identity, row.flight));
    }
}

TEST(ProjectileFacing, TheViewTurnsTheWorldDirection)
{
    // Looking down with the world's y to the screen's right and the world's
    // -x to the screen's up.
    const Mat4 view = viewOf(Vec4(0.0f, 1.0f, 0.0f), Vec4(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Direction::RIGHT, Projectile::facingOnScreen(view, Vec4(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Direction::UP, Projectile::facingOnScreen(view, Vec4(-1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Direction::DOWN, Projectile::facingOnScreen(view, Vec4(1.0f, 0.0f, 0.0f)));
    // A zoom scales the view, not the angle.
    Mat4 zoomed = view;
    for (int i = 0; i < 12; ++i)
        zoomed.m[i] *= 3.0f;
    EXPECT_EQ(Direction::LEFT_DOWN, Projectile::facingOnScreen(zoomed, Vec4(1.0f, -1.0f, 0.0f)));
}
