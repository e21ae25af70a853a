// Sprite instances over sprites built by hand (frames without pictures, so
// no GL is needed): timing and the finished flag, switching animations and
// directions, copying and assigning, releasing the sprite, and a per-frame
// path that allocates nothing.
#include "engine/graphics/spriteinstance.h"

#include "engine/graphics/spritemanager.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using Engine::Graphics::Animation;
using Engine::Graphics::AnimationDirection;
using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteFrame;
using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;
namespace Direction = Engine::Graphics::Direction;

namespace {

// Fills direction d of the named animation (added when missing) with n
// frames, numbered by their originX.
AnimationDirection& fill(Sprite& sprite, const std::string& animation, int d, int n, float fps, int loopTo)
{
    // addAnimation is called even when the name already exists. The tests that fill a second
    // direction of "walk" expect the first direction's frames to be kept.
    sprite.addAnimation(animation);
    // Frames are appended, so filling the same direction twice adds to its frames, while fps and
    // loopTo are overwritten by the later call.
    AnimationDirection& record = sprite.animationsByName[animation]->getDirection(d);
    for (int i = 0; i < n; ++i) {
        SpriteFrame frame;
        frame.originX = i;
        record.frames.push_back(frame);
    }
    record.fps = fps;
    record.loopTo = loopTo;
    return record;
}

// "walk": four frames down at 8 fps looping to `loopTo`; "idle": one frame
// to the right at 2 fps.
Sprite* walker(int loopTo = 2, const std::string& file = "hand/walker.xml")
{
    // The sprite is made with new and is not held by anything yet: the first SpriteInstance given
    // it brings its count to 1, and when the last holder lets go it is deleted through
    // SpriteManager.free under the key file:walker, as the log checks further down show.
    Sprite* sprite = new Sprite(file);
    sprite->name = "walker";
    fill(*sprite, "walk", Direction::DOWN, 4, 8.0f, loopTo);
    fill(*sprite, "idle", Direction::RIGHT, 1, 2.0f, 0);
    return sprite;
}

const SpriteFrame* frameOf(const Sprite& sprite, const std::string& animation, int d, int i)
{
    // at() throws on an unknown animation name, but the frame index is not checked, so callers
    // pass only indices within the frames that fill added.
    return &sprite.animationsByName.at(animation)->getDirection(d).frames[i];
}

} // namespace

TEST(SpriteInstance, WithoutASpriteEverythingIsEmpty)
{
    SpriteInstance instance;
    EXPECT_EQ(nullptr, instance.sprite);
    EXPECT_EQ(nullptr, instance.animation);
    EXPECT_EQ(nullptr, instance.direction);
    EXPECT_EQ(nullptr, instance.frame);
    EXPECT_EQ(Direction::DOWN, instance.directionIndex);
    EXPECT_EQ(0.0f, instance.fps);
    EXPECT_EQ(0.0f, instance.time);
    EXPECT_FALSE(instance.finished);
    // The shader handle is tested as a boolean: an instance without a sprite holds no shader.
    EXPECT_FALSE(instance.shader.shader);
    // Nothing to switch or advance.
    instance.update(1.0f);
    instance.setAnimation("walk");
    instance.setAnimation(3);
    instance.setDirection(2);
    instance.setFrame(1);
    EXPECT_EQ(nullptr, instance.frame);
    EXPECT_EQ(Direction::DOWN, instance.directionIndex);
}

TEST(SpriteInstance, StartsOnTheDefaultAnimationNearestDown)
{
    Sprite* sprite = new Sprite("hand.xml");
    fill(*sprite, "a", Direction::RIGHT_DOWN, 2, 5.0f, 1);
    // Only direction 7 has frames, so the direction nearest to DOWN (6) is RIGHT_DOWN (7), one
    // step away. The instance also copies that direction's fps of 5.
    SpriteInstance instance(sprite);
    EXPECT_EQ(1, sprite->getRefCount());
    EXPECT_EQ(sprite->defaultAnimation, instance.animation);
    EXPECT_EQ(Direction::RIGHT_DOWN, instance.directionIndex);
    EXPECT_EQ(&sprite->defaultAnimation->directions[7], instance.direction);
    EXPECT_EQ(frameOf(*sprite, "a", 7, 0), instance.frame);
    EXPECT_EQ(5.0f, instance.fps);
}

