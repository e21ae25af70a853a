// The developer state's arithmetic without a window: free flight per key
// with the Shift factor, the axis-angle turn and looking around, the pick
// from a window pixel onto the board, and the level step that waits for a
// player base.
#include "game/state/debug.h"

#include "game/turret.h"
#include "support/mathexpect.h"
#include "support/worldfixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using Engine::Math::Orientation;
using Game::FieldPos;
using Game::State::Debug;

namespace {

constexpr float kStep = 0.016f;
constexpr float kHalfRoot3 = 0.8660254f;

Camera startedCamera()
{
    Camera camera;
    Debug::startCamera(camera, 1024, 768);
    return camera;
}

using Keys = std::array<uint8_t, SDL_NUM_SCANCODES>;

Keys holding(std::initializer_list<int> scancodes)
{
    Keys keys {};
    for (int scancode : scancodes)
        keys[scancode] = 1;
    return keys;
}

// The window pixel (counted from the top left) a world point is seen at.
void pixelOf(Camera& camera, const Vec4& point, int* x, int* y)
{
    const Vec4 p = camera.project(point);
    *x = static_cast<int>(std::lround(p.x));
    *y = static_cast<int>(std::lround(camera.height - p.y));
}

} // namespace

TEST(DebugTest, EachKeyFliesAlongItsAxisAndShiftMakesItNineTimesAsFast)
{
    struct Case {
        int scancode;
        Vec4 Orientation::*axis;
        float sign;
    };
    const Case cases[] = {
        { SDL_SCANCODE_W, &Orientation::forward, 1.0f },
        { SDL_SCANCODE_S, &Orientation::forward, -1.0f },
        { SDL_SCANCODE_D, &Orientation::direction, 1.0f },
        { SDL_SCANCODE_A, &Orientation::direction, -1.0f },
        { SDL_SCANCODE_SPACE, &Orientation::up, 1.0f },
        { SDL_SCANCODE_LCTRL, &Orientation::up, -1.0f },
    };
    for (const Case& c : cases) {
        for (bool shift : { false, true }) {
            Camera camera = startedCamera();
            const Vec4 start = camera.orientation.position;
            const Keys keys = shift ? holding({ c.scancode, SDL_SCANCODE_LSHIFT }) : holding({ c.scancode });
            EXPECT_TRUE(Debug::fly(camera, keys.data(), SDL_NUM_SCANCODES, kStep));
            // 32 units per second, 288 with Shift.
            const float speed = shift ? 288.0f : 32.0f;
            const Vec4 expected = start + camera.orientation.*c.axis * (c.sign * speed * kStep);
            EXPECT_TRUE(vecNear(camera.orientation.position, expected)) << c.scancode << " shift " << shift;
            EXPECT_TRUE(camera.viewDirty) << c.scancode;
        }
    }
}

TEST(DebugTest, KeysTogetherAddUpAndNoMovingKeyLeavesTheCameraAlone)
{
    Camera camera = startedCamera();
    const Orientation o = camera.orientation;
    Keys keys = holding({ SDL_SCANCODE_W, SDL_SCANCODE_D, SDL_SCANCODE_SPACE });
    ASSERT_TRUE(Debug::fly(camera, keys.data(), SDL_NUM_SCANCODES, 1.0f));
    EXPECT_TRUE(vecNear(camera.orientation.position, o.position + (o.forward + o.direction + o.up) * 32.0f));

    // Shift alone, other keys and nothing held move nothing.
    const std::vector<Keys> still = {
        Keys {},
        holding({ SDL_SCANCODE_LSHIFT }),
        holding({ SDL_SCANCODE_Q, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RCTRL }),
    };
    for (const Keys& held : still) {
        camera = startedCamera();
        EXPECT_FALSE(Debug::fly(camera, held.data(), SDL_NUM_SCANCODES, 1.0f));
        EXPECT_EQ(o.position, camera.orientation.position);
        EXPECT_FALSE(camera.viewDirty);
    }
    // Opposite keys cancel.
    camera = startedCamera();
    keys = holding({ SDL_SCANCODE_W, SDL_SCANCODE_S });
    EXPECT_TRUE(Debug::fly(camera, keys.data(), SDL_NUM_SCANCODES, 1.0f));
    EXPECT_TRUE(vecNear(camera.orientation.position, o.position));

    // A keyboard array too short for a scancode does not hold that key.
    camera = startedCamera();
    keys = holding({ SDL_SCANCODE_LCTRL });
    EXPECT_FALSE(Debug::fly(camera, keys.data(), SDL_SCANCODE_LCTRL, 1.0f));
    EXPECT_EQ(o.position, camera.orientation.position);
}

