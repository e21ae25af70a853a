// Drawing the level: which tile each field shows, the highlight's tint and
// its reset, the order of the passes (flat buildings before the depth test,
// the others and the units after it), and that a frame of the late-game
// board allocates nothing once it has run.
#include "game/level.h"

#include "engine/graphics/imagemanager.h"
#include "engine/math/camera.h"
#include "engine/render/render.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/uenemyinfantry.h"
#include "game/unit.h"
#include "support/allocationcounter.h"
#include "support/glfixture.h"
#include "support/lategameboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::Graphics::ImageManager;
using Engine::Render::Render;
using Game::FieldPos;
using Game::Turret;

namespace {

// What each spy saw when it was drawn: its place in the order and whether
// the depth test was on.
struct Sighting {
    int id;
    bool depthTest;
};

class SpyTurret : public Turret {
public:
    SpyTurret(int id, bool flat, std::vector<Sighting>& seen)
        : Turret(0)
        , id(id)
        , flat(flat)
        , seen(seen)
    {
    }
    bool load() override { return true; }
    bool place(Game::Level*, const FieldPos&) override { return true; }
    bool claimFields() override { return true; }
    bool releaseFields() override { return true; }
    void update(float) override { }
    void draw(float) override { seen.push_back({ id, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE }); }
    int getType() override { return flat ? TULBEN_FIELD : PLAYER_BASE; }
    bool isFlat() override { return flat; }

private:
    int id;
    bool flat;
    std::vector<Sighting>& seen;
};

class SpyUnit : public Game::Unit {
public:
    explicit SpyUnit(std::vector<Sighting>& seen)
        : seen(seen)
    {
    }
    bool init(Game::Level*, const FieldPos&, const void*) override { return true; }
    void update(float) override { }
    void draw(float) override { seen.push_back({ 100, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE }); }
    void hit(int, float) override { }
    Kind getKind() override { return INFANTRY; }

private:
    std::vector<Sighting>& seen;
};

const Rgba NEUTRAL { 100, 100, 100, 255 };
const Rgba PLAYER { 0, 150, 0, 255 };
const Rgba ENEMY { 0, 0, 150, 255 };
// The neutral tile tinted (1.2, 1.3, 1.2).
const Rgba HIGHLIGHTED { 120, 130, 120, 255 };

class LevelDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        render = Render::getInstance();
        ASSERT_TRUE(level.create(3, 2));
        // Plain tiles of one colour each, of the field's size.
        level.tileNeutral = solid(NEUTRAL);
        level.tilePlayer = solid(PLAYER);
        level.tileEnemy = solid(ENEMY);
        camera.setScreen(static_cast<float>(render->getScreenBuffer().width),
            static_cast<float>(render->getScreenBuffer().height));
        camera.updateView();
        render->applyCamera(camera);
    }
    static Engine::Graphics::ImagePtr solid(const Rgba& colour)
    {
        return ImageManager::getInstance().get(makeTexture(64, 64, std::vector<Rgba>(64 * 64, colour)));
    }
    // A pixel inside field (x, y): the screen camera puts world units on
    // pixels, y downwards.
    Rgba field(int x, int y) { return screenPixel(x * 64 + 20, y * 64 + 40); }
    void put(int x, int y, Turret* building) { level.getField(FieldPos(x, y))->building = building; }

    Render* render = nullptr;
    Camera camera;
    Game::Level level;
};

