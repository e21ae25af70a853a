// The play state's interface driven through its own update: the build
// buttons enabled by cost, the heads-up text and when it is laid out, game
// over, and what is drawn where (tooltip, soul icon, build preview).
#include "playgltest.h"

#include "game/turret.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"

#include <ostream>
#include <string>
#include <vector>

using Game::FieldPos;
using Game::Turret;
using Game::UI::Point;

namespace {

// Exposes the heads-up step to the test.
class HeadsUpProbe : public Game::State::TowerDefense {
public:
    using TowerDefense::TowerDefense;
    using TowerDefense::updateHeadsUp;
};

class TowerDefenseInterfaceGLTest : public PlayGLTest { };

// What a frame shows of a side-bar button: its row of pixels through its
// centre, and whether its tooltip is open.
struct Shown {
    std::vector<Rgba> look;
    bool tooltip = false;
    friend bool operator==(const Shown& a, const Shown& b)
    {
        return a.look == b.look && a.tooltip == b.tooltip;
    }
    friend std::ostream& operator<<(std::ostream& out, const Shown& s)
    {
        return out << (s.tooltip ? "tooltip, " : "no tooltip, ") << s.look.size() << " pixels";
    }
};

} // namespace

TEST_F(TowerDefenseInterfaceGLTest, TheBuildButtonsAreEnabledByCostOnlyWithBuildingCosts)
{
    Game::setRules(Game::Rule::BUILD_COSTS);
    start(4.99f);
    step();
    EXPECT_FALSE(button(TowerDefense::SINGLE_BUTTON).enabled);
    EXPECT_FALSE(button(TowerDefense::AREA_BUTTON).enabled);
    EXPECT_TRUE(button(TowerDefense::MINE_BUTTON).enabled);
    EXPECT_TRUE(button(TowerDefense::TULBEN_BUTTON).enabled);
    game->getLevel().resources = 5.0f;
    step();
    EXPECT_TRUE(button(TowerDefense::SINGLE_BUTTON).enabled);
    EXPECT_FALSE(button(TowerDefense::AREA_BUTTON).enabled);

    // A click on a disabled button is taken with the click sound and does nothing.
    const Point area = centreOf(button(TowerDefense::AREA_BUTTON));
    step({ press(area.x, area.y) });
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_click.ogg" }, sounds);
    EXPECT_EQ(TowerDefense::NONE, game->getMode());

    Game::setRules(0);
    game->getLevel().resources = 0.0f;
    step();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(button(static_cast<TowerDefense::SideButton>(i)).enabled) << i;
    step({ press(area.x, area.y) });
    EXPECT_EQ(TowerDefense::BUILDING, game->getMode());
    EXPECT_EQ(Turret::AREA_OF_EFFECT, game->getBuildKind());
}

TEST_F(TowerDefenseInterfaceGLTest, TheHeadsUpTextIsLaidOutAgainOnlyWhenItChanged)
{
    Game::setRules(Game::Rule::HEALTH_LOSS | Game::Rule::UPKEEP);
    HeadsUpProbe* probe = new HeadsUpProbe(9001.0f, 3.5f, 7, 7, seams());
    push(probe);
    step();
    EXPECT_EQ(0u, game->getHeadsUp().text.find(">9000.00\n-"));
    EXPECT_NE(std::string::npos, game->getHeadsUp().text.find("\nHP: 3.50"));
    AllocationCounter counter;
    probe->updateHeadsUp();
    EXPECT_EQ(0, counter.stop());

    game->getPlayerBase()->health = 2.0f;
    AllocationCounter relayout;
    probe->updateHeadsUp();
    EXPECT_GT(relayout.stop(), 0);
    EXPECT_NE(std::string::npos, game->getHeadsUp().text.find("\nHP: 2.00"));
}