TEST(SpriteInstance, RunsWrapsToItsLoopFrameAndSetsFinished)
{
    SpriteInstance instance(walker(2));
    const Sprite& sprite = *instance.sprite;
    // At 8 fps each frame lasts 0.125 s, so 0.3 s lands in frame floor(0.3 * 8) = 2, still inside
    // the 0.5 s run of four frames.
    instance.update(0.3f);
    EXPECT_EQ(frameOf(sprite, "walk", 6, 2), instance.frame);
    EXPECT_FALSE(instance.finished);

    SpriteInstance fresh(instance.sprite);
    // 0.55 s is past the 0.5 s run. The looping part runs from frame 2 (0.25 s) to the end and is
    // 0.25 s long, so the time drops by 0.25 to 0.3, finished is set and frame 2 shows again.
    fresh.update(0.55f);
    EXPECT_TRUE(fresh.finished);
    EXPECT_NEAR(0.3f, fresh.time, 1e-6);
    EXPECT_EQ(frameOf(sprite, "walk", 6, 2), fresh.frame);
    // 0.3 + 0.25 = 0.55 wraps the same way back to 0.3. Once set, finished stays set.
    fresh.update(0.25f);
    EXPECT_NEAR(0.3f, fresh.time, 1e-6);
    EXPECT_EQ(frameOf(sprite, "walk", 6, 2), fresh.frame);
    EXPECT_TRUE(fresh.finished);
}

TEST(SpriteInstance, LoopingToTheLastFrameStaysThere)
{
    SpriteInstance instance(walker(3));
    // Looping to frame 3 makes the looping part one frame long: 0.5 s wraps by 0.125 to 0.375,
    // which is frame 3, and every later wrap stays inside it.
    instance.update(0.5f);
    EXPECT_TRUE(instance.finished);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 3), instance.frame);
    for (int i = 0; i < 100; ++i)
        instance.update(0.016f);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 3), instance.frame);
}

TEST(SpriteInstance, ALongStepIsTakenOffOneCycleAtATime)
{
    SpriteInstance instance(walker(0));
    // With loopTo 0 the looping part is the whole 0.5 s, yet 2.0 s is lowered by one cycle only,
    // to 1.5. While the time is still past the end, the last frame is shown.
    instance.update(2.0f);
    EXPECT_TRUE(instance.finished);
    EXPECT_NEAR(1.5f, instance.time, 1e-6);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 3), instance.frame);
    // Each further 0.016 s step takes off one more cycle: 1.516 becomes 1.016, then 1.032 becomes
    // 0.532, and only then 0.548 becomes 0.048, inside the run, where frame floor(0.048 * 8) = 0
    // shows.
    instance.update(0.016f);
    EXPECT_NEAR(1.016f, instance.time, 1e-5);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 3), instance.frame);
    instance.update(0.016f);
    EXPECT_NEAR(0.532f, instance.time, 1e-5);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 3), instance.frame);
    instance.update(0.016f);
    EXPECT_NEAR(0.048f, instance.time, 1e-5);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 0), instance.frame);
}

TEST(SpriteInstance, ZeroRateShowsTheFirstFrameForever)
{
    Sprite* sprite = new Sprite("hand.xml");
    fill(*sprite, "still", Direction::DOWN, 3, 0.0f, 2);
    // With fps 0 the instance stays on frame 0 and never finishes, even after 1000 s in all.
    SpriteInstance instance(sprite);
    for (int i = 0; i < 10; ++i)
        instance.update(100.0f);
    EXPECT_FALSE(instance.finished);
    EXPECT_EQ(frameOf(*sprite, "still", 6, 0), instance.frame);
}

