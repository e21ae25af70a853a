// A real play state driven through its own update with synthetic input:
// start-up and the side bar, building, selecting, upgrading and removing
// with the resources and log lines after each step, refusals, the camera,
// Space, a step without allocations, and Esc in the middle of the queue.
#include "playgltest.h"

#include "game/turret.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <filesystem>
#include <string>
#include <unistd.h>

using Engine::Graphics::UI::Text;
using Game::FieldPos;
using Game::Turret;
using Game::UI::Button;
using Game::UI::Point;

namespace {

class TowerDefenseGLTest : public PlayGLTest { };

// What a window manager leaves when it takes the game out of full screen:
// the renderer still in its desktop full-screen mode with buffers of their
// size, the window five eighths as wide and half as high, so the picture is
// shown at half its size between two bars. The window is the fixture's own
// again afterwards.
class ShrunkWindow {
public:
    explicit ShrunkWindow(Engine::Render::Render& render)
        : render(render)
    {
        render.getWindowSize(&firstWidth, &firstHeight);
        if (!render.setFullscreen(Engine::Render::Render::FULLSCREEN_DESKTOP))
            return;
        SDL_SetWindowFullscreen(render.getWindow(), 0);
        SDL_SetWindowSize(render.getWindow(), firstWidth * 5 / 8, firstHeight / 2);
    }
    ~ShrunkWindow()
    {
        SDL_SetWindowSize(render.getWindow(), firstWidth, firstHeight);
        render.setFullscreen(Engine::Render::Render::WINDOWED);
        // The software GL takes a new window size at a swap.
        render.present();
        render.present();
    }

    // Where the picture's pixel is drawn in the window (pixels from the top
    // left), by the placement of the present.
    Point drawnAt(Point picture) const
    {
        int windowWidth = 0;
        int windowHeight = 0;
        render.getWindowSize(&windowWidth, &windowHeight);
        const int c = render.getScreenWidth();
        const int d = render.getScreenHeight();
        const auto place
            = Engine::Render::Render::placePicture(render.getWindowMode(), c, d, windowWidth, windowHeight);
        const int top = windowHeight - place.y - place.height;
        return { place.x + picture.x * place.width / c, top + picture.y * place.height / d };
    }

private:
    Engine::Render::Render& render;
    int firstWidth = 0;
    int firstHeight = 0;
};

} // namespace