TEST(DebugTest, TurnTakesTheVectorAsARowOfTheAxisAngleMatrix)
{
    struct Case {
        Vec4 v;
        Vec4 axis;
        float degrees;
        Vec4 expected;
    };
    const Case cases[] = {
        // About +z: x' = x cos + y sin, y' = -x sin + y cos, z' = z.
        { Vec4(1, 0, 0), Vec4(0, 0, 1), 90, Vec4(0, -1, 0) },
        { Vec4(0, 1, 0), Vec4(0, 0, 1), 90, Vec4(1, 0, 0) },
        { Vec4(1, 0, 0), Vec4(0, 0, 1), 30, Vec4(kHalfRoot3, -0.5f, 0) },
        { Vec4(2, 3, 5), Vec4(0, 0, 1), 180, Vec4(-2, -3, 5) },
        // About +x, +y: the same turn seen along the other axes.
        { Vec4(0, 1, 0), Vec4(1, 0, 0), 90, Vec4(0, 0, -1) },
        { Vec4(0, 0, 1), Vec4(0, 1, 0), 90, Vec4(-1, 0, 0) },
        // A vector along the axis stays; the fourth component always does.
        { Vec4(0, 0, 3), Vec4(0, 0, 1), 70, Vec4(0, 0, 3) },
        { Vec4(1, 0, 0, 0.5f), Vec4(0, 0, 1), 90, Vec4(0, -1, 0, 0.5f) },
        { Vec4(1, 2, 3, 4), Vec4(0.6f, 0.8f, 0), 0, Vec4(1, 2, 3, 4) },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(vecNear(Debug::turn(c.v, c.axis, c.degrees), c.expected))
            << c.v.x << " " << c.v.y << " " << c.v.z << " by " << c.degrees;
}

TEST(DebugTest, SidewaysMotionTurnsTheViewAboutTheWorldsVertical)
{
    Camera camera = startedCamera();
    const Orientation o = camera.orientation;
    camera.viewDirty = false;
    // 450 pixels at 0.2 degrees each: a quarter turn.
    Debug::lookAround(camera, 450, 0);
    const Vec4 z(0, 0, 1);
    EXPECT_TRUE(vecNear(camera.orientation.direction, Debug::turn(o.direction, z, 90)));
    EXPECT_TRUE(vecNear(camera.orientation.up, Debug::turn(o.up, z, 90)));
    EXPECT_TRUE(vecNear(camera.orientation.forward, Debug::turn(o.forward, z, 90)));
    EXPECT_TRUE(vecNear(
        camera.orientation.forward, Vec4::cross(camera.orientation.up, camera.orientation.direction)));
    // The height of the eye's line of sight stays: the turn is about z.
    EXPECT_NEAR(o.forward.z, camera.orientation.forward.z, kTolerance);
    EXPECT_EQ(o.position, camera.orientation.position);
    EXPECT_TRUE(camera.viewDirty);
}

TEST(DebugTest, UpAndDownMotionTiltsUpTowardsTheLineOfSightAboutTheDirection)
{
    Camera camera = startedCamera();
    const Orientation o = camera.orientation;
    camera.viewDirty = false;
    // 150 pixels: 30 degrees about the (unchanged) direction.
    Debug::lookAround(camera, 0, 150);
    EXPECT_TRUE(vecNear(camera.orientation.direction, o.direction));
    EXPECT_TRUE(vecNear(camera.orientation.up, o.up * kHalfRoot3 + o.forward * 0.5f));
    EXPECT_TRUE(vecNear(camera.orientation.forward, o.forward * kHalfRoot3 - o.up * 0.5f));
    EXPECT_NEAR(0.0f, Vec4::dot3(camera.orientation.up, camera.orientation.forward), kTolerance);
    EXPECT_TRUE(camera.viewDirty);

    // The tilt is about the direction as the sideways turn left it.
    camera = startedCamera();
    Debug::lookAround(camera, 450, 150);
    const Vec4 turnedDirection = Debug::turn(o.direction, Vec4(0, 0, 1), 90);
    const Vec4 turnedUp = Debug::turn(o.up, Vec4(0, 0, 1), 90);
    EXPECT_TRUE(vecNear(camera.orientation.direction, turnedDirection));
    EXPECT_TRUE(vecNear(camera.orientation.up, Debug::turn(turnedUp, turnedDirection, 30)));
}

namespace {

class DebugPickTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The developer level: 8 x 6 fields of 64, no player base.
        ASSERT_TRUE(makeBoard(8, 6, false));
    }
};

} // namespace