TEST(SpriteInstance, NoTimeOrRateLeavesTheFrames)
{
    struct Case {
        float fps;
        float dt;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases are negative, infinite and NaN steps; a rate whose product with the step
    // overflows; a negative or NaN rate; and a denormal rate with a huge step. In each case frame
    // must still point inside the direction's frames.
    const Case cases[] = { { 8.0f, -5.0f }, { 8.0f, inf }, { 8.0f, nan }, { 1e38f, 1e30f }, { -8.0f, 1.0f },
        { nan, 1.0f }, { 1e-40f, 1e38f } };
    for (const Case& c : cases) {
        Sprite* sprite = new Sprite("hand.xml");
        AnimationDirection& record = fill(*sprite, "a", Direction::DOWN, 3, c.fps, 1);
        SpriteInstance instance(sprite);
        instance.update(c.dt);
        // A second update covers any wrap or clamp that the first one left half done.
        instance.update(c.dt);
        ASSERT_NE(nullptr, instance.frame);
        // Comparing pointers against the first and last element proves the frame belongs to this
        // direction's vector.
        EXPECT_GE(instance.frame, &record.frames.front()) << c.fps << " " << c.dt;
        EXPECT_LE(instance.frame, &record.frames.back()) << c.fps << " " << c.dt;
    }
}

TEST(SpriteInstance, SettingTheDirectionRestartsTheTimeButNotTheFrame)
{
    Sprite* sprite = walker(2);
    fill(*sprite, "walk", Direction::UP, 2, 4.0f, 1);
    SpriteInstance instance(sprite);
    instance.update(0.3f);
    // The direction it already has changes nothing.
    instance.setDirection(Direction::DOWN);
    EXPECT_NEAR(0.3f, instance.time, 1e-6);

    // 0.6 s passes the 0.5 s run, so finished is set and the switch below has to clear it.
    instance.update(0.3f);
    ASSERT_TRUE(instance.finished);
    // Switching to UP resets the time and finished and takes UP's fps of 4, but does not pick a
    // frame.
    instance.setDirection(Direction::UP);
    EXPECT_EQ(Direction::UP, instance.directionIndex);
    EXPECT_EQ(&sprite->animations[0]->directions[2], instance.direction);
    EXPECT_EQ(0.0f, instance.time);
    EXPECT_FALSE(instance.finished);
    EXPECT_EQ(4.0f, instance.fps);
    // Until the next update the old direction's frame is still shown.
    EXPECT_EQ(frameOf(*sprite, "walk", 6, 2), instance.frame);
    // 0.3 s at 4 fps is frame floor(1.2) = 1, the second of UP's two frames.
    instance.update(0.3f);
    EXPECT_EQ(frameOf(*sprite, "walk", 2, 1), instance.frame);

    // 14 is direction 6 again, but not the stored value: the time restarts.
    instance.setDirection(Direction::DOWN);
    instance.update(0.2f);
    instance.setDirection(14);
    EXPECT_EQ(14, instance.directionIndex);
    EXPECT_EQ(&sprite->animations[0]->directions[6], instance.direction);
    EXPECT_EQ(0.0f, instance.time);
}

TEST(SpriteInstance, AnEmptyDirectionKeepsTheLastFrame)
{
    SpriteInstance instance(walker(2));
    instance.update(0.3f);
    const SpriteFrame* shown = instance.frame;
    // "walk" has no frames to the LEFT. Later updates and setFrame find nothing to pick and keep
    // the frame last shown facing DOWN.
    instance.setDirection(Direction::LEFT);
    instance.update(0.3f);
    instance.setFrame(3);
    instance.update(0.3f);
    EXPECT_EQ(shown, instance.frame);
}

TEST(SpriteInstance, SettingTheAnimation)
{
    SpriteInstance instance(walker(2));
    Sprite& sprite = *instance.sprite;
    instance.update(0.2f);
    // The current animation's name: the time keeps running.
    instance.setAnimation("walk");
    EXPECT_NEAR(0.2f, instance.time, 1e-6);
    // Index 0 is "walk" as well, so the time also keeps running.
    instance.setAnimation(0);
    EXPECT_NEAR(0.2f, instance.time, 1e-6);

    // Another one: frame 0 of its direction nearest to the current one.
    instance.update(0.4f);
    ASSERT_TRUE(instance.finished);
    // "idle" has only RIGHT. From DOWN (6) the nearest filled direction is RIGHT (0), so
    // directionIndex becomes 0, with idle's fps of 2 and the time restarted.
    instance.setAnimation("idle");
    EXPECT_EQ(sprite.animationsByName["idle"], instance.animation);
    EXPECT_EQ(Direction::RIGHT, instance.directionIndex);
    EXPECT_EQ(frameOf(sprite, "idle", 0, 0), instance.frame);
    EXPECT_EQ(0.0f, instance.time);
    EXPECT_FALSE(instance.finished);
    EXPECT_EQ(2.0f, instance.fps);

    // An unknown name takes the default animation; past the end the last.
    // From "right" the nearest direction of "walk" is found at offset -2:
    // -2, standing for "down".
    instance.setAnimation("missing");
    EXPECT_EQ(sprite.animationsByName["walk"], instance.animation);
    EXPECT_EQ(-2, instance.directionIndex);
    EXPECT_EQ(&sprite.animationsByName["walk"]->directions[6], instance.direction);
    EXPECT_EQ(frameOf(sprite, "walk", 6, 0), instance.frame);
    // Index 99 is past the two animations and gives the last one, "idle". -1 ends on "idle" as
    // well.
    instance.setAnimation(99);
    EXPECT_EQ(sprite.animationsByName["idle"], instance.animation);
    instance.setAnimation(-1);
    EXPECT_EQ(sprite.animationsByName["idle"], instance.animation);
}

TEST(SpriteInstance, SettingTheFrameJumpsToItsStart)
{
    SpriteInstance instance(walker(2));
    // 0.6 s wraps to 0.35 with finished set.
    instance.update(0.6f);
    ASSERT_TRUE(instance.finished);
    // setFrame puts the time at the start of the frame, 1 / 8 = 0.125 s, and clears finished, but
    // leaves the frame pointer for update to move.
    instance.setFrame(1);
    EXPECT_FALSE(instance.finished);
    EXPECT_NEAR(0.125f, instance.time, 1e-6);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 2), instance.frame); // picked at the next update
    instance.update(0.0f);
    EXPECT_EQ(frameOf(*instance.sprite, "walk", 6, 1), instance.frame);
    // An index past the four frames goes to the last one, which starts at 3 / 8 = 0.375 s.
    instance.setFrame(40);
    EXPECT_NEAR(0.375f, instance.time, 1e-6);
}

