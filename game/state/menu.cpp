/*
 * Runs the main menu as four full-screen windows of buttons that exist only between resume and
 * pause. Each update, MenuInput::step drains the queued events into the action word `flags`.
 * actionOf then looks the word up in the current window's dispatch table, and act carries out the
 * one action it finds. That action shows another window, pushes a state, or quits. The game and
 * tutorial states come from the seams' makers. A preset or "Start" sets the global rules mask just
 * before the push.
 */
#include "game/state/menu.h"

#include "game/state/buttoncolumn.h"

// The main menu's copy of the shared interface texts.
#include "game/state/texts.h"

#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/graphics/imagemanager.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "engine/sound/soundplayer.h"
#include "game/state/help.h"
#include "game/state/menuinput.h"
#include "game/state/towerdefense.h"
#include "game/state/tutorial.h"
#include "game/ui/button.h"
#include "game/ui/checkbutton.h"
#include "game/ui/valueselector.h"

#include <utility>

using Engine::Core::AppEvent;
using Engine::Graphics::ImagePtr;
using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::UI::Button;
using Game::UI::CheckButton;
using Game::UI::Point;
using Game::UI::ValueSelector;
using Game::UI::Window;

namespace Game::State {

namespace {

// The options button is made with the main window but has no place in it.
constexpr int NOT_PLACED = -1;
// Main-window buttons with their y in the window; the entry marked NOT_PLACED goes to
// optionsButton instead.
const ButtonEntry MAIN_BUTTONS[] = {
    { TEXT_NEW_GAME, Menu::ID_NEW_GAME, 64 },
    { TEXT_TUTORIAL, Menu::ID_TUTORIAL, 96 },
    { TEXT_OPTIONS, Menu::ID_OPTIONS, NOT_PLACED },
    { TEXT_HELP, Menu::ID_HELP, 128 },
    { TEXT_EXIT, Menu::ID_EXIT, 192 },
};
// Back stands at 256, leaving one empty 32-pixel row under "own rules" at 192.
const ButtonEntry NEW_GAME_BUTTONS[] = {
    { TEXT_PRESET_SANDBOX, Menu::ID_SANDBOX, 64 },
    { TEXT_PRESET_EASY, Menu::ID_EASY, 96 },
    { TEXT_PRESET_MEDIUM, Menu::ID_MEDIUM, 128 },
    { TEXT_PRESET_HARD, Menu::ID_HARD, 160 },
    { TEXT_OWN_RULES, Menu::ID_OWN_RULES, 192 },
    { TEXT_BACK, Menu::ID_BACK, 256 },
};
// The own-rules window: the rule boxes from y 64 down, 32 apart, in bit
// order, then the two selectors and the two buttons.
constexpr int FIRST_RULE_Y = 64;
// Below the rule boxes: if Rule::COUNT were 8, the last box would be at 64 + 7 * 32 = 288, and 320
// is the row after it.
constexpr int BOARD_WIDTH_Y = 320;
constexpr int BOARD_HEIGHT_Y = 352;
// Start at 416 leaves one empty row below the height selector, which ends at 352 + 32 = 384.
const ButtonEntry OWN_RULES_BUTTONS[] = {
    { TEXT_START, Menu::ID_START, 416 },
    { TEXT_BACK, Menu::ID_BACK, 480 },
};
// The options window: the sound box, the music box, then Back at 160 after one empty row.
constexpr int SOUND_Y = 64;
constexpr int MUSIC_Y = 96;
const ButtonEntry OPTIONS_BUTTONS[] = {
    { TEXT_BACK, Menu::ID_BACK, 160 },
};

// Each window's tests of the action word, in the order they are tried.
struct Dispatch {
    // A mask of button ids; the test holds when the action word shares any bit with it.
    uint32_t ids;
    Menu::Action action;
};
using A = Menu::Action;
// Exit and Back share one entry, so Esc in the main window quits. New game is tried first: a word
// of 1 | 16 gives SHOW_NEW_GAME.
const Dispatch MAIN_DISPATCH[] = {
    { Menu::ID_NEW_GAME, A::SHOW_NEW_GAME },
    { Menu::ID_TUTORIAL, A::START_TUTORIAL },
    { Menu::ID_OPTIONS, A::SHOW_OPTIONS },
    { Menu::ID_HELP, A::OPEN_HELP },
    { Menu::ID_EXIT | Menu::ID_BACK, A::QUIT },
};
// Back (a click or Esc) leads from the presets to the main window.
const Dispatch NEW_GAME_DISPATCH[] = {
    { Menu::ID_SANDBOX, A::START_SANDBOX },
    { Menu::ID_EASY, A::START_EASY },
    { Menu::ID_MEDIUM, A::START_MEDIUM },
    { Menu::ID_HARD, A::START_HARD },
    { Menu::ID_OWN_RULES, A::SHOW_OWN_RULES },
    { Menu::ID_BACK, A::SHOW_MAIN },
};
// Back from the own rules returns to the new-game window, not to the main one.
const Dispatch OWN_RULES_DISPATCH[] = {
    { Menu::ID_START, A::START_OWN_RULES },
    { Menu::ID_BACK, A::SHOW_NEW_GAME },
};
const Dispatch OPTIONS_DISPATCH[] = {
    { Menu::ID_BACK, A::SHOW_MAIN },
};

// Scans the table in order and returns the action of the first entry sharing a bit with `flags`. A
// zero word, or one whose bits no entry names, gives NONE.
template <size_t N> Menu::Action firstOf(const Dispatch (&table)[N], uint32_t flags)
{
    for (const Dispatch& test : table) {
        if (flags & test.ids)
            return test.action;
    }
    return A::NONE;
}

// The four presets, in the order of their buttons.
constexpr int ALL_RULES = (1 << Rule::COUNT) - 1;
constexpr int SANDBOX_RULES = Rule::ENEMY_SPAWNING | Rule::ENEMY_EXPANSION | Rule::ENEMY_PREFERS_TULBEN;
// Every bit up to and including ENEMY_PREFERS_TULBEN's; this holds only while that rule is a
// single bit.
constexpr int FIRST_SIX_RULES = Rule::ENEMY_PREFERS_TULBEN * 2 - 1; // bits 1 to 32
// Every rule except ENEMY_PREFERS_TULBEN.
constexpr int HARD_RULES = ALL_RULES & ~Rule::ENEMY_PREFERS_TULBEN;
// Fields are rules, resources, base hp, width, height. The order must follow
// START_SANDBOX..START_HARD, because presetOf indexes this array by the action's offset.
const Menu::Preset PRESETS[] = {
    { SANDBOX_RULES, 9001.0f, 1.0f, 20, 20 },
    { FIRST_SIX_RULES, 6.66f, 7.0f, 7, 7 },
    { FIRST_SIX_RULES, 6.66f, 6.0f, 14, 14 },
    { HARD_RULES, 6.66f, 5.0f, 20, 20 },
};
// What "Start" of own rules begins with besides the boxes and the board.
constexpr float OWN_RULES_RESOURCES = 6.66f;
// The same base hp as the hard preset.
constexpr float OWN_RULES_BASE_HP = 5.0f;

// The state returned goes straight into pushState.
TowerDefense* makeDefaultGame(const Menu::Preset& preset)
{
    return new TowerDefense(preset.resources, preset.baseHp, preset.width, preset.height);
}

// Returned as TowerDefense*, so Tutorial converts to it.
TowerDefense* makeDefaultTutorial() { return new Tutorial(); }

} // namespace

// Delegates with every seam empty, so the other constructor puts in all three defaults.
Menu::Menu()
    : Menu(Seams {})
{
}

Menu::Menu(Seams given)
    : seams(std::move(given))
{
    // Empty makers are filled so that act never calls an empty std::function, which would throw
    // std::bad_function_call.
    seams.sounds = Game::soundSinkOrDefault(std::move(seams.sounds));
    if (!seams.makeGame)
        seams.makeGame = makeDefaultGame;
    if (!seams.makeTutorial)
        seams.makeTutorial = makeDefaultTutorial;
}

Menu::~Menu() = default;

// app is stored before resume because listen registers with it. This load only decides the result;
// resume loads the picture again.
bool Menu::init(Application* application)
{
    app = application;
    background = ImagePtr(std::string(BACKGROUND));
    // On failure resume is skipped, so no listener is registered and no window is built.
    if (!background)
        return false;
    resume();
    return true;
}

void Menu::listen()
{
    for (int type : { AppEvent::KEY_DOWN, AppEvent::MOUSE_MOTION, AppEvent::MOUSE_DOWN })
        app->addListener(type, this);
}

// Order matters: the windows must exist before the next update or render, which both dereference
// the current window.
void Menu::resume()
{
    listen();
    buildWindows();
    background = ImagePtr(std::string(BACKGROUND));
    // The picture is read again after every pause; one that has gone since
    // the start leaves the menu without a background rather than without a
    // menu.
    if (!background)
        Log::warning(LOG_HERE, "Nie udalo sie wczytac tla menu \"%s\", menu bez tla", BACKGROUND);
    // Every return from a pushed state starts again at the main window.
    current = MAIN_WINDOW;
}

// The menu hears no events while a pushed state runs, and its widgets are freed until resume
// rebuilds them.
void Menu::pause()
{
    app->removeListener(this);
    dropWindows();
    background = ImagePtr();
}

// Building again replaces any windows left. With a 1280-wide screen the column starts at x = (1280
// - 640) / 2 = 320.
void Menu::buildWindows()
{
    const Render* render = Render::getInstance();
    const int width = render->getScreenWidth();
    const int height = render->getScreenHeight();
    for (Game::UI::WindowPtr& window : windows)
        window.reset(new Window(width, height, SpriteInstance()));
    const int x = (width - WIDGET_WIDTH) / 2;
    buildMainWindow(x);
    buildNewGameWindow(x);
    buildOwnRulesWindow(x);
    buildOptionsWindow(x);
}

// Every button gets the action word and its own id.
void Menu::buildMainWindow(int x)
{
    Window& window = *windows[MAIN_WINDOW];
    for (const ButtonEntry& entry : MAIN_BUTTONS) {
        // The unplaced button is owned by the menu and sits in no window, so no click ever reaches
        // it.
        if (entry.y == NOT_PLACED)
            optionsButton.reset(
                new Button(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[entry.label], &flags, entry.id));
        else
            window.addChild(new Button(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[entry.label], &flags, entry.id),
                Point { x, entry.y }, true);
    }
}

void Menu::buildNewGameWindow(int x)
{
    Window& window = *windows[NEW_GAME_WINDOW];
    ButtonColumn::add(window, NEW_GAME_BUTTONS, x, WIDGET_WIDTH, WIDGET_HEIGHT, &flags);
}

// The window owns the boxes and selectors. addChild's returned pointer is cast back so the menu
// can read the selectors' values at "Start".
void Menu::buildOwnRulesWindow(int x)
{
    Window& window = *windows[OWN_RULES_WINDOW];
    ruleColumn.build(window, x, FIRST_RULE_Y, WIDGET_WIDTH, WIDGET_HEIGHT);
    boardWidth = static_cast<ValueSelector*>(
        window.addChild(new ValueSelector(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[TEXT_BOARD_WIDTH], BOARD_MIN,
                            BOARD_MAX, BOARD_INITIAL),
            Point { x, BOARD_WIDTH_Y }, true));
    boardHeight = static_cast<ValueSelector*>(
        window.addChild(new ValueSelector(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[TEXT_BOARD_HEIGHT], BOARD_MIN,
                            BOARD_MAX, BOARD_INITIAL),
            Point { x, BOARD_HEIGHT_Y }, true));
    ButtonColumn::add(window, OWN_RULES_BUTTONS, x, WIDGET_WIDTH, WIDGET_HEIGHT, &flags);
}

// The boxes get no action word or id, so toggling them sets no bit and act never sees them.
void Menu::buildOptionsWindow(int x)
{
    // Shown as the sound player has them; nothing reads them back.
    const SoundPlayer* sound = SoundPlayer::getInstance();
    Window& window = *windows[OPTIONS_WINDOW];
    window.addChild(new CheckButton(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[TEXT_SOUND], sound->isSoundOn()),
        Point { x, SOUND_Y }, true);
    window.addChild(new CheckButton(WIDGET_WIDTH, WIDGET_HEIGHT, Texts[TEXT_MUSIC], sound->isMusicOn()),
        Point { x, MUSIC_Y }, true);
    ButtonColumn::add(window, OPTIONS_BUTTONS, x, WIDGET_WIDTH, WIDGET_HEIGHT, &flags);
}

// The raw pointers into the windows (rule column, selectors) are reset together with the windows,
// so none is left pointing at freed widgets.
void Menu::dropWindows()
{
    for (Game::UI::WindowPtr& window : windows)
        window.reset();
    optionsButton.reset();
    ruleColumn = RuleColumn();
    boardWidth = nullptr;
    boardHeight = nullptr;
}

// Needs the windows built: currentWindow() is dereferenced, so update must come after a resume.
bool Menu::update(float dt)
{
    MenuInput::step({ *app, *this, *currentWindow(), flags, ID_BACK, seams.sounds }, dt);
    if (flags == 0)
        return false;
    // A push pauses the menu and drops its windows: after act only the
    // action word is touched.
    act();
    // The word is emptied after every step that set bits, including bits no entry in this window
    // names.
    flags = 0;
    return false;
}

// Only one action per step, the first the current window's table finds, even when several bits are
// set.
void Menu::act()
{
    const Action action = actionOf(current, flags);
    switch (action) {
    case Action::NONE:
        break;
    case Action::SHOW_MAIN:
        show(MAIN_WINDOW);
        break;
    case Action::SHOW_NEW_GAME:
        show(NEW_GAME_WINDOW);
        break;
    case Action::SHOW_OWN_RULES:
        showOwnRules();
        break;
    case Action::SHOW_OPTIONS:
        show(OPTIONS_WINDOW);
        break;
    case Action::START_TUTORIAL:
        app->pushState(seams.makeTutorial());
        break;
    case Action::OPEN_HELP:
        app->pushState(new Help(seams.sounds));
        break;
    case Action::QUIT:
        app->quit();
        break;
    case Action::START_SANDBOX:
    case Action::START_EASY:
    case Action::START_MEDIUM:
    case Action::START_HARD:
        // The four cases lie in presetOf's range, so the pointer is never null here.
        startGame(*presetOf(action));
        break;
    case Action::START_OWN_RULES:
        startOwnRules();
        break;
    }
}

// current changes first so that MenuInput::show gets the new window.
void Menu::show(WindowKind which)
{
    current = which;
    MenuInput::show(*app, *currentWindow());
}

// Once the window is current, the rule column sets its boxes.
void Menu::showOwnRules()
{
    show(OWN_RULES_WINDOW);
    ruleColumn.showRules();
}

// The array starts all false, so a box readChecked leaves alone counts as unchecked.
void Menu::startOwnRules()
{
    bool checked[Rule::COUNT] = {};
    ruleColumn.readChecked(checked);
    startGame(ownRules(checked, boardWidth->value, boardHeight->value));
}

// The mask is set before the maker runs, so the new state is built under the preset's rules.
void Menu::startGame(const Preset& preset)
{
    setRules(preset.rules);
    app->pushState(seams.makeGame(preset));
}

// An out-of-range window value falls through to NONE.
Menu::Action Menu::actionOf(WindowKind window, uint32_t flags)
{
    switch (window) {
    case MAIN_WINDOW:
        return firstOf(MAIN_DISPATCH, flags);
    case NEW_GAME_WINDOW:
        return firstOf(NEW_GAME_DISPATCH, flags);
    case OWN_RULES_WINDOW:
        return firstOf(OWN_RULES_DISPATCH, flags);
    case OPTIONS_WINDOW:
        return firstOf(OPTIONS_DISPATCH, flags);
    }
    return Action::NONE;
}

// The offset from START_SANDBOX picks the preset. START_MEDIUM gives 10 - 8 = 2, so PRESETS[2]
// with its 14 x 14 board. START_OWN_RULES gives 4 and QUIT gives -1; both are out of 0..3 and
// return null.
const Menu::Preset* Menu::presetOf(Action action)
{
    const int index = static_cast<int>(action) - static_cast<int>(Action::START_SANDBOX);
    if (index < 0 || index > static_cast<int>(Action::START_HARD) - static_cast<int>(Action::START_SANDBOX))
        return nullptr;
    return &PRESETS[index];
}

// Bit k is set for each true checked[k]: boxes 0 and 2 give rules 5. Width and height are passed
// on as they are.
Menu::Preset Menu::ownRules(const bool (&checked)[Rule::COUNT], int width, int height)
{
    Preset preset { 0, OWN_RULES_RESOURCES, OWN_RULES_BASE_HP, width, height };
    for (int k = 0; k < Rule::COUNT; ++k) {
        if (checked[k])
            preset.rules |= 1 << k;
    }
    return preset;
}

// A 1024-wide background on a 1280-wide screen gets x = 128; a picture wider than the screen gets
// a negative x. The window is drawn over it.
void Menu::render(float alpha)
{
    Render* render = Render::getInstance();
    render->setLayer(Render::LAYER_INTERFACE);
    if (background) {
        const int x = (render->getScreenWidth() - background->getWidth()) / 2;
        // Moves the screen orientation's position right by x, keeping the top edge at its y.
        const Vec4 at = Orientation::SCREEN.position + Vec4(static_cast<float>(x), 0.0f, 0.0f, 0.0f);
        render->drawImage(
            Orientation(at, Orientation::SCREEN.direction, Orientation::SCREEN.up, Vec4(1, 1, 1, 0)),
            background);
    }
    currentWindow()->draw(alpha);
}

bool Menu::isOverlay() { return false; }

// Skips the unregistering when no application is stored. Nothing is deleted here; the destructor
// frees the rest.
void Menu::clear()
{
    if (app)
        app->removeListener(this);
}

std::string Menu::getName() { return "menu"; }

} // namespace Game::State