TEST_F(DebugPickTest, AClickOnAFieldFindsItAndOneOffTheBoardFindsNothing)
{
    Camera perspective;
    perspective.setPerspective(1024, 768, 1, 1000, 60);
    perspective.lookAt(Vec4(0, 0, 0), Vec4(0, 0, 500), Vec4(0, 1, 0));
    perspective.updateView();
    struct Case {
        Vec4 at; // the world point clicked on
        bool hit;
        FieldPos field;
    };
    const Case cases[] = {
        { Vec4(160, 224, 0), true, FieldPos(2, 3) },
        { Vec4(20, 20, 0), true, FieldPos(0, 0) },
        { Vec4(500, 370, 0), true, FieldPos(7, 5) },
        { Vec4(-30, 100, 0), false, FieldPos() },
        { Vec4(100, -30, 0), false, FieldPos() },
        { Vec4(540, 100, 0), false, FieldPos() },
        { Vec4(100, 400, 0), false, FieldPos() },
    };
    for (Camera camera : { startedCamera(), perspective }) {
        for (const Case& c : cases) {
            int x = 0;
            int y = 0;
            pixelOf(camera, c.at, &x, &y);
            FieldPos found(-1, -1);
            const Game::Field* field = Debug::pick(camera, level, x, y, found);
            if (!c.hit) {
                EXPECT_EQ(nullptr, field) << c.at.x << ", " << c.at.y;
                EXPECT_EQ(FieldPos(-1, -1), found);
                continue;
            }
            EXPECT_EQ(level.getField(c.field), field) << c.at.x << ", " << c.at.y;
            EXPECT_EQ(c.field, found) << c.at.x << ", " << c.at.y;
        }
    }
}

TEST_F(DebugPickTest, TheLevelStepsOnlyWithAPlayerBaseOnItsFirstField)
{
    // Without a base nothing runs: not even the timer of the next burrow.
    EXPECT_FALSE(Debug::stepLevel(level, kStep));
    EXPECT_EQ(0.0f, level.spawnerTimer);

    ASSERT_TRUE(level.buildTurret(FieldPos(0, 0), Game::Turret::PLAYER_BASE));
    EXPECT_TRUE(Debug::stepLevel(level, kStep));
    EXPECT_FLOAT_EQ(kStep, level.spawnerTimer);

    // An empty level (after a failed create) has no first field at all.
    level.clear();
    EXPECT_FALSE(Debug::stepLevel(level, kStep));
}
