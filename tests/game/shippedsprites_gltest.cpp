// Every sprite the game loads, and its font, come from data/ through the real
// loader without a warning, with the animations, directions and frames the
// game's code asks for.
#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/spritemanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Graphics::Animation;
namespace Direction = Engine::Graphics::Direction;
using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;

namespace {

// Directions an entry may demand: DOWN alone for sprites drawn one way, LEFT and RIGHT for the
// walking units, all eight for the projectile.
const std::vector<int> DOWN = { Direction::DOWN };
const std::vector<int> SIDES = { Direction::LEFT, Direction::RIGHT };
const std::vector<int> ALL = { Direction::RIGHT, Direction::RIGHT_UP, Direction::UP, Direction::LEFT_UP,
    Direction::LEFT, Direction::LEFT_DOWN, Direction::DOWN, Direction::RIGHT_DOWN };

struct Expected {
    // Path passed to SpriteManager::get.
    const char* file;
    // The animations in file order where the game picks them by index or by
    // name; empty: any single animation.
    std::vector<std::string> animations;
    // Directions every animation must draw in.
    std::vector<int> directions;
};

// The base lists six animations, 0 to 5, and the farm seven; adding, removing or reordering
// animations in those files fails the size and name checks.
const Expected SPRITES[] = {
    { "sprite/base.xml", { "0", "1", "2", "3", "4", "5" }, DOWN },
    { "sprite/upgrade.xml", {}, DOWN },
    { "sprite/turret_single.xml", { "idle", "shooting" }, DOWN },
    { "sprite/turret_aoe.xml", {}, DOWN },
    { "sprite/projectile.xml", {}, ALL },
    { "sprite/turret_mine.xml", { "armed", "cooldown", "shooting" }, DOWN },
    { "sprite/turret_farm.xml", { "0", "1", "2", "3", "4", "5", "6" }, DOWN },
    { "sprite/turret_spawner.xml", { "idle", "spreading" }, DOWN },
    { "sprite/turret_spawner_overcharge.xml", {}, DOWN },
    { "sprite/collectible.xml", {}, DOWN },
    { "sprite/unit_player_acolyte.xml", { "walking", "pausing" }, SIDES },
    { "sprite/unit_enemy_armored.xml", { "standing", "walking" }, SIDES },
    { "sprite/unit_enemy_infantry.xml", { "standing", "walking" }, SIDES },
    { "sprite/particle_red.xml", {}, DOWN },
    { "sprite/particle_green.xml", {}, DOWN },
    { "sprite/particle_yellow.xml", {}, DOWN },
    { "sprite/particle_spawn.xml", {}, DOWN },
    { "sprite/gui_bg.xml", {}, DOWN },
    { "sprite/gui_btn_tsingle.xml", {}, DOWN },
    { "sprite/gui_btn_taoe.xml", {}, DOWN },
    { "sprite/gui_btn_tmine.xml", {}, DOWN },
    { "sprite/gui_btn_ttulben.xml", {}, DOWN },
    { "sprite/gui_btn_upgrade.xml", {}, DOWN },
    { "sprite/gui_btn_sell.xml", {}, DOWN },
    { "sprite/gui_hover_bg.xml", {}, DOWN },
    { "sprite/gui_btn_next.xml", {}, DOWN },
    { "sprite/golab.xml", {}, DOWN },
};

// Derives from GLTest so the loader runs with the fixture's GL setup.
class ShippedSpritesTest : public GLTest { };

// Comparing against an empty vector makes a failure print every captured problem line.
void expectNoWarnings(const LogCapture& cap) { EXPECT_EQ(std::vector<std::string>(), cap.problems()); }

TEST_F(ShippedSpritesTest, EverySpriteLoadsCleanlyWithTheAnimationsTheGameUses)
{
    for (const Expected& expected : SPRITES) {
        SCOPED_TRACE(expected.file);
        // A fresh capture per file, opened before get, sees only that file's load messages.
        LogCapture cap(15);
        SpriteInstance instance = SpriteManager::getInstance().get(expected.file);
        expectNoWarnings(cap);
        // These ASSERTs end the test, since the checks below dereference the sprite and index its
        // animations.
        ASSERT_NE(nullptr, instance.sprite);
        const Sprite& sprite = *instance.sprite;
        ASSERT_FALSE(sprite.animations.empty());
        if (!expected.animations.empty()) {
            ASSERT_EQ(expected.animations.size(), sprite.animations.size());
            // Names are compared by position, so the order matters as well as the set.
            for (unsigned i = 0; i < expected.animations.size(); ++i)
                EXPECT_EQ(expected.animations[i], sprite.getAnimationName(i)) << i;
        }
        // Every animation, named or not, needs frames in each required direction; the direction's
        // name tags a failure.
        for (const Animation* animation : sprite.animations)
            for (int d : expected.directions)
                EXPECT_FALSE(animation->getDirection(d).frames.empty()) << Sprite::directionName(d);
        // A new instance shows the first animation's first frame.
        EXPECT_EQ(sprite.animations.front(), instance.animation);
        // The frame must be set before its image is read.
        ASSERT_NE(nullptr, instance.frame);
        EXPECT_TRUE(instance.frame->image);
    }
}

TEST_F(ShippedSpritesTest, TheFontHasOneGlyphPerByteFrom32Up)
{
    LogCapture cap(15);
    SpriteInstance font = SpriteManager::getInstance().get("font/dejavu.xml");
    expectNoWarnings(cap);
    ASSERT_NE(nullptr, font.sprite);
    // Animation i draws byte 32 + i: the space, then every byte to 255.
    ASSERT_EQ(224u, font.sprite->animations.size());
    // -1 marks that no glyph has been seen yet; the first glyph's height becomes the line height
    // every other glyph must match.
    int lineHeight = -1;
    for (const Animation* glyph : font.sprite->animations) {
        const auto& frames = glyph->getDirection(Direction::DOWN).frames;
        ASSERT_FALSE(frames.empty());
        // Only the first frame of the DOWN direction is measured as the glyph's image.
        ASSERT_TRUE(frames.front().image);
        const int height = frames.front().image->getHeight();
        if (lineHeight < 0)
            lineHeight = height;
        EXPECT_EQ(lineHeight, height);
    }
    // Images all 0 high would pass the equality check for every glyph; the lower bound catches
    // that, and the upper one caps it at 24 pixels.
    EXPECT_GT(lineHeight, 0);
    EXPECT_LE(lineHeight, 24);
}

} // namespace