TEST_F(TowerDefenseGLTest, StartsWithTheBaseTheBurrowTheSideBarAndItsFixedTooltips)
{
    LogCapture log;
    start(6.66f, 7.0f, 7, 5);
    EXPECT_TRUE(log.has("DBG: Mode: NONE"));
    EXPECT_EQ("game", game->getName());
    EXPECT_FALSE(game->isOverlay());
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_NEAR(6.66f, game->getLevel().resources, 1e-6f);
    ASSERT_NE(nullptr, game->getPlayerBase());
    EXPECT_EQ(Turret::PLAYER_BASE, buildingAt(0, 0)->getType());
    EXPECT_EQ(7.0f, game->getPlayerBase()->health);
    EXPECT_EQ(Turret::SPAWNER, buildingAt(6, 4)->getType());

    const Game::UI::Window& bar = *game->getSideBar();
    EXPECT_EQ(128, bar.size.width);
    EXPECT_EQ(height, bar.size.height);
    EXPECT_NE(nullptr, bar.background.sprite);
    EXPECT_FALSE(bar.stretch);
    struct Expected {
        uint32_t id;
        int y;
        const char* label;
        std::string tooltip;
    };
    const Expected expected[] = {
        { 1, 96, "5", "Koszt: 5 (Utrzymanie: 0.01)\nUlepszenie: 4\nUsuni\352cie: -2.5\n" },
        { 2, 192, "25", "Koszt: 25 (Utrzymanie: 0.05)\nUlepszenie: 12\nUsuni\352cie: -12\n" },
        { 4, 288, "2", "Koszt: 2 (Utrzymanie: -0.1)\nUlepszenie: 1\nUsuni\352cie: 10\n" },
        { 8, 384, "0", "Koszt: 0 (Utrzymanie: 0)\nUlepszenie: 0\nUsuni\352cie: 0\n" },
        { 16, 496, "", "" },
        { 32, 592, "", "" },
    };
    ASSERT_EQ(6u, bar.children.size());
    for (int i = 0; i < 6; ++i) {
        const Button& b = button(static_cast<TowerDefense::SideButton>(i));
        EXPECT_EQ(&b, bar.children[i]) << i;
        EXPECT_EQ(8, b.position.x) << i;
        EXPECT_EQ(expected[i].y, b.position.y) << i;
        EXPECT_EQ(112, b.size.width) << i;
        EXPECT_EQ(88, b.size.height) << i;
        EXPECT_EQ(expected[i].id, b.id) << i;
        EXPECT_TRUE(b.selectable) << i;
        EXPECT_EQ(expected[i].label, b.label.text) << i;
        if (i < 4) {
            EXPECT_EQ(Text::ALIGN_RIGHT | Text::ALIGN_TOP, b.label.flags & 0x3f) << i;
            EXPECT_EQ(0, b.tooltip.text.find(expected[i].tooltip)) << i << ": " << b.tooltip.text;
            EXPECT_NE(nullptr, b.tooltipBackground.sprite) << i;
        } else {
            EXPECT_EQ(nullptr, b.tooltipBackground.sprite) << i; // until the first selection
            EXPECT_FALSE(b.enabled) << i;
        }
    }

    EXPECT_EQ(9u, game->getPreloads().size());
    for (size_t i = 0; i < game->getPreloads().size(); ++i)
        EXPECT_NE(nullptr, game->getPreloads()[i].sprite) << TowerDefense::PRELOADS[i];
    EXPECT_EQ(TowerDefense::MELODY, game->getMusicBox().melody);
    EXPECT_EQ(0.0f, game->getMusicBox().time);
    EXPECT_EQ(112, game->getHeadsUp().width);
    EXPECT_EQ(96, game->getHeadsUp().height);
    EXPECT_EQ(Text::ALIGN_RIGHT, game->getHeadsUp().flags & 0x7);

    // Key-down, motion, button-down, button-up and wheel events reach its queue.
    for (int type = AppEvent::KEY_DOWN; type <= AppEvent::WINDOW_RESTORED; ++type)
        application.sendEvent({ type, 0, 0, 0 });
    ASSERT_EQ(5u, game->events.size());
    const int types[] = { 1, 3, 4, 5, 6 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(types[i], game->events[i].type);
}

TEST_F(TowerDefenseGLTest, AGameThatCannotStartSaysWhyAndUnregistersItself)
{
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    // Without its tiles the level cannot be made; with everything but the
    // font the heads-up text cannot.
    TempDir empty;
    TempDir noFont;
    for (const char* part : { "image", "shader", "sounds", "sprite" })
        std::filesystem::create_directory_symlink(std::string(here) + "/" + part, noFont.file(part));
    struct Case {
        const TempDir& dir;
        int columns;
        const char* error;
    };
    const Case cases[] = {
        { empty, 7, "ERR: Nie udalo sie zainicjowac poziomu" },
        { noFont, 7, "ERR: Nie udalo sie zainicjowac tekstu" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, chdir(c.dir.path().c_str()));
        LogCapture log;
        const bool pushed = application.pushState(new TowerDefense(1.0f, 1.0f, c.columns, 7, seams()));
        ASSERT_EQ(0, chdir(here));
        EXPECT_FALSE(pushed) << c.error;
        EXPECT_TRUE(log.has(c.error)) << c.error;
        for (int type : { 1, 3, 4, 5, 6 })
            EXPECT_TRUE(
                log.has("DBG: Application.removeListener: Kasowanie listenera typu " + std::to_string(type)));
        EXPECT_EQ(0u, application.getStateCount());
    }

    // A board of one field has no room for the burrow.
    LogCapture log;
    EXPECT_FALSE(application.pushState(new TowerDefense(1.0f, 1.0f, 1, 1, seams())));
    EXPECT_TRUE(log.has("ERR: Nie udalo sie wstawic spawnera"));
}

TEST_F(TowerDefenseGLTest, BuildsSelectsUpgradesAndRemovesATowerOnABaseZoneField)
{
    Game::setRules(Game::Rule::BUILD_COSTS);
    start(20.0f);
    LogCapture log;
    Game::Field* field = game->getLevel().getField(FieldPos(1, 1));
    ASSERT_EQ(Game::Owner::PLAYER, field->owner); // the base claims the 3x3 round (0,0)

    hover(FieldPos(1, 1));
    step({ key('q') });
    EXPECT_EQ(FieldPos(1, 1), game->getHoveredField());
    EXPECT_EQ(TowerDefense::BUILDING, game->getMode());
    EXPECT_EQ(Turret::SINGLE_TARGET, game->getBuildKind());
    EXPECT_NE(nullptr, game->getBuildPreview().sprite);
    EXPECT_TRUE(log.has("DBG: Mode: BUILDING; Turret: 2"));
    EXPECT_EQ("20.00\n", game->getHeadsUp().text);

    log.clear();
    step({ click() });
    ASSERT_NE(nullptr, field->building);
    EXPECT_EQ(Turret::SINGLE_TARGET, field->building->getType());
    EXPECT_NEAR(15.0f, game->getLevel().resources, 1e-5f);
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_TRUE(log.has("DBG: Mode: NONE"));
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_click.ogg" }, levelSounds);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ("15.00\n", game->getHeadsUp().text);

    log.clear();
    step({ click() });
    EXPECT_TRUE(log.has("DBG: Mode: SELECTED; Field: 1,1"));
    EXPECT_EQ(TowerDefense::SELECTED, game->getMode());
    EXPECT_EQ(FieldPos(1, 1), game->getSelectedPos());
    EXPECT_TRUE(button(TowerDefense::UPGRADE_BUTTON).enabled);
    EXPECT_TRUE(button(TowerDefense::REMOVE_BUTTON).enabled);
    EXPECT_EQ(
        "Koszt: 4\nUlepszenie zaznaczonego obiektu. [A]", button(TowerDefense::UPGRADE_BUTTON).tooltip.text);
    EXPECT_EQ("Koszt: -2.5\nUsuni\352cie zaznaczonego obiektu. [C]",
        button(TowerDefense::REMOVE_BUTTON).tooltip.text);
    EXPECT_TRUE(field->highlight);
    EXPECT_NEAR(15.0f, game->getLevel().resources, 1e-5f);

    // Upgraded through the side bar: the click is the state's own.
    log.clear();
    const Point upgrade = centreOf(button(TowerDefense::UPGRADE_BUTTON));
    step({ press(upgrade.x, upgrade.y) });
    EXPECT_EQ(1, field->building->upgradeLevel);
    EXPECT_NEAR(11.0f, game->getLevel().resources, 1e-5f);
    EXPECT_TRUE(log.has("INFO: Ulepszono wieze, zasoby: 11.00 (-4.00)"));
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_click.ogg" }, sounds);
    EXPECT_EQ(TowerDefense::SELECTED, game->getMode());
    EXPECT_EQ(0u, game->getFlags());

    // Removed by C: the refund of 2.5.
    log.clear();
    step({ key('c') });
    EXPECT_EQ(nullptr, field->building);
    EXPECT_NEAR(13.5f, game->getLevel().resources, 1e-5f);
    EXPECT_TRUE(log.has("INFO: Usunieto wieze, zasoby: 13.50 (+-2.50)"));
    EXPECT_TRUE(log.has("DBG: Mode: NONE"));
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_FALSE(button(TowerDefense::UPGRADE_BUTTON).enabled);
    EXPECT_FALSE(button(TowerDefense::REMOVE_BUTTON).enabled);
    EXPECT_EQ("13.50\n", game->getHeadsUp().text);
    EXPECT_EQ(1u, sounds.size());
}

TEST_F(TowerDefenseGLTest, RefusedBuildsWarnAndAHeldButtonPlacesOneTulbenFieldWhereItCan)
{
    start();
    LogCapture log;
    hover(FieldPos(3, 3)); // neutral: no tower there
    step({ key('q'), click() });
    EXPECT_TRUE(log.has("WARN: Mozna zbudowac tylko na polu gracza"));
    EXPECT_TRUE(log.has("WARN: Nie udalo sie wstawic wiezy"));
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_error.ogg" }, sounds);
    EXPECT_EQ(TowerDefense::BUILDING, game->getMode());

    // A right click leaves the mode.
    step({ press(input.mouseX, input.mouseY, SDL_BUTTON_RIGHT) });
    EXPECT_EQ(TowerDefense::NONE, game->getMode());

    // R and the button held over the base: one silent warning a step.
    hover(FieldPos(0, 0));
    input.mouseButtons = SDL_BUTTON_LMASK;
    step({ key('r') });
    log.clear();
    step();
    step();
    int warnings = 0;
    for (const std::string& line : log.messages())
        warnings += line == "WARN: Nie udalo sie wstawic wiezy";
    EXPECT_EQ(2, warnings);
    EXPECT_EQ(1u, sounds.size());
    hover(FieldPos(1, 0));
    step();
    EXPECT_EQ(Turret::TULBEN_FIELD, buildingAt(1, 0)->getType());
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    hover(FieldPos(2, 0));
    step();
    EXPECT_EQ(nullptr, buildingAt(2, 0));

    // A click in the side bar beside its buttons acts on the field behind
    // it: the one under the mouse at the start of the step.
    input.mouseButtons = 0;
    hover(FieldPos(1, 0));
    step({ press(4, 40) });
    EXPECT_EQ(TowerDefense::SELECTED, game->getMode());
    EXPECT_EQ(FieldPos(1, 0), game->getSelectedPos());
    EXPECT_FALSE(button(TowerDefense::UPGRADE_BUTTON).enabled); // a tulben field has no upgrade
    EXPECT_TRUE(button(TowerDefense::REMOVE_BUTTON).enabled);
    hoverOffBoard();
    step({ press(4, 40) });
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
}

TEST_F(TowerDefenseGLTest, TheArrowsPanWithinTheBoardTheWheelTurnsAndCtrlZoomsAroundTheLookPoint)
{
    start();
    const Game::Level& level = game->getLevel();
    const Vec4 first = level.fieldCentre(FieldPos(0, 0));
    const Vec4 last = level.fieldCentre(FieldPos(6, 6));
    bool moved = false;
    for (bool TowerDefense::Input::*arrow : { &TowerDefense::Input::left, &TowerDefense::Input::right,
             &TowerDefense::Input::up, &TowerDefense::Input::down }) {
        const Vec4 before = TowerDefense::lookPoint(game->getCamera());
        input.*arrow = true;
        for (int i = 0; i < 40; ++i)
            step();
        input.*arrow = false;
        const Vec4 after = TowerDefense::lookPoint(game->getCamera());
        EXPECT_GE(after.x, first.x - 0.05f);
        EXPECT_GE(after.y, first.y - 0.05f);
        EXPECT_LE(after.x, last.x + 0.05f);
        EXPECT_LE(after.y, last.y + 0.05f);
        moved = moved || std::fabs(after.x - before.x) + std::fabs(after.y - before.y) > 1.0f;
    }
    EXPECT_TRUE(moved);

    const Vec4 look = TowerDefense::lookPoint(game->getCamera());
    step({ { AppEvent::MOUSE_WHEEL, 0, 1, 0 } });
    EXPECT_EQ(3, game->getView().rotationTarget);
    for (int i = 0; i < 60; ++i)
        step();
    EXPECT_EQ(3.0f, game->getView().rotationCurrent);
    const Vec4 turned = TowerDefense::lookPoint(game->getCamera());
    EXPECT_NEAR(look.x, turned.x, 0.05f);
    EXPECT_NEAR(look.y, turned.y, 0.05f);

    input.modifiers = KMOD_RCTRL;
    step({ { AppEvent::MOUSE_WHEEL, 0, -1, 0 } });
    EXPECT_EQ(1, game->getView().zoomLevel);
    EXPECT_EQ(3, game->getView().rotationTarget);
    for (int i = 0; i < 60; ++i)
        step();
    EXPECT_EQ(0.5f, game->getCamera().zoom);
    EXPECT_EQ(3.0f, game->getView().rotationCurrent);
    const Vec4 zoomed = TowerDefense::lookPoint(game->getCamera());
    EXPECT_NEAR(look.x, zoomed.x, 0.05f);
    EXPECT_NEAR(look.y, zoomed.y, 0.05f);
    // The orbit's distance follows the zoom: the look point stays 1024 deep.
    const Vec4 offset = game->getCamera().orientation.position - zoomed;
    EXPECT_NEAR(2048.0f, offset.length3(), 0.5f);
}

TEST_F(TowerDefenseGLTest, SpaceRunsTheLevelThreeTimesAStepAndTheMusicBoxOnce)
{
    Game::setRules(Game::Rule::UPKEEP);
    start(1.0f);
    // The base at level 0 pays for the owned fields; a tower costs upkeep.
    ASSERT_TRUE(game->getLevel().buildTurret(FieldPos(1, 1), Turret::SINGLE_TARGET));
    step();
    const float before = game->getLevel().resources;
    float music = game->getMusicBox().time;
    step();
    const float once = before - game->getLevel().resources;
    ASSERT_GT(once, 0.0f);
    input.space = true;
    step();
    const float thrice = before - once - game->getLevel().resources;
    EXPECT_NEAR(3.0f * once, thrice, once * 0.01f);
    for (int i = 0; i < 2; ++i) {
        music += 0.016f;
        if (music >= Game::MusicBox::TICK)
            music -= Game::MusicBox::TICK;
    }
    EXPECT_FLOAT_EQ(music, game->getMusicBox().time);
}

TEST_F(TowerDefenseGLTest, AStepWithoutANoteAllocatesNothing)
{
    Game::setRules(Game::Rule::BUILD_COSTS | Game::Rule::HEALTH_LOSS);
    start();
    hover(FieldPos(1, 1));
    step({ key('q'), click() });
    // Built: the mouse hovers the side bar, over the board behind it.
    const Point single = centreOf(button(TowerDefense::SINGLE_BUTTON));
    input.mouseX = single.x;
    input.mouseY = single.y;
    int quiet = 0;
    for (int i = 0; i < 40; ++i) {
        const size_t played = notes.size();
        notes.reserve(played + 1);
        AllocationCounter counter;
        step();
        const int allocations = counter.stop();
        if (notes.size() != played)
            continue; // a note's file name is a string of its own
        ++quiet;
        EXPECT_EQ(0, allocations) << i;
    }
    EXPECT_GT(quiet, 20);
}

TEST_F(TowerDefenseGLTest, EscapePushesTheMenuAndTheRestOfTheQueueStillRuns)
{
    start();
    LogCapture log;
    step({ key(SDLK_ESCAPE), key('q'), key(SDLK_ESCAPE), key('w') });
    EXPECT_EQ(2u, application.getStateCount()); // one menu, not two
    EXPECT_TRUE(log.has("DBG: Mode: BUILDING; Turret: 2"));
    EXPECT_TRUE(log.has("DBG: Mode: BUILDING; Turret: 3"));
    EXPECT_EQ(TowerDefense::BUILDING, game->getMode());
    EXPECT_EQ(Turret::AREA_OF_EFFECT, game->getBuildKind());
    EXPECT_TRUE(game->events.empty());
    for (int type : { 1, 3, 4, 5, 6 })
        EXPECT_TRUE(
            log.has("DBG: Application.removeListener: Kasowanie listenera typu " + std::to_string(type)));

    // Paused: its events go to the menu now.
    application.sendEvent(key('e'));
    EXPECT_TRUE(game->events.empty());
}

TEST_F(TowerDefenseGLTest, InAWindowSmallerThanThePictureClicksReachWhatIsDrawnUnderThem)
{
    start();
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    const Point base = pixelOf(FieldPos(1, 1)); // in the picture, the window still at its size
    const Point mine = centreOf(button(TowerDefense::MINE_BUTTON));
    const Point single = centreOf(button(TowerDefense::SINGLE_BUTTON));
    const ShrunkWindow shrunk(*render);
    ASSERT_EQ(Engine::Render::Render::FULLSCREEN_DESKTOP, render->getWindowMode());
    ASSERT_LT(render->getWidth(), render->getScreenWidth());
    application.setPointerMap([render](int x, int y, int* pictureX, int* pictureY) {
        return render->toPicture(x, y, pictureX, pictureY);
    });

    // One step of the real loop, with these mouse events arriving in its
    // first frame; the mouse stands where the last of them happens.
    uint32_t now = 1000;
    auto stepWith = [&](std::vector<SDL_Event> clicks) {
        int frame = 0;
        application.setClock([&now] { return now; });
        application.setPresentHook([&] {
            render->present();
            if (frame == 0) {
                for (SDL_Event& e : clicks)
                    SDL_PushEvent(&e);
            }
            now += 16;
            if (++frame == 2)
                application.quit();
        });
        application.run();
    };
    auto clickAt = [this](Point window) {
        input.mouseX = window.x;
        input.mouseY = window.y;
        SDL_Event e {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = window.x;
        e.button.y = window.y;
        return e;
    };

    // The drawn E button takes the click and, in a step of its own (the
    // loop's drawing ends a hover), the hover; not its neighbour.
    stepWith({ clickAt(shrunk.drawnAt(mine)) });
    step();
    EXPECT_TRUE(button(TowerDefense::MINE_BUTTON).hovered);
    EXPECT_FALSE(button(TowerDefense::AREA_BUTTON).hovered);
    EXPECT_EQ(TowerDefense::BUILDING, game->getMode());
    EXPECT_EQ(Turret::MINE, game->getBuildKind());

    // The bar left of the picture, level with the drawn Q button, is off the
    // picture: neither the side bar nor the board.
    const int barWidth = shrunk.drawnAt({ 0, 0 }).x;
    ASSERT_GT(barWidth, 2);
    const Point inBar { barWidth / 2, shrunk.drawnAt(single).y };
    stepWith({ clickAt(inBar) });
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_EQ(Turret::MINE, game->getBuildKind());

    // A tower built with a click on the drawn field.
    stepWith({ clickAt(shrunk.drawnAt(single)) });
    ASSERT_EQ(Turret::SINGLE_TARGET, game->getBuildKind());
    stepWith({ clickAt(shrunk.drawnAt(base)) });
    EXPECT_EQ(FieldPos(1, 1), game->getHoveredField());
    ASSERT_NE(nullptr, buildingAt(1, 1));
    EXPECT_EQ(Turret::SINGLE_TARGET, buildingAt(1, 1)->getType());
    application.setPresentHook(nullptr);
    application.setClock(nullptr);
}

TEST_F(TowerDefenseGLTest, AGameStartedInAWindowSmallerThanThePictureIsLaidOutInThePicture)
{
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    const ShrunkWindow shrunk(*render);
    ASSERT_LT(render->getWidth(), render->getScreenWidth());
    application.setPointerMap([render](int x, int y, int* pictureX, int* pictureY) {
        return render->toPicture(x, y, pictureX, pictureY);
    });
    start();
    const int c = render->getScreenWidth();
    const int d = render->getScreenHeight();
    EXPECT_EQ(d, game->getSideBar()->size.height);

    // Where the board's field is drawn: the camera's projection spread over
    // the buffer it is drawn into.
    Camera camera = game->getCamera();
    const Vec4 at = camera.project(game->getLevel().fieldCentre(FieldPos(1, 1)));
    const Point drawn { static_cast<int>(std::lround(at.x / camera.width * static_cast<float>(c))),
        d - static_cast<int>(std::lround(at.y / camera.height * static_cast<float>(d))) };
    const Point window = shrunk.drawnAt(drawn);
    input.mouseX = window.x;
    input.mouseY = window.y;
    step();
    EXPECT_EQ(FieldPos(1, 1), game->getHoveredField());
}
