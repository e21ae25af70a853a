// A whole game played to its win through the main menu and the play state,
// with the player's own keys and clicks and Space held to run the level three
// times a step.
//
// Own rules with every switch off on the smallest board the menu allows
// (4 x 4). A tulben field cannot go on the burrow's fields while they are the
// enemy's, and only an area tower next to it ends a burrow: an area tower on
// (1,1) wins (2,2) for the player, a second one there sends the burrow on
// (3,3) into panic once its first waves are due (15 s of spawning and 5 s of
// pause) and, the tower still standing, destroys it when the panic's pause is
// over 5 s later. The tower then holds the burrow's fields, so the player owns
// the whole board and no new burrow appears; the towers' own fields are
// planted last.
#include "game/state/menu.h"

#include "playgltest.h"

#include "game/tspawner.h"
#include "game/turret.h"
#include "game/ui/valueselector.h"
#include "support/logcapture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Game::FieldPos;
using Game::TSpawner;
using Game::Turret;
using Game::State::Menu;

namespace {

class WholeGameGLTest : public PlayGLTest {
protected:
    Menu* menu = nullptr; // owned by the application once pushed
    float seconds = 0.0f; // game time: the level's steps so far

    // Main menu: "Nowa gra", "Własne zasady", no rule checked, both sizes
    // lowered from 7 to 4, "Start".
    void startOwnRulesOnTheSmallestBoard()
    {
        Menu::Seams menuSeams;
        menuSeams.sounds = [this](const std::string& file, int) { sounds.push_back(file); };
        menuSeams.makeGame = [this](const Menu::Preset& preset) {
            game = new TowerDefense(preset.resources, preset.baseHp, preset.width, preset.height, seams());
            return game;
        };
        menu = new Menu(menuSeams);
        ASSERT_TRUE(application.pushState(menu));
        menuStep({ widgetAt(64) });
        menuStep({ widgetAt(192) });
        ASSERT_EQ(Menu::OWN_RULES_WINDOW, menu->getCurrent());
        menuStep(); // the selectors place their buttons
        for (int selector : { 8, 9 }) {
            const auto& size = dynamic_cast<const Game::UI::ValueSelector&>(
                *menu->getWindow(Menu::OWN_RULES_WINDOW)->children[selector]);
            for (int i = Menu::BOARD_MIN; i < Menu::BOARD_INITIAL; ++i)
                menuStep({ press(size.minus->position.x + size.minus->size.width / 2,
                    size.minus->position.y + size.minus->size.height / 2) });
            ASSERT_EQ(Menu::BOARD_MIN, size.value);
        }
        menuStep({ widgetAt(416) });
        ASSERT_EQ(2u, application.getStateCount());
        ASSERT_NE(nullptr, game);
        EXPECT_EQ(std::vector<std::string>(9, "sounds/gui_click.ogg"), sounds);
        sounds.clear();
        hoverOffBoard();
    }
    void menuStep(std::initializer_list<AppEvent> events = {})
    {
        for (const AppEvent& event : events)
            application.sendEvent(event);
        menu->update(0.016f);
    }
    AppEvent widgetAt(int y) const { return press(width / 2, y + 16); }

    // One step with Space held: three steps of the level.
    void play(std::initializer_list<AppEvent> events = {})
    {
        input.space = true;
        step(events);
        seconds += 3 * 0.016f;
    }
    // Plays until done() holds, at most for the given game time; false when
    // it never did.
    bool playUntil(const std::function<bool()>& done, float limit)
    {
        const float end = seconds + limit;
        while (!done()) {
            if (seconds > end)
                return false;
            play();
        }
        return true;
    }
    // The mouse on the field's centre, right of the side bar, and the keys
    // and clicks of one step there.
    void at(const FieldPos& pos, std::initializer_list<AppEvent> events)
    {
        hover(pos);
        ASSERT_GE(input.mouseX, TowerDefense::SIDE_BAR_WIDTH) << pos.x << "," << pos.y;
        play(events);
        EXPECT_EQ(pos, game->getHoveredField());
    }
    // R and a click: a tulben field on the field.
    void plant(const FieldPos& pos)
    {
        at(pos, { key('r'), click() });
        ASSERT_NE(nullptr, building(pos)) << pos.x << "," << pos.y;
        EXPECT_EQ(Turret::TULBEN_FIELD, building(pos)->getType());
        EXPECT_EQ(TowerDefense::NONE, game->getMode());
    }
    // A click selects the tower, C removes it.
    void removeTower(const FieldPos& pos)
    {
        at(pos, { click(), key('c') });
        EXPECT_EQ(nullptr, building(pos)) << pos.x << "," << pos.y;
        EXPECT_EQ(TowerDefense::NONE, game->getMode());
    }
    Turret* building(const FieldPos& pos) { return game->getLevel().getField(pos)->building; }
    int owner(int x, int y) { return game->getLevel().getField(FieldPos(x, y))->owner; }
    static std::string stateChange(const TSpawner* burrow, int from, const char* to)
    {
        char line[128];
        std::snprintf(line, sizeof line, "DBG: %p: state change (from: %d to: %s)",
            static_cast<const void*>(burrow), from, to);
        return line;
    }
};

} // namespace

