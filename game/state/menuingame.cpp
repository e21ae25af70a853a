/*
 * Runs the menu laid over a running game, with a main window and a rules window built once in the
 * constructor. Each update, MenuInput::step fills the action word `flags`, actionOf turns it into
 * one action, and act carries it out. act returns false when the menu is leaving, and then the
 * word is not emptied. Leaving the rules window by either button rewrites the global rules mask
 * from its boxes.
 */
#include "game/state/menuingame.h"

#include "game/state/buttoncolumn.h"

// The interface texts' ids for the button tables.
#include "game/state/texts.h"

#include "engine/core/application.h"
#include "engine/render/render.h"
#include "game/rules.h"
#include "game/state/help.h"
#include "game/state/menuinput.h"

#include <utility>

using Engine::Core::AppEvent;
using Engine::Graphics::SpriteInstance;
using Engine::Render::Render;
using Game::UI::Window;

namespace Game::State {

namespace {

// The gap at 160 sets the menu and quit buttons apart from the rest.
const ButtonEntry MAIN_BUTTONS[] = {
    { TEXT_BACK_TO_GAME, MenuIngame::ID_BACK_TO_GAME, 64 },
    { TEXT_HELP, MenuIngame::ID_HELP, 96 },
    { TEXT_GAME_RULES, MenuIngame::ID_RULES, 128 },
    { TEXT_BACK_TO_MENU, MenuIngame::ID_BACK_TO_MENU, 192 },
    { TEXT_QUIT_PROGRAM, MenuIngame::ID_QUIT, 224 },
};
// The rule boxes stand from y 64 down, 32 apart, in bit order; the two
// buttons below them.
constexpr int FIRST_RULE_Y = 64;
// Both buttons apply the boxes first; actionOf tells them apart.
const ButtonEntry RULES_BUTTONS[] = {
    { TEXT_BACK_TO_GAME, MenuIngame::ID_BACK_TO_GAME, 352 },
    { TEXT_BACK, MenuIngame::ID_BACK, 416 },
};

// In the main window either id returns to the game, so Esc does. In the rules window either id
// applies the rules.
constexpr uint32_t LEAVE_IDS = MenuIngame::ID_BACK_TO_GAME | MenuIngame::ID_BACK;

} // namespace

MenuIngame::MenuIngame()
    : MenuIngame(Sink {})
{
}

// The four corners are sized once here and refilled by render every frame.
MenuIngame::MenuIngame(Sink clickSink)
    : sink(Game::soundSinkOrDefault(std::move(clickSink)))
    , cover(4)
{
    const Render* render = Render::getInstance();
    const int width = render->getScreenWidth();
    const int height = render->getScreenHeight();
    buildMainWindow(width, height);
    buildRulesWindow(width, height);
}

MenuIngame::~MenuIngame() = default;

void MenuIngame::buildMainWindow(int width, int height)
{
    const int x = (width - WIDGET_WIDTH) / 2;
    mainWindow.reset(new Window(width, height, SpriteInstance()));
    ButtonColumn::add(*mainWindow, MAIN_BUTTONS, x, WIDGET_WIDTH, WIDGET_HEIGHT, &flags);
}

void MenuIngame::buildRulesWindow(int width, int height)
{
    const int x = (width - WIDGET_WIDTH) / 2;
    rulesWindow.reset(new Window(width, height, SpriteInstance()));
    ruleColumn.build(*rulesWindow, x, FIRST_RULE_Y, WIDGET_WIDTH, WIDGET_HEIGHT);
    ButtonColumn::add(*rulesWindow, RULES_BUTTONS, x, WIDGET_WIDTH, WIDGET_HEIGHT, &flags);
}

bool MenuIngame::init(Application* application)
{
    app = application;
    listen();
    return true;
}

void MenuIngame::listen()
{
    for (int type : { AppEvent::KEY_DOWN, AppEvent::MOUSE_MOTION, AppEvent::MOUSE_DOWN })
        app->addListener(type, this);
}

// The word is emptied only when act returns true. That includes NONE, so bits this window does not
// act on (e.g. ID_RULES in the rules window) are dropped.
bool MenuIngame::update(float dt)
{
    MenuInput::step({ *app, *this, *currentWindow(), flags, ID_BACK, sink }, dt);
    if (flags == 0 || !act())
        return false;
    flags = 0;
    return false;
}

bool MenuIngame::act()
{
    switch (actionOf(current, flags)) {
    case Action::NONE:
        return true;
    case Action::BACK_TO_GAME:
        app->requestPop();
        return false;
    case Action::OPEN_HELP:
        app->pushState(new Help(sink));
        return true;
    case Action::OPEN_RULES:
        showRules();
        return true;
    // The first pop takes this menu, the second the game below it.
    case Action::BACK_TO_MENU:
        // This menu and the game below it; the main menu is resumed.
        app->requestPop();
        app->requestPop();
        return false;
    case Action::QUIT:
        app->quit();
        return false;
    case Action::APPLY_AND_BACK_TO_GAME:
        applyRules();
        app->requestPop();
        return false;
    case Action::APPLY_AND_SHOW_MAIN:
        applyRules();
        show(MAIN_WINDOW);
        return true;
    }
    return true;
}

void MenuIngame::show(WindowKind which)
{
    current = which;
    MenuInput::show(*app, *currentWindow());
}

void MenuIngame::showRules()
{
    show(RULES_WINDOW);
    ruleColumn.showRules();
}

// Clearing first makes the mask exactly the checked boxes, so a rule unchecked here is switched
// off.
void MenuIngame::applyRules()
{
    setRules(0);
    addRules(ruleColumn.checkedRules());
}

// In the rules window ID_BACK wins: a word of 1 | 256 gives APPLY_AND_SHOW_MAIN. In the main
// window the leave ids are tested before the others, so Esc together with Help in one step returns
// to the game.
MenuIngame::Action MenuIngame::actionOf(WindowKind window, uint32_t flags)
{
    if (window == RULES_WINDOW) {
        if (!(flags & LEAVE_IDS))
            return Action::NONE;
        return (flags & ID_BACK) ? Action::APPLY_AND_SHOW_MAIN : Action::APPLY_AND_BACK_TO_GAME;
    }
    if (flags & LEAVE_IDS)
        return Action::BACK_TO_GAME;
    if (flags & ID_HELP)
        return Action::OPEN_HELP;
    if (flags & ID_RULES)
        return Action::OPEN_RULES;
    if (flags & ID_BACK_TO_MENU)
        return Action::BACK_TO_MENU;
    if (flags & ID_QUIT)
        return Action::QUIT;
    return Action::NONE;
}

// The corners are refilled from the current screen size each frame, so the cover spans the whole
// screen.
void MenuIngame::render(float alpha)
{
    Render* render = Render::getInstance();
    render->setLayer(Render::LAYER_INTERFACE);
    const float width = static_cast<float>(render->getScreenWidth());
    const float height = static_cast<float>(render->getScreenHeight());
    cover[0] = Vec4(0.0f, 0.0f, 0.0f);
    cover[1] = Vec4(width, 0.0f, 0.0f);
    cover[2] = Vec4(width, height, 0.0f);
    cover[3] = Vec4(0.0f, height, 0.0f);
    render->drawPolygon(cover, COVER, COVER);
    currentWindow()->draw(alpha);
}

// Any value other than MAIN_WINDOW gives the rules window.
Window* MenuIngame::currentWindow() const
{
    return current == MAIN_WINDOW ? mainWindow.get() : rulesWindow.get();
}

bool MenuIngame::isOverlay() { return true; }

void MenuIngame::clear()
{
    if (app)
        app->removeListener(this);
}

void MenuIngame::pause() { clear(); }

// show with the same window forgets the pointer's old marks and tells the application the screen
// changed.
void MenuIngame::resume()
{
    listen();
    // Back from the help pages: the window shows again.
    show(current);
}

std::string MenuIngame::getName() { return "menu_ingame"; }

} // namespace Game::State