TEST(SpriteInstance, ACopyStartsAfreshOnTheSameSprite)
{
    SpriteInstance original(walker(2));
    original.setAnimation("idle");
    // On idle's single frame at 2 fps, 0.7 s takes the original past its first cycle. The copy
    // must not carry that over.
    original.update(0.7f);
    // This uniform is set on the original instance only; the copy's uniform map is expected to be
    // empty.
    original.shader.uniforms[3] = Engine::Render::Uniform::integer(5);

    // Copying adds one reference to the same sprite but puts everything else at the start state:
    // default animation, facing DOWN, frame 0, time 0.
    SpriteInstance copy(original);
    EXPECT_EQ(original.sprite, copy.sprite);
    EXPECT_EQ(2, original.sprite->getRefCount());
    EXPECT_EQ(original.sprite->defaultAnimation, copy.animation);
    EXPECT_EQ(Direction::DOWN, copy.directionIndex);
    EXPECT_EQ(frameOf(*copy.sprite, "walk", 6, 0), copy.frame);
    EXPECT_EQ(0.0f, copy.time);
    EXPECT_FALSE(copy.finished);
    EXPECT_TRUE(copy.shader.uniforms.empty());
}

TEST(SpriteInstance, AssigningATemporaryTakesItsSpriteAndKeepsTheTime)
{
    Sprite* first = walker(0, "hand/first.xml");
    Sprite* second = walker(2, "hand/second.xml");
    fill(*second, "walk", Direction::LEFT, 1, 3.0f, 0);
    SpriteInstance instance(first);
    // first loops to 0, so 2.0 s leaves time 1.5 with finished set. The move below keeps both.
    instance.update(2.0f);
    ASSERT_TRUE(instance.finished);

    LogCapture log(31);
    {
        SpriteInstance temporary(second);
        temporary.setDirection(Direction::LEFT);
        // The sprites are swapped, and the temporary now holds first. The instance takes the
        // temporary's animation, direction and fps but keeps its own time and finished, and each
        // sprite still has one reference.
        instance = std::move(temporary);
        EXPECT_EQ(second, instance.sprite);
        EXPECT_EQ(first, temporary.sprite);
        EXPECT_EQ(1, first->getRefCount());
        EXPECT_EQ(1, second->getRefCount());
        // The temporary's state now lies in the sprite it holds.
        EXPECT_EQ(first->defaultAnimation, temporary.animation);
        EXPECT_FALSE(log.has("DBG: SpriteManager.free: Kasowanie sprite \"hand/first.xml:walker\""));
    }
    // The old sprite went with the temporary.
    EXPECT_TRUE(log.has("DBG: SpriteManager.free: Kasowanie sprite \"hand/first.xml:walker\""));

    EXPECT_EQ(second->defaultAnimation, instance.animation);
    EXPECT_EQ(Direction::LEFT, instance.directionIndex);
    EXPECT_EQ(3.0f, instance.fps);
    EXPECT_NEAR(1.5f, instance.time, 1e-6);
    EXPECT_TRUE(instance.finished);
    // The next update goes on from that time: 1.5 + 0.1 past the one-frame
    // cycle of 1/3 s leaves 1.2667, still past it: the frame holds.
    instance.update(0.1f);
    EXPECT_NEAR(1.6f - 1.0f / 3.0f, instance.time, 1e-5);
    EXPECT_EQ(frameOf(*second, "walk", 4, 0), instance.frame);

    // Assigning an empty temporary empties the instance.
    instance = SpriteInstance();
    EXPECT_EQ(nullptr, instance.sprite);
    EXPECT_TRUE(log.has("DBG: SpriteManager.free: Kasowanie sprite \"hand/second.xml:walker\""));
}

