// Sprites without GL: direction names and angles, the nearest direction
// with frames, and the animation look-ups. Frames here carry no pictures.
#include "engine/graphics/sprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>

using Engine::Graphics::Animation;
using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteFrame;
namespace Direction = Engine::Graphics::Direction;

// Direction numbers 0 to 7 run from right through up, left and down back to right-down; parsing
// matches only the exact lower-case name.
TEST(SpriteDirection, NamesAreExactAndLowerCase)
{
    const char* names[] = { "right", "right-up", "up", "left-up", "left", "left-down", "down", "right-down" };
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(names[d], Sprite::directionName(d));
        EXPECT_EQ(d, Sprite::parseDirection(names[d]));
    }
    // 8, 9 and -1 all give the same "(none)".
    EXPECT_EQ("(none)", Sprite::directionName(8));
    EXPECT_EQ("(none)", Sprite::directionName(9));
    EXPECT_EQ("(none)", Sprite::directionName(-1));
    EXPECT_EQ(Direction::UNKNOWN, Sprite::parseDirection("Down"));
    EXPECT_EQ(Direction::UNKNOWN, Sprite::parseDirection(""));
    EXPECT_EQ(Direction::UNKNOWN, Sprite::parseDirection("down "));
    // UNKNOWN is 9.
    EXPECT_EQ(9, Direction::UNKNOWN);
}

TEST(SpriteDirection, FromAngle)
{
    struct Case {
        int base;
        float degrees;
        int expected;
    };
    const Case cases[] = {
        { 2, 0.0f, 2 },
        { 2, 22.4f, 2 },
        { 2, 22.5f, 3 },
        { 2, 90.0f, 4 },
        { 2, 180.0f, 6 },
        { 2, 270.0f, 0 },
        { 2, 337.5f, 2 },
        { 2, 360.0f, 2 },
        { 0, -30.0f, 0 }, // truncation toward zero: (-1, 0) gives 0
        { 0, -67.5f, 7 },
        { 0, 22.4f, 0 },
        { 0, 22.5f, 1 },
        { 0, 67.4f, 1 },
        { 0, 67.5f, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Sprite::directionFromAngle(c.base, c.degrees)) << c.base << " " << c.degrees;
}

// Infinities, NaN and values far beyond any float-to-int range, from several bases.
TEST(SpriteDirection, AnglesBeyondAnyDirectionStayDefined)
{
    // Nothing here may convert an out-of-range double to int, and what comes
    // back is one of the eight directions.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        int base;
        float degrees;
    };
    const Case cases[] = {
        { 0, 1e30f },
        { 0, -1e30f },
        { 0, nan },
        { 0, infinity },
        { 0, -infinity },
        { 2, 1e30f },
        { 2, nan },
        { 7, -infinity },
    };
    for (const Case& c : cases) {
        const int d = Sprite::directionFromAngle(c.base, c.degrees);
        EXPECT_GE(d, 0) << c.base << " " << c.degrees;
        EXPECT_LE(d, 7) << c.base << " " << c.degrees;
    }
}

class AnimationTest : public ::testing::Test {
protected:
    // Indexes directions directly, so d must be 0 to 7; adds one default frame with no picture.
    void addFrameTo(int d) { animation.directions[d].frames.emplace_back(); }
    Animation animation;
};

TEST_F(AnimationTest, StartsWithEightEmptyRecords)
{
    // Iterating directions covers all eight records.
    for (const auto& record : animation.directions) {
        EXPECT_TRUE(record.frames.empty());
        EXPECT_EQ(0.0f, record.fps);
        EXPECT_EQ(0, record.loopTo);
    }
}

// Indices wrap to 0..7 even when negative: 14 gives 6, -1 gives 7, and INT_MIN + 1 = -268435456 *
// 8 + 1 gives 1.
TEST_F(AnimationTest, DirectionRecordsWrapModuloEight)
{
    EXPECT_EQ(&animation.directions[7], &animation.getDirection(-1));
    EXPECT_EQ(&animation.directions[1], &animation.getDirection(9));
    EXPECT_EQ(&animation.directions[6], &animation.getDirection(14));
    EXPECT_EQ(&animation.directions[0], &animation.getDirection(-8));
    EXPECT_EQ(&animation.directions[1], &animation.getDirection(INT_MIN + 1));
}

// The search tries d, then d+1, d-1, d+2, d-2 and so on, and returns the offset value itself,
// which getDirection then wraps. From -2 (record 6, empty), +1 gives -1, which is record 7.
TEST_F(AnimationTest, NearestDirectionSearchesOutwardsAndMayComeOutNegative)
{
    addFrameTo(7);
    EXPECT_EQ(-1, animation.nearestDirection(0)); // +1 finds nothing, -1 finds 7
    EXPECT_EQ(&animation.directions[7], &animation.getDirection(-1));
    EXPECT_EQ(7, animation.nearestDirection(7));
    EXPECT_EQ(7, animation.nearestDirection(6));
    EXPECT_EQ(7, animation.nearestDirection(3)); // +4 reaches 7 before -4 is tried
    EXPECT_EQ(-1, animation.nearestDirection(-2));
}