bool near(const Rgba& a, const Rgba& b)
{
    const auto close = [](int p, int q) { return p - q <= 1 && q - p <= 1; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

} // namespace

TEST_F(LevelDrawTest, EachFieldShowsTheTileOfItsOwnerAndAHighlightIsTintedOnce)
{
    std::vector<Sighting> seen;
    level.setOwner(FieldPos(0, 0), Game::Owner::ENEMY);
    level.setOwner(FieldPos(1, 0), Game::Owner::PLAYER);
    level.setOwner(FieldPos(2, 0), Game::Owner::PLAYER);
    put(2, 0, new SpyTurret(0, true, seen));
    level.setOwner(FieldPos(1, 1), Game::Owner::PLAYER);
    put(1, 1, new SpyTurret(1, false, seen));
    level.highlightField(FieldPos(2, 0));
    level.highlightField(FieldPos(0, 1));

    level.draw(0.0f);
    EXPECT_EQ(ENEMY, field(0, 0));
    EXPECT_EQ(PLAYER, field(1, 0));
    // A player field holding a tulben field shows the neutral ground, here
    // tinted by its highlight.
    EXPECT_TRUE(near(HIGHLIGHTED, field(2, 0))) << field(2, 0);
    EXPECT_TRUE(near(HIGHLIGHTED, field(0, 1))) << field(0, 1);
    EXPECT_EQ(PLAYER, field(1, 1));
    EXPECT_EQ(NEUTRAL, field(2, 1));
    // The tint ends with the tile, and the flag with the frame.
    EXPECT_EQ(Vec4(1, 1, 1, 1), render->getColor());
    EXPECT_FALSE(level.getField(FieldPos(2, 0))->highlight);
    EXPECT_FALSE(level.getField(FieldPos(0, 1))->highlight);

    render->present();
    render->applyCamera(camera);
    level.draw(0.0f);
    EXPECT_EQ(NEUTRAL, field(0, 1));
}

TEST_F(LevelDrawTest, FlatBuildingsComeBeforeTheDepthTestTheOthersAndTheUnitsAfter)
{
    std::vector<Sighting> seen;
    put(0, 0, new SpyTurret(0, false, seen));
    put(1, 0, new SpyTurret(1, true, seen));
    put(2, 0, new SpyTurret(2, false, seen));
    put(0, 1, new SpyTurret(3, true, seen));
    level.units.push_back(std::make_unique<SpyUnit>(seen));
    render->setDepthTest(true);

    level.draw(0.0f);
    ASSERT_EQ(5u, seen.size());
    const int order[] = { 1, 3, 0, 2, 100 };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(order[i], seen[i].id);
        EXPECT_EQ(i >= 2, seen[i].depthTest) << seen[i].id;
    }
    EXPECT_EQ(GL_TRUE, glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(LevelDrawTest, ABoardWithoutFieldsDrawsOnlyWhatIsOnIt)
{
    std::vector<Sighting> seen;
    level.clear();
    level.units.push_back(std::make_unique<SpyUnit>(seen));
    render->setColor(Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    level.draw(0.0f);
    ASSERT_EQ(1u, seen.size());
    EXPECT_TRUE(seen[0].depthTest);
    EXPECT_EQ(Vec4(1, 1, 1, 1), render->getColor());
}

namespace {

class LateGameDrawTest : public GLTest { };

} // namespace

TEST_F(LateGameDrawTest, AFrameOfTheLateGameBoardAllocatesNothingOnceItHasRun)
{
    Game::Random::seed(1);
    Game::UEnemyInfantry::seedShuffle(1);
    Game::Level level;
    level.setSoundSink([](const std::string&, int) {});
    LateGameBoard board;
    ASSERT_TRUE(board.build(level));
    Game::setRules(LateGameBoard::rules());
    for (int i = 1; i <= 64; ++i) {
        level.update(0.016f);
        if (i % 16 == 0)
            board.refill(level);
    }
    Game::setRules(0);
    ASSERT_GT(LateGameBoard::liveParticles(level), 0);

    Render* render = Render::getInstance();
    const Engine::Render::FrameBuffer& screen = render->getScreenBuffer();
    Camera camera;
    camera.setOrthographic(
        static_cast<float>(screen.width), static_cast<float>(screen.height), 1.0f, 4000.0f);
    const int middle = LateGameBoard::SIZE / 2;
    camera.orbit(level.fieldCentre(FieldPos(middle, middle)), 45.0f, 30.0f, 1024.0f);
    camera.updateView();
    // The world layer of a play frame, issued and presented.
    auto frame = [&] {
        render->setLayer(Render::LAYER_WORLD);
        render->applyCamera(camera);
        level.draw(1.0f);
        render->present();
    };
    frame();
    frame();
    AllocationCounter counter;
    frame();
    EXPECT_EQ(0, counter.stop());
}