TEST(SpriteInstance, SettingTheHeldSpriteAgainKeepsIt)
{
    SpriteInstance instance(walker(2));
    Sprite* sprite = instance.sprite;
    instance.update(0.3f);
    // Setting the sprite already held keeps the count at 1 but still restarts the instance, so the
    // time goes back to 0.
    instance.setSprite(sprite);
    EXPECT_EQ(sprite, instance.sprite);
    EXPECT_EQ(1, sprite->getRefCount());
    EXPECT_EQ(0.0f, instance.time);
}

TEST(SpriteInstance, TheLastInstanceDeletesTheSprite)
{
    LogCapture log(31);
    {
        SpriteInstance a(walker(2));
        SpriteInstance b(a);
        // a lets go while b still holds the sprite, so nothing is freed and nothing is logged.
        a.setSprite(nullptr);
        EXPECT_EQ(1, b.sprite->getRefCount());
        EXPECT_TRUE(log.messages().empty());
    }
    // Leaving the block frees the sprite exactly once, with a single log line.
    EXPECT_EQ(
        std::vector<std::string> { "DBG: SpriteManager.free: Kasowanie sprite \"hand/walker.xml:walker\"" },
        log.messages());
}

TEST(SpriteInstance, AFileThatCannotBeLoadedGivesNoSprite)
{
    LogCapture log(31);
    {
        // The .xml path fails when the file is read, the .png path on its extension. Both leave
        // the instance without a sprite.
        SpriteInstance missing("no/such/sprite.xml");
        SpriteInstance picture("no/such/sprite.png");
        EXPECT_EQ(nullptr, missing.sprite);
        EXPECT_EQ(nullptr, picture.sprite);
        EXPECT_TRUE(log.has("ERR: SpriteManager.get: Nieobslugiwany format sprite \"png\""));
        EXPECT_TRUE(log.has(
            "ERR: SpriteManager.get: Nie udalo sie wczytac sprite \"no/such/sprite.xml\" z pliku XML"));
        // Cleared so that the check below sees only what the destructors log.
        log.clear();
    }
    // Nothing to give back.
    EXPECT_TRUE(log.messages().empty());
    // A failed load leaves no entry under its path.
    EXPECT_EQ(nullptr, SpriteManager::getInstance().find("no/such/sprite.xml"));
}

TEST(SpriteInstance, ThePerFramePathAllocatesNothing)
{
    Sprite* sprite = walker(2);
    fill(*sprite, "walk", Direction::UP, 3, 6.0f, 0);
    SpriteInstance instance(sprite);
    // Built before the counter starts, so that only the calls inside the loop are counted.
    const std::string idle = "idle";
    AllocationCounter counter;
    // Over 200 updates the loop switches direction at i = 10, 60, 110 and 160, and the animation
    // by index at 30, 90 and 150. It also sets the animation by name at 150 and the frame at 170.
    // None of these may allocate.
    for (int i = 0; i < 200; ++i) {
        instance.update(0.016f);
        if (i % 50 == 10)
            instance.setDirection(i % 100 == 10 ? Direction::UP : Direction::DOWN);
        if (i % 60 == 30)
            instance.setAnimation(i % 120 == 30 ? 1 : 0);
        if (i == 150)
            instance.setAnimation(idle);
        if (i == 170)
            instance.setFrame(0);
    }
    EXPECT_EQ(0, counter.stop());
}
