// Drawing the burrow: the glow above it shows during an overcharge only, and
// the depth test is off again afterwards for the rest of the flat pass.
#include "game/tspawner.h"

#include "engine/math/camera.h"
#include "engine/render/render.h"
#include "game/level.h"
#include "support/glfixture.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Render::Render;
using Game::FieldPos;
using Game::TSpawner;

namespace {

class SpawnerDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        render = Render::getInstance();
        ASSERT_TRUE(level.create(3, 3));
        // The play state's kind of view, one world unit a pixel, centred on
        // the middle field.
        width = render->getScreenBuffer().width;
        height = render->getScreenBuffer().height;
        camera.setOrthographic(static_cast<float>(width), static_cast<float>(height), 1, 4000);
        camera.orbit(level.fieldCentre(FieldPos(1, 1)), 45, 30, 1000);
        camera.updateView();
    }
    void TearDown() override { level.clear(); }

    // Draws the burrow alone on a fresh frame and reads the column of
    // pixels above its field's centre, where only the glow reaches.
    std::vector<Rgba> drawnAbove(TSpawner& burrow)
    {
        render->present();
        render->applyCamera(camera);
        render->setDepthTest(false);
        burrow.draw(0.0f);
        std::vector<Rgba> column;
        for (int dy = 30; dy <= 80; dy += 2)
            column.push_back(screenPixel(width / 2, height / 2 - dy));
        return column;
    }

    Render* render = nullptr;
    int width = 0;
    int height = 0;
    Camera camera;
    Game::Level level;
};

} // namespace

TEST_F(SpawnerDrawTest, TheGlowShowsDuringAnOverchargeOnly)
{
    TSpawner burrow;
    ASSERT_TRUE(burrow.load());
    ASSERT_TRUE(burrow.place(&level, FieldPos(1, 1)));

    const std::vector<Rgba> empty(drawnAbove(burrow).size(), screenPixel(2, 2));
    EXPECT_EQ(empty, drawnAbove(burrow));
    EXPECT_EQ(GL_FALSE, glIsEnabled(GL_DEPTH_TEST));

    burrow.state = TSpawner::OVERCHARGE;
    EXPECT_NE(empty, drawnAbove(burrow));
    EXPECT_EQ(GL_FALSE, glIsEnabled(GL_DEPTH_TEST));

    burrow.state = TSpawner::PANIC;
    EXPECT_EQ(empty, drawnAbove(burrow));
}
