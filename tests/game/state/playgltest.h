// PlayGLTest: the fixture of the suites that drive a real play state (and
// the in-game menu over it) through the application's event queues and the
// state's own update, with synthetic mouse, keyboard and modifier state.
//
// The state's sounds, the level's and the music box's land in lists; every
// rule is off at the start and the end of each test, and the game's
// generator is seeded with 1.
#pragma once

#include "engine/core/application.h"
#include "engine/render/render.h"
#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/state/towerdefense.h"
#include "game/ui/button.h"
#include "support/glfixture.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

class PlayGLTest : public GLTest {
protected:
    using TowerDefense = Game::State::TowerDefense;
    using AppEvent = Engine::Core::AppEvent;

    Application application;
    TowerDefense* game = nullptr; // owned by the application once pushed
    TowerDefense::Input input; // what the state reads in its next step
    std::vector<std::string> sounds; // the state's own (and its menus')
    std::vector<std::string> levelSounds;
    std::vector<std::string> notes;
    int width = 0;
    int height = 0;

    void SetUp() override
    {
        GLTest::SetUp(); // starts the renderer on the first test
        width = Engine::Render::Render::getInstance()->getWidth();
        height = Engine::Render::Render::getInstance()->getHeight();
        Game::setRules(0);
        Game::Random::seed(1);
    }
    void TearDown() override
    {
        application.clear();
        Game::setRules(0);
    }

    TowerDefense::Seams seams()
    {
        TowerDefense::Seams seams;
        seams.input = [this] { return input; };
        seams.sounds = [this](const std::string& file, int) { sounds.push_back(file); };
        seams.levelSounds = [this](const std::string& file, int) { levelSounds.push_back(file); };
        seams.music = [this](const std::string& file, int) { notes.push_back(file); };
        return seams;
    }

    // Pushes a play state (or one made by the test) with the fixture's seams.
    void start(float resources = 20.0f, float baseHp = 5.0f, int columns = 7, int rows = 7)
    {
        push(new TowerDefense(resources, baseHp, columns, rows, seams()));
    }
    void push(TowerDefense* state)
    {
        game = state;
        ASSERT_TRUE(application.pushState(game));
        hoverOffBoard();
    }

    // One step of the play state with these events in its queue.
    void step(std::initializer_list<AppEvent> events = {})
    {
        for (const AppEvent& event : events)
            application.sendEvent(event);
        game->update(0.016f);
    }
    static AppEvent key(int code) { return { AppEvent::KEY_DOWN, code, 0, 0 }; }
    static AppEvent press(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        return { AppEvent::MOUSE_DOWN, x, y, button };
    }
    // A left click where the mouse is.
    AppEvent click() const { return press(input.mouseX, input.mouseY); }

    // The window pixel under a field's centre, by the engine's camera.
    Game::UI::Point pixelOf(const Game::FieldPos& pos) const
    {
        Camera camera = game->getCamera();
        const Vec4 at = camera.project(game->getLevel().fieldCentre(pos));
        return { static_cast<int>(std::lround(at.x)), height - static_cast<int>(std::lround(at.y)) };
    }
    void hover(const Game::FieldPos& pos)
    {
        const Game::UI::Point at = pixelOf(pos);
        input.mouseX = at.x;
        input.mouseY = at.y;
    }
    // The mouse at a corner of the screen right of the side bar that lies
    // off the board.
    void hoverOffBoard()
    {
        const Camera& camera = game->getCamera();
        for (int y : { 0, height - 1 }) {
            for (int x : { width - 1, 128 }) {
                Vec4 origin, ray;
                camera.unproject(x, y, &origin, &ray);
                const Game::FieldPos pos = game->getLevel().fieldAt(TowerDefense::groundPoint(origin, ray));
                if (game->getLevel().getField(pos))
                    continue;
                input.mouseX = x;
                input.mouseY = y;
                return;
            }
        }
        ADD_FAILURE() << "every corner of the screen shows the board";
    }
    // Puts the real pointer at (x, y) of the renderer's window, where the
    // menus read it (Application::getPointer), and waits until SDL's mouse
    // state has it there; the events the move made are dropped.
    static void warpPointer(int x, int y)
    {
        SDL_WarpMouseInWindow(Engine::Render::Render::getInstance()->getWindow(), x, y);
        int mouseX = -1;
        int mouseY = -1;
        for (int tries = 0; tries < 200 && (mouseX != x || mouseY != y); ++tries) {
            SDL_PumpEvents();
            SDL_GetMouseState(&mouseX, &mouseY);
            if (mouseX != x || mouseY != y)
                SDL_Delay(10);
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_EQ(x, mouseX) << "the pointer did not come to its place";
        ASSERT_EQ(y, mouseY) << "the pointer did not come to its place";
    }
    // The centre of a side-bar button.
    static Game::UI::Point centreOf(const Game::UI::Button& button)
    {
        return { button.position.x + button.size.width / 2, button.position.y + button.size.height / 2 };
    }
    const Game::UI::Button& button(TowerDefense::SideButton which) const { return *game->getButton(which); }
    Game::Turret* buildingAt(int x, int y)
    {
        return game->getLevel().getField(Game::FieldPos(x, y))->building;
    }
};
