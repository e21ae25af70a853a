/*
 * Implements the help state as a page machine. init registers the listener, makes the text box and
 * shows page 0. Each update runs MenuInput::step, which lets the window's buttons OR their ids
 * into the action word. act turns that word into a page through nextPage, then update empties the
 * word. changeMenu is the only place that builds a page: a fresh window with pageButtons' buttons,
 * plus the page's text from HelpPages. render draws the window and then that text.
 */
#include "game/state/help.h"

// The help's copies of the shared table, its captions and its pages, in this
// order (the rules page is composed from the shared rule names).
#include "game/state/helptexts.h"

#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/render/render.h"
#include "game/state/menuinput.h"
#include "game/ui/button.h"

#include <iterator>
#include <utility>

using Engine::Core::AppEvent;
using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::UI::Button;
using Game::UI::Point;
using Game::UI::Size;
using Game::UI::Window;

namespace Game::State {

namespace {

// The ids after "Powrót" in the order update tests them, with their pages.
struct Link {
    uint32_t id;
    int page;
};
// Order matters: nextPage returns the first entry whose id is set, so a word of 6 (ids 2 and 4)
// leads to page 1.
const Link LINKS[] = {
    { 2, 1 },
    { 4, 2 },
    { 8, 3 },
    { 16, 4 },
    { 32, 5 },
    { 64, 6 },
    { 128, 7 },
    { 256, 8 },
    { 512, 9 },
    { 1024, 10 },
};

// The building pages, from the one-target tower to the burrow; backTarget sends these back to page
// 2.
constexpr int FIRST_BUILDING_PAGE = 3;
constexpr int LAST_BUILDING_PAGE = 8;

const Help::PageButton BACK_BUTTON { TEXT_BACK, Help::ID_BACK, 64 };
// Tops step by BUTTON_HEIGHT (32) from 128, leaving a gap below the back button at 64.
const Help::PageButton CONTENTS_BUTTONS[] = {
    { 34, 2, 128 }, // "Podstawy"
    { 35, 4, 160 }, // "Budynki"
    { 42, 512, 192 }, // "Wrogowie"
    { TEXT_GAME_RULES, 1024, 224 }, // "Zasady gry"
};
const Help::PageButton BUILDINGS_BUTTONS[] = {
    { 36, 8, 128 }, // "Czaszka królika na kiju"
    { 37, 16, 160 }, // "Czerwona dziura"
    { 38, 32, 192 }, // "Pentagram"
    { 39, 64, 224 }, // "Tulbenkowe pole"
    { 40, 128, 256 }, // "Baza gracza"
    { 41, 256, 288 }, // "Królicza nora"
};

// Guards HelpPages indexing in changeMenu and the back rule.
bool isPage(int page) { return page >= 0 && page <= Help::LAST_PAGE; }

} // namespace

Help::Help()
    : sink(Game::soundSinkOrDefault(nullptr))
{
}

Help::Help(Sink clickSink)
    : sink(Game::soundSinkOrDefault(std::move(clickSink)))
{
}

Help::~Help() = default;

bool Help::init(Application* application)
{
    app = application;
    app->addListener(AppEvent::KEY_DOWN, this);
    app->addListener(AppEvent::MOUSE_MOTION, this);
    app->addListener(AppEvent::MOUSE_DOWN, this);

    const Render* render = Render::getInstance();
    const Size box = textBox(render->getScreenWidth(), render->getScreenHeight());
    if (!text.init(Game::UI::Panel::FONT, "", box.width, box.height, -1, -1, -1)) {
        Log::error(LOG_HERE, "Nie udalo sie zainicjowac tekstu");
        return false;
    }
    changeMenu(PAGE_CONTENTS);
    return true;
}

void Help::changeMenu(int newPage)
{
    Log::debug(LOG_HERE, "Zmiana menu: %d -> %d", page, newPage);
    page = newPage;

    const Render* render = Render::getInstance();
    const int width = render->getScreenWidth();
    // Destroys the old window and its buttons before the new one is built, so two pages' buttons
    // never exist at once.
    window.reset();
    window.reset(new Window(width, render->getScreenHeight(), SpriteInstance()));
    for (const PageButton& button : pageButtons(page)) {
        window->addChild(new Button(width, BUTTON_HEIGHT, caption(button.caption), &actions, button.id),
            Point { 0, button.y }, true);
    }
    MenuInput::show(*app, *window);

    // A page number outside 0..10 would index past HelpPages, so it keeps its previous text.
    if (!isPage(page))
        return;
    text.setText(HelpPages[page]);
    text.update();
}

bool Help::update(float dt)
{
    MenuInput::step({ *app, *this, *window, actions, ID_BACK, sink }, dt);
    // act must see this step's clicks before the word is emptied, so each click acts once.
    act();
    actions = 0;
    return false;
}

void Help::act()
{
    const int next = nextPage(page, actions);
    // requestPop is deferred, so the rest of this update still runs on a live state.
    if (next == LEAVE)
        app->requestPop();
    else if (next != STAY)
        changeMenu(next);
}

void Help::render(float alpha)
{
    Render::getInstance()->setLayer(Render::LAYER_INTERFACE);
    window->draw(alpha);
    // Pages 0 and 2 set empty text and show only buttons.
    if (text.text.empty())
        return;
    const Vec4 at = Orientation::SCREEN.position
        + Vec4(static_cast<float>(TEXT_LEFT), static_cast<float>(TEXT_TOP), 0.0f, 0.0f);
    text.draw(Orientation(at, Orientation::SCREEN.direction, Orientation::SCREEN.up, Vec4(1, 1, 1, 0)));
}

bool Help::isOverlay() { return false; }

void Help::clear()
{
    // app is null if init never ran, so there is no listener to remove.
    if (app)
        app->removeListener(this);
    window.reset();
}

void Help::pause() { }

void Help::resume() { }

std::string Help::getName() { return "help"; }

int Help::backTarget(int page)
{
    // For example, page 5 goes back to 2, page 9 to 0, and page 0 or 11 leaves.
    if (page == PAGE_CONTENTS || !isPage(page))
        return LEAVE;
    if (page >= FIRST_BUILDING_PAGE && page <= LAST_BUILDING_PAGE)
        return PAGE_BUILDINGS;
    return PAGE_CONTENTS;
}

int Help::pageOfId(uint32_t id)
{
    for (const Link& link : LINKS) {
        if (link.id == id)
            return link.page;
    }
    return STAY;
}

int Help::nextPage(int page, uint32_t actions)
{
    if (actions & ID_BACK)
        return backTarget(page);
    for (const Link& link : LINKS) {
        if (actions & link.id)
            return link.page;
    }
    return STAY;
}

std::vector<Help::PageButton> Help::pageButtons(int page)
{
    std::vector<PageButton> buttons { BACK_BUTTON };
    if (page == PAGE_CONTENTS)
        buttons.insert(buttons.end(), std::begin(CONTENTS_BUTTONS), std::end(CONTENTS_BUTTONS));
    else if (page == PAGE_BUILDINGS)
        buttons.insert(buttons.end(), std::begin(BUILDINGS_BUTTONS), std::end(BUILDINGS_BUTTONS));
    return buttons;
}

const std::string& Help::caption(int number)
{
    // Help's own captions come first: 36 gives HelpCaptions[2]; lower numbers read the shared
    // table.
    if (number >= HELP_FIRST_CAPTION && number < HELP_FIRST_CAPTION + HELP_CAPTION_COUNT)
        return HelpCaptions[number - HELP_FIRST_CAPTION];
    if (number >= 0 && number < TEXT_COUNT)
        return Texts[number];
    // Static because the result is a reference; unknown numbers get an empty caption.
    static const std::string none;
    return none;
}

// For example, 800 x 600 gives a box of 768 x 504.
Size Help::textBox(int width, int height) { return Size { width - 2 * TEXT_LEFT, height - TEXT_TOP }; }

} // namespace Game::State