TEST_F(WholeGameGLTest, OwnRulesOnFourByFourAreWonOnceTwoAreaTowersHaveDestroyedTheBurrow)
{
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(startOwnRulesOnTheSmallestBoard());
    Game::Level& level = game->getLevel();
    ASSERT_EQ(0, Game::getRules());
    ASSERT_EQ(4, level.getWidth());
    ASSERT_EQ(4, level.getHeight());
    const FieldPos home(3, 3);
    auto* burrow = dynamic_cast<TSpawner*>(building(home));
    ASSERT_NE(nullptr, burrow);
    // The base holds the 3x3 round (0,0), the burrow its field and the two
    // neighbours on the board.
    const int start[4][4] = { { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, { 0, 0, 0, 2 }, { 0, 0, 2, 2 } };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(start[y][x], owner(x, y)) << x << "," << y;

    // W on (1,1): its 3x3 takes (2,2); W on (2,2), next to the burrow.
    for (const FieldPos& pos : { FieldPos(1, 1), FieldPos(2, 2) }) {
        at(pos, { key('w'), click() });
        ASSERT_NE(nullptr, building(pos));
        EXPECT_EQ(Turret::AREA_OF_EFFECT, building(pos)->getType());
    }
    EXPECT_EQ(std::vector<std::string>(2, "sounds/gui_click.ogg"), levelSounds);
    const int towers[4][4] = { { 1, 1, 1, 0 }, { 1, 1, 1, 1 }, { 1, 1, 1, 2 }, { 0, 1, 2, 2 } };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(towers[y][x], owner(x, y)) << x << "," << y;

    // Every field but the base's, the towers' and the burrow's takes a
    // tulben field; the burrow's neighbours refuse one while they are the
    // enemy's.
    const FieldPos free[] = { FieldPos(1, 0), FieldPos(2, 0), FieldPos(3, 0), FieldPos(0, 1), FieldPos(2, 1),
        FieldPos(3, 1), FieldPos(0, 2), FieldPos(1, 2), FieldPos(0, 3), FieldPos(1, 3) };
    for (const FieldPos& pos : free)
        plant(pos);
    EXPECT_EQ(10u, level.tulbenFieldCount);
    at(FieldPos(2, 3), { key('r'), click() });
    EXPECT_EQ(nullptr, building(FieldPos(2, 3)));
    EXPECT_EQ((std::vector<std::string> { "WARN: Nie mozna zbudowac wiezy gracza na polu przeciwnika",
                  "WARN: Nie udalo sie wstawic wiezy" }),
        log.problems());
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_error.ogg" }, sounds);
    play({ press(input.mouseX, input.mouseY, SDL_BUTTON_RIGHT) });
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_EQ(TSpawner::SPAWNING, burrow->state);
    log.clear();

    // The burrow's first waves would be due after 15 + 5 s: it panics
    // instead, with the area tower in its 3x3.
    ASSERT_TRUE(playUntil([&] { return burrow->state == TSpawner::PANIC; }, 30.0f));
    EXPECT_NEAR(20.0f, seconds, 0.1f);
    EXPECT_TRUE(log.has(stateChange(burrow, TSpawner::SPAWNING, "initStateNormal")));
    EXPECT_TRUE(log.has(stateChange(burrow, TSpawner::NORMAL, "initStatePanic")));
    EXPECT_EQ(1u, level.spawnerCount);
    EXPECT_TRUE(level.units.empty()); // no spawning, no panic wave

    // The panic's pause is over with the tower still there: destroyed.
    ASSERT_TRUE(playUntil([&] { return building(home) == nullptr; }, 10.0f));
    EXPECT_NEAR(25.0f, seconds, 0.1f);
    EXPECT_EQ(0u, level.spawnerCount);
    // The tower on (2,2) holds the burrow's three fields now: the whole board
    // is the player's, so no burrow is placed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Game::Owner::PLAYER, owner(x, y)) << x << "," << y;
    play();
    EXPECT_EQ(0.0f, level.spawnerTimer);
    EXPECT_EQ(TowerDefense::RUNNING, game->getResult());

    // The burrow's fields, then each tower's field once it is removed.
    for (const FieldPos& pos : { FieldPos(3, 3), FieldPos(2, 3), FieldPos(3, 2) })
        plant(pos);
    removeTower(FieldPos(1, 1));
    EXPECT_TRUE(log.has("DBG: Mode: SELECTED; Field: 1,1"));
    EXPECT_TRUE(log.has("INFO: Usunieto wieze, zasoby: 6.66 (+-12.50)"));
    plant(FieldPos(1, 1));
    removeTower(FieldPos(2, 2));
    EXPECT_EQ(14u, level.tulbenFieldCount);
    EXPECT_EQ(TowerDefense::RUNNING, game->getResult());
    EXPECT_EQ("6.66\n", game->getHeadsUp().text);
    plant(FieldPos(2, 2));
    EXPECT_EQ(15u, level.tulbenFieldCount);
    EXPECT_EQ(TowerDefense::WON, game->getResult());
    EXPECT_TRUE(log.problems().empty());
    EXPECT_EQ(1u, sounds.size()); // the one refusal

    // From the next step on the heads-up text shows the win and the side bar
    // is off; the game takes no more buildings, but its level lives on.
    log.clear();
    at(FieldPos(2, 2), { key('r') });
    EXPECT_EQ("Wygrana!", game->getHeadsUp().text);
    EXPECT_EQ(TowerDefense::NONE, game->getMode());
    EXPECT_TRUE(log.has("DBG: Mode: BUILDING; Turret: 1"));
    EXPECT_TRUE(log.has("DBG: Mode: NONE"));
    for (int i = 0; i < TowerDefense::SIDE_BUTTON_COUNT; ++i)
        EXPECT_FALSE(button(static_cast<TowerDefense::SideButton>(i)).enabled) << i;
    ASSERT_TRUE(playUntil([&] { return building(FieldPos(2, 2))->upgradeLevel == 1; }, 11.0f));
    EXPECT_EQ("Wygrana!", game->getHeadsUp().text);
    EXPECT_EQ(TowerDefense::WON, game->getResult());
    EXPECT_LT(seconds, 40.0f);
}