// From 0, +1 hits 1; from 6, +1 (7) is empty and -1 hits 5; from 4, +1 hits 5; from 2, +1 (3) is
// empty and -1 hits 1.
TEST_F(AnimationTest, NearestDirectionPrefersPlusOverMinusAndKeepsDirectionsWithFrames)
{
    addFrameTo(1);
    addFrameTo(5);
    EXPECT_EQ(1, animation.nearestDirection(0));
    EXPECT_EQ(5, animation.nearestDirection(6));
    EXPECT_EQ(5, animation.nearestDirection(4));
    EXPECT_EQ(1, animation.nearestDirection(2));
    // A value outside 0..7 whose record has frames comes back unchanged.
    EXPECT_EQ(9, animation.nearestDirection(9));
}

// With no frames anywhere, the asked value comes back unchanged, even at the extremes of int.
TEST_F(AnimationTest, NearestDirectionOfAnEmptyAnimationIsTheOneAsked)
{
    EXPECT_EQ(6, animation.nearestDirection(6));
    EXPECT_EQ(INT_MAX, animation.nearestDirection(INT_MAX));
    EXPECT_EQ(INT_MIN, animation.nearestDirection(INT_MIN));
}

// The constructor sets only the file. Before any animation exists, lookups by index or name give
// null.
TEST(SpriteAnimations, AddingAndLookingUp)
{
    Sprite sprite("sprite/hand.xml");
    EXPECT_EQ("sprite/hand.xml", sprite.file);
    EXPECT_EQ("", sprite.name);
    EXPECT_EQ(nullptr, sprite.getAnimation(0u));
    EXPECT_EQ(nullptr, sprite.getAnimation("a"));

    sprite.addAnimation("a");
    sprite.addAnimation("b");
    // A repeated name adds nothing, and the first animation added becomes the default.
    sprite.addAnimation("a");
    ASSERT_EQ(2u, sprite.animations.size());
    EXPECT_EQ(2u, sprite.animationsByName.size());
    Animation* a = sprite.animations[0];
    Animation* b = sprite.animations[1];
    EXPECT_EQ(a, sprite.defaultAnimation);
    EXPECT_EQ("a", sprite.getAnimationName(0));
    EXPECT_EQ("b", sprite.getAnimationName(1));
    EXPECT_EQ("", sprite.getAnimationName(2));

    sprite.addAnimation("c");
    Animation* c = sprite.animations[2];
    // With three animations, an index past the end gives the last one.
    EXPECT_EQ(c, sprite.getAnimation(99u));
    EXPECT_EQ(b, sprite.getAnimation(1u));
    EXPECT_EQ(b, sprite.getAnimation("b"));
    EXPECT_EQ(b, sprite.findAnimation("b"));
    // An unknown name falls back to the default animation, with both getAnimation and
    // findAnimation.
    EXPECT_EQ(a, sprite.getAnimation("missing"));
    EXPECT_EQ(a, sprite.findAnimation("missing"));

    sprite.setDefaultAnimation("c");
    EXPECT_EQ(c, sprite.defaultAnimation);
    EXPECT_EQ(c, sprite.getAnimation("missing"));
    // An unknown name leaves the default as it was.
    sprite.setDefaultAnimation("nothing");
    EXPECT_EQ(c, sprite.defaultAnimation);
}

TEST(SpriteAnimations, AddFrameByNameAddsTheAnimationAndNumbersTheQuads)
{
    Sprite sprite("hand.xml");
    SpriteFrame frame;
    frame.originX = -3;
    frame.originY = 4;
    // Adding a frame by name creates the animation, which becomes the default. Direction 14 wraps
    // to 6, so both frames land in record 6.
    EXPECT_TRUE(sprite.addFrame("walk", 14, frame));
    EXPECT_TRUE(sprite.addFrame("walk", 6, frame));
    ASSERT_EQ(1u, sprite.animations.size());
    EXPECT_EQ(sprite.animations[0], sprite.defaultAnimation);
    const auto& frames = sprite.animations[0]->directions[6].frames;
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(0, frames[0].vertexIndex);
    // Each frame takes four vertices in the sprite's buffer, so the second frame starts at index
    // 4.
    EXPECT_EQ(4, frames[1].vertexIndex);
    EXPECT_EQ(-3, frames[1].originX);
    // A frame without a picture still takes its four vertices.
    EXPECT_EQ(8u, sprite.vertexBuffer.getCount());
}

TEST(SpriteAnimations, ClearKeepsFileAndName)
{
    Sprite sprite("hand.xml");
    sprite.name = "hand";
    sprite.addAnimation("a");
    sprite.addFrame("a", 0, SpriteFrame());
    // Clear empties the animations, the name table, the default and the pending vertices, but
    // keeps file and name.
    sprite.clear();
    EXPECT_TRUE(sprite.animations.empty());
    EXPECT_TRUE(sprite.animationsByName.empty());
    EXPECT_EQ(nullptr, sprite.defaultAnimation);
    EXPECT_EQ(0u, sprite.vertexBuffer.getPending().size());
    EXPECT_EQ("hand.xml", sprite.file);
    EXPECT_EQ("hand", sprite.name);
    sprite.addAnimation("b");
    // After clear, the next animation added becomes the default again.
    EXPECT_EQ(sprite.animations[0], sprite.defaultAnimation);
}
