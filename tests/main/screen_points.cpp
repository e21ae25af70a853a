// screen_points: where the widgets and the board fields of the real program
// lie on the screen, for scripts that drive the program with X input
// (tests/main/end_to_end.sh, tools/take_screenshot.sh).
//
//   screen_points [COLUMNS ROWS]      (run in data/, on the program's display)
//
// It starts the renderer as the program entry does (the same size, title and
// window mode), makes each state the way the program makes it, and prints
// one line "NAME X Y" per clickable thing with the pixel of its centre,
// origin at the window's top left, followed by "W H", the size, for a
// widget:
//   screen W H                        the window's size
//   menu.main.ID, menu.new_game.ID, menu.own_rules.ID   main-menu buttons
//   menu.own_rules.box.BIT            its rule check boxes
//   ingame.main.ID, ingame.rules.ID, ingame.rules.box.BIT   in-game menu
//   help.PAGE.ID                      help buttons of pages 0 and 2
//   game.side.ID                      the play state's side-bar buttons
//   tutorial.next                     the tutorial's Next button
//   field.X.Y                         the centre of field (X, Y) of a board
//                                     of COLUMNS x ROWS (default 7 x 7) under
//                                     the camera a game starts with
// IDs are the ids the buttons set in their state's action word. A field
// line is written only when the pixel is on the screen and the play state's
// own picking maps it back to that field. The log goes to standard error
// (errors and warnings only). Exit code 1 when the renderer or a state does
// not start.
#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/render/render.h"
#include "game/startup.h"
#include "game/state/help.h"
#include "game/state/menu.h"
#include "game/state/menuingame.h"
#include "game/state/towerdefense.h"
#include "game/state/tutorial.h"
#include "game/ui/button.h"
#include "game/ui/checkbutton.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using Engine::Render::Render;
using Game::FieldPos;
using Game::Startup;
using Game::State::Help;
using Game::State::Menu;
using Game::State::MenuIngame;
using Game::State::TowerDefense;
using Game::State::Tutorial;
using Game::UI::Button;
using Game::UI::CheckButton;
using Game::UI::Panel;

namespace {

void print(const std::string& name, int x, int y) { std::printf("%s %d %d\n", name.c_str(), x, y); }

// The widget's centre, then its size.
void printCentre(const std::string& name, const Panel& widget)
{
    std::printf("%s %d %d %d %d\n", name.c_str(), widget.position.x + widget.size.width / 2,
        widget.position.y + widget.size.height / 2, widget.size.width, widget.size.height);
}

// The window's buttons by id and its check boxes by rule bit (they stand in
// bit order).
void printWindow(const std::string& prefix, const Panel* window)
{
    if (!window)
        return;
    int box = 0;
    for (const Panel* child : window->children) {
        if (const auto* button = dynamic_cast<const Button*>(child))
            printCentre(prefix + "." + std::to_string(button->id), *button);
        else if (dynamic_cast<const CheckButton*>(child))
            printCentre(prefix + ".box." + std::to_string(1 << box++), *child);
    }
}

bool printMenus(Application& app)
{
    Menu menu;
    if (!menu.init(&app))
        return false;
    printWindow("menu.main", menu.getWindow(Menu::MAIN_WINDOW));
    printWindow("menu.new_game", menu.getWindow(Menu::NEW_GAME_WINDOW));
    printWindow("menu.own_rules", menu.getWindow(Menu::OWN_RULES_WINDOW));
    menu.clear();

    MenuIngame ingame;
    if (!ingame.init(&app))
        return false;
    printWindow("ingame.main", ingame.getWindow(MenuIngame::MAIN_WINDOW));
    printWindow("ingame.rules", ingame.getWindow(MenuIngame::RULES_WINDOW));
    ingame.clear();

    Help help;
    if (!help.init(&app))
        return false;
    printWindow("help.0", help.getWindow());
    help.changeMenu(Help::PAGE_BUILDINGS);
    printWindow("help.2", help.getWindow());
    help.clear();
    return true;
}

// The field centres as the game's camera shows them, each checked against
// the play state's own picking of the field under a pixel.
void printFields(TowerDefense& game, int columns, int rows, int screenWidth, int screenHeight)
{
    Camera camera = game.getCamera();
    const Game::Level& level = game.getLevel();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const FieldPos field(x, y);
            const Vec4 up = camera.project(level.fieldCentre(field)); // y from the bottom
            const int px = static_cast<int>(std::lround(up.x));
            const int py = screenHeight - static_cast<int>(std::lround(up.y));
            if (px < 0 || px >= screenWidth || py < 0 || py >= screenHeight)
                continue;
            Vec4 origin, ray;
            camera.unproject(px, py, &origin, &ray);
            if (level.fieldAt(TowerDefense::groundPoint(origin, ray)) == field)
                print("field." + std::to_string(x) + "." + std::to_string(y), px, py);
        }
    }
}

bool printPlay(Application& app, int columns, int rows, int screenWidth, int screenHeight)
{
    TowerDefense game(6.66f, 7.0f, columns, rows);
    const bool started = game.init(&app);
    if (started) {
        printWindow("game.side", game.getSideBar());
        printFields(game, columns, rows, screenWidth, screenHeight);
    }
    game.clear();
    if (!started)
        return false;

    Tutorial tutorial;
    const bool tutorialStarted = tutorial.init(&app);
    if (tutorialStarted && tutorial.getNextButton())
        printCentre("tutorial.next", *tutorial.getNextButton());
    tutorial.clear();
    return tutorialStarted;
}

int boardSide(const char* text)
{
    const int side = std::atoi(text);
    return side > 0 ? side : Tutorial::BOARD_SIZE;
}

} // namespace

int main(int argc, char** argv)
{
    Log::setFile(stderr);
    Log::setLevelMask(3);
    const int columns = argc > 2 ? boardSide(argv[1]) : Tutorial::BOARD_SIZE;
    const int rows = argc > 2 ? boardSide(argv[2]) : Tutorial::BOARD_SIZE;

    Application app;
    if (!app.init())
        return 1;
    Render* render = Render::getInstance();
    if (!render->init(Startup::WINDOW_WIDTH, Startup::WINDOW_HEIGHT, "Tulbenki", "image/icon.png",
            Render::FULLSCREEN_DESKTOP))
        return 1;
    const int width = render->getWidth();
    const int height = render->getHeight();
    print("screen", width, height);
    const bool ok = printMenus(app) && printPlay(app, columns, rows, width, height);
    app.clear();
    render->free();
    app.shutdown();
    return ok ? 0 : 1;
}
