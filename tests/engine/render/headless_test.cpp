// The headless switch: sprites and images load with their frames, sizes and
// named points, and come and go, without a GL context. unit_tests has none,
// and GLEW's entry points stay null without one, so any GL call on these
// paths would crash the test rather than pass it.
#include "engine/render/headless.h"

#include "engine/graphics/imagemanager.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/spritemanager.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"
#include "support/headlessfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Graphics::AnimationDirection;
using Engine::Graphics::ImageManager;
using Engine::Graphics::ImagePtr;
using Engine::Graphics::SpriteFrame;
using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;
using Engine::Render::ShaderBinding;
using Engine::Render::ShaderManager;
using Engine::Render::TextureManager;
namespace Direction = Engine::Graphics::Direction;

namespace {

class HeadlessSeam : public HeadlessTest {
protected:
    void TearDown() override
    {
        // Everything a test loaded went with its last handle.
        EXPECT_TRUE(SpriteManager::getInstance().getAll().empty());
        EXPECT_TRUE(ImageManager::getInstance().getAll().empty());
        EXPECT_TRUE(TextureManager::getInstance().getAll().empty());
        EXPECT_TRUE(ShaderManager::getInstance().getAll().empty());
    }
};

const AnimationDirection& down(const SpriteInstance& instance, const std::string& animation)
{
    return instance.sprite->animationsByName.at(animation)->getDirection(Direction::DOWN);
}

} // namespace

TEST_F(HeadlessSeam, AShippedSpriteKeepsItsFramesSizesAndPointsWithoutAnUpload)
{
    SpriteInstance tower("sprite/turret_single.xml");
    ASSERT_NE(nullptr, tower.sprite);

    ASSERT_EQ(2u, tower.sprite->animations.size());
    const AnimationDirection& idle = down(tower, "idle");
    const AnimationDirection& shooting = down(tower, "shooting");
    ASSERT_EQ(4u, idle.frames.size());
    ASSERT_EQ(4u, shooting.frames.size());
    EXPECT_EQ(5.0f, idle.fps);
    EXPECT_EQ(3, shooting.loopTo);

    const int widths[] = { 39, 44, 40, 46 };
    for (int i = 0; i < 4; ++i) {
        const SpriteFrame& frame = shooting.frames[i];
        ASSERT_TRUE(frame.image);
        EXPECT_EQ(widths[i], frame.image->getWidth());
        EXPECT_EQ(104, frame.image->getHeight());
        ASSERT_EQ(1u, frame.points.count("from"));
        // The point lies on the frame's anchor.
        EXPECT_EQ(Vec4(0, 0, 0, 0), frame.points.at("from"));
        // Frames are numbered in the order of animations, directions, frames.
        EXPECT_EQ(16 + 4 * i, frame.vertexIndex);
    }
    EXPECT_EQ(-18, shooting.frames[0].originX);
    EXPECT_EQ(97, shooting.frames[0].originY);

    // The main texture has the picture's size and no GL name; nothing was
    // uploaded and no program was made.
    const Engine::Render::TexturePtr& texture = idle.frames[0].image->getTexture();
    EXPECT_EQ(332, texture->getWidth());
    EXPECT_EQ(108, texture->getHeight());
    EXPECT_EQ(0u, texture->getId());
    EXPECT_EQ(0u, tower.sprite->vertexBuffer.getId());
    EXPECT_EQ(0u, tower.sprite->vertexBuffer.getCount());
    EXPECT_FALSE(tower.sprite->shader.shader);
    EXPECT_FALSE(tower.shader.shader);

    // Instances animate as ever.
    tower.setAnimation("shooting");
    tower.update(0.26f);
    EXPECT_EQ(&shooting.frames[3], tower.frame);
}

TEST_F(HeadlessSeam, ASpriteFileIgnoresItsShaderAndKeepsItsNamedPoints)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_FALSE(
        dir.write("a.png", PngWriter::encode(32, 32, PngWriter::GREY, std::vector<uint8_t>(1024))).empty());
    const std::string file = dir.write("s.xml",
        "<sprite name=\"s\" shader=\"no/such/shader.glsl\"><image>a.png</image>"
        "<animation name=\"a\"><direction name=\"left\" fps=\"4\" loopto=\"0\">"
        "<frame x=\"0\" y=\"0\" w=\"16\" h=\"8\" offsetx=\"8\" offsety=\"16\">"
        "<point name=\"from\" x=\"3\" y=\"4\"/></frame></direction></animation></sprite>");
    ASSERT_FALSE(file.empty());

    LogCapture log(15);
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    for (const std::string& line : log.messages())
        EXPECT_NE(0u, line.rfind("ERR: ", 0)) << line;
    ASSERT_NE(nullptr, instance.frame);
    EXPECT_EQ(Direction::LEFT, instance.directionIndex);
    EXPECT_EQ(16, instance.frame->image->getWidth());
    EXPECT_EQ(8, instance.frame->image->getHeight());
    EXPECT_EQ(Vec4(5, 12, 0, 0), instance.frame->points.at("from"));
}

TEST_F(HeadlessSeam, ATileImageHasItsSize)
{
    ImagePtr tile(std::string("image/tile_neutral.png"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(64, tile->getWidth());
    EXPECT_EQ(64, tile->getHeight());
    EXPECT_EQ(0u, tile->getTexture()->getId());
}

TEST_F(HeadlessSeam, ShadersAreNeitherReadNorMade)
{
    ShaderBinding binding(std::string("shader/default_image.glsl"));
    EXPECT_FALSE(binding.shader);
}

TEST_F(HeadlessSeam, AMissingSpriteStillFailsWithItsLines)
{
    LogCapture log(15);
    SpriteInstance missing("no/such/sprite.xml");
    EXPECT_EQ(nullptr, missing.sprite);
    EXPECT_TRUE(
        log.has("ERR: SpriteManager.get: Nie udalo sie wczytac sprite \"no/such/sprite.xml\" z pliku XML"));
}