TEST_F(TowerDefenseInterfaceGLTest, GameOverShowsTheResultDisablesTheButtonsAndHidesTheSoulIcon)
{
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    start();
    const Point single = centreOf(button(TowerDefense::SINGLE_BUTTON));
    input.mouseX = single.x;
    input.mouseY = single.y;
    step();
    game->render(0.0f);
    // The tooltip opens right of the side bar, at the mouse's height.
    EXPECT_NE(0, interfacePixel(128 + 200, single.y + 88).a);
    std::vector<Rgba> icon;
    for (int y = 20; y < 50; ++y)
        icon.push_back(interfacePixel(12, y));
    render->present();

    game->getLevel().tulbenFieldCount = 48; // every field but the base's
    game->getPlayerBase()->health = 0.0f; // winning is tested first
    step();
    EXPECT_EQ(TowerDefense::WON, game->getResult());
    game->render(0.0f);
    render->present();

    step();
    EXPECT_EQ("Wygrana!", game->getHeadsUp().text);
    for (int i = 0; i < TowerDefense::SIDE_BUTTON_COUNT; ++i)
        EXPECT_FALSE(button(static_cast<TowerDefense::SideButton>(i)).enabled) << i;
    game->render(0.0f);
    EXPECT_EQ(NOTHING, interfacePixel(128 + 200, single.y + 88)); // no hover any more
    std::vector<Rgba> after;
    for (int y = 20; y < 50; ++y)
        after.push_back(interfacePixel(12, y));
    EXPECT_NE(icon, after);
    render->present();

    // Clicks are still taken and do nothing; Q leaves at once.
    LogCapture log;
    step({ press(single.x, single.y), key('q') });
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_click.ogg" }, sounds);
    EXPECT_TRUE(log.has("DBG: Mode: BUILDING; Turret: 2"));
    EXPECT_TRUE(log.has("DBG: Mode: NONE"));
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_EQ(TowerDefense::WON, game->getResult());
}

TEST_F(TowerDefenseInterfaceGLTest, AGameWithoutBaseHealthIsLostAndLeavesBuildingMode)
{
    start();
    step({ key('w') });
    ASSERT_EQ(TowerDefense::BUILDING, game->getMode());
    game->getPlayerBase()->health = -1.0f;
    step();
    EXPECT_EQ(TowerDefense::LOST, game->getResult());
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    step();
    EXPECT_EQ("Przegrana", game->getHeadsUp().text);
}

TEST_F(TowerDefenseInterfaceGLTest, ThePreviewStandsOnTheHoveredFieldOnlyWhileTheMouseIsOverTheBoard)
{
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    start();
    const Point at = pixelOf(FieldPos(3, 3));
    // The column above the field's centre, where the preview stands.
    auto frame = [&] {
        game->render(0.0f);
        EXPECT_EQ(Vec4(1, 1, 1, 1), render->getColor()); // the preview's tint is undone
        std::vector<Rgba> column;
        for (int y = at.y - 60; y <= at.y; ++y)
            column.push_back(screenPixel(at.x, y));
        render->present();
        return column;
    };
    hover(FieldPos(3, 3));
    step({ key('q') });
    const std::vector<Rgba> building = frame();
    step({ press(input.mouseX, input.mouseY, SDL_BUTTON_RIGHT) });
    const std::vector<Rgba> none = frame();
    hoverOffBoard();
    step({ key('q') });
    ASSERT_EQ(TowerDefense::BUILDING, game->getMode());
    const std::vector<Rgba> offBoard = frame();
    EXPECT_NE(none, building);
    EXPECT_EQ(none, offBoard);
}

TEST_F(TowerDefenseInterfaceGLTest, AStepsHoverAndTooltipAreDrawnInEveryFrameUntilTheNextStep)
{
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    start();
    const Game::UI::Button& single = button(TowerDefense::SINGLE_BUTTON);
    const Point centre = centreOf(single);
    // A frame drawn as the loop draws one, with no step before it.
    auto frame = [&] {
        game->render(0.0f);
        Shown shown;
        for (int x = single.position.x; x < single.position.x + single.size.width; ++x)
            shown.look.push_back(interfacePixel(x, centre.y));
        shown.tooltip = interfacePixel(128 + 200, centre.y + 88).a != 0;
        render->present();
        return shown;
    };

    step();
    const Shown atRest = frame();
    ASSERT_FALSE(atRest.tooltip);

    input.mouseX = centre.x;
    input.mouseY = centre.y;
    step();
    const Shown hovered = frame();
    EXPECT_TRUE(hovered.tooltip);
    EXPECT_NE(atRest.look, hovered.look) << "the hover tint";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(hovered, frame()) << "frame " << i << " without a step";

    hoverOffBoard();
    step();
    EXPECT_EQ(atRest, frame()) << "the pointer has left";

    // Paused by the in-game menu in the step that hovered: the side bar lies
    // under the menu, drawn without steps, and shows no hover.
    input.mouseX = centre.x;
    input.mouseY = centre.y;
    step({ key(SDLK_ESCAPE) });
    ASSERT_EQ(2u, application.getStateCount());
    EXPECT_EQ(atRest, frame());
    EXPECT_EQ(atRest, frame());
}
