// The play state's life cycle, its step, its input and its modes.
#include "game/state/towerdefense.h"

#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/render/render.h"
#include "game/rules.h"
#include "game/state/menuingame.h"
#include "game/turret.h"
#include "game/ui/button.h"

#include <SDL2/SDL.h>

#include <utility>

using Engine::Core::AppEvent;
using Engine::Render::Render;
using Game::UI::Point;

namespace Game::State {

namespace {

// The hovered field while the mouse lies off the picture: off the board.
constexpr FieldPos NO_FIELD(-1, -1);

// The scancodes the state reads from the keyboard state.
constexpr int SCANCODE_SPACE = 44;
constexpr int SCANCODE_RIGHT = 79;
constexpr int SCANCODE_LEFT = 80;
constexpr int SCANCODE_DOWN = 81;
constexpr int SCANCODE_UP = 82;

// Samples SDL's current mouse, keyboard and modifier state rather than events. held() treats a
// missing keyboard array, or a scancode at or beyond its length, as not held, so a short array is
// never read past its end.
TowerDefense::Input readSdlInput()
{
    TowerDefense::Input input;
    input.mouseButtons = SDL_GetMouseState(&input.mouseX, &input.mouseY);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto held = [keys, count](int scancode) { return keys && scancode < count && keys[scancode] != 0; };
    input.space = held(SCANCODE_SPACE);
    input.right = held(SCANCODE_RIGHT);
    input.left = held(SCANCODE_LEFT);
    input.down = held(SCANCODE_DOWN);
    input.up = held(SCANCODE_UP);
    input.modifiers = static_cast<uint32_t>(SDL_GetModState());
    return input;
}
} // namespace

// Delegates with default-constructed Seams, so every seam is empty and takes its default.
TowerDefense::TowerDefense(float startResources, float baseHp, int width, int height)
    : TowerDefense(startResources, baseHp, width, height, Seams {})
{
}

// Members are initialised in declaration order, not the order written here. Each initialiser moves
// a different member of seams, so none reads a seam that is already moved from. An empty input
// seam becomes readSdlInput.
TowerDefense::TowerDefense(float startResources_, float baseHp_, int width_, int height_, Seams seams)
    : musicBox(std::move(seams.music))
    , startResources(startResources_)
    , baseHp(baseHp_)
    , width(width_)
    , height(height_)
    , readInput(seams.input ? std::move(seams.input) : InputSource(readSdlInput))
    , sounds(Game::soundSinkOrDefault(std::move(seams.sounds)))
{
    // Without a levelSounds seam the level keeps whatever sink it already has.
    if (seams.levelSounds)
        level.setSoundSink(std::move(seams.levelSounds));
}

TowerDefense::~TowerDefense() = default;

// The order matters. The camera orbits the centre of field 0,0 only after the level exists. The
// base must stand before playerBase is read and its health set. The interface comes last. The
// listener is registered before any step that can fail.
bool TowerDefense::init(Application* application)
{
    app = application;
    listen();
    if (!level.create(width, height)) {
        Log::error(LOG_HERE, "Nie udalo sie zainicjowac poziomu");
        return false;
    }
    const Render* render = Render::getInstance();
    camera.setOrthographic(static_cast<float>(render->getScreenWidth()),
        static_cast<float>(render->getScreenHeight()), 1.0f, 4000.0f);
    camera.orbit(level.fieldCentre(FieldPos(0, 0)), 45.0f, 30.0f, 1024.0f);
    camera.updateView();
    if (!level.buildTurret(FieldPos(0, 0), Turret::PLAYER_BASE)) {
        Log::error(LOG_HERE, "Nie udalo sie wstawic bazy gracza");
        return false;
    }
    // The spawner takes the opposite corner: on a 10 by 8 board that is field 9,7.
    if (!level.buildTurret(FieldPos(width - 1, height - 1), Turret::SPAWNER)) {
        Log::error(LOG_HERE, "Nie udalo sie wstawic spawnera");
        return false;
    }
    // startResources is added to what the level already holds and may be negative. The total is
    // floored at 0, so -50 added to 30 leaves 0.
    level.resources += startResources;
    if (level.resources < 0.0f)
        level.resources = 0.0f;
    // buildTurret returns only a bool, so the base is read back from its field. The pointer stays
    // valid while the level holds the building.
    playerBase = level.getField(FieldPos(0, 0))->building;
    playerBase->health = baseHp;
    if (!initInterface())
        return false;
    // Entering NONE also disables the upgrade and remove buttons that initInterface made.
    setModeNone();
    return true;
}

// Registers this state for the five event types. init calls it first, and resume calls it again
// after pause removed the listener.
void TowerDefense::listen()
{
    for (int type : { AppEvent::KEY_DOWN, AppEvent::MOUSE_MOTION, AppEvent::MOUSE_DOWN, AppEvent::MOUSE_UP,
             AppEvent::MOUSE_WHEEL })
        app->addListener(type, this);
}

// Input is read and mapped to the picture before the hovered field is found, and the hovered field
// is known before events are drained, since clicks act on it. Once result leaves RUNNING, each
// step ends with the game-over screen after the music. Because testEndOfGame runs after that
// check, a win or loss found in one step shows from the next step on.
bool TowerDefense::update(float dt)
{
    input = readInput();
    // The side bar and the camera work in the picture's pixels.
    pointerOnPicture = app->toPicture(&input.mouseX, &input.mouseY);
    findHoveredField();
    drainEvents();
    buildWhileHeld();
    pan();
    animateCamera(dt);
    stepLevel(dt);
    playMusic(dt);
    if (result != RUNNING) {
        showGameOver();
        return false;
    }
    testEndOfGame();
    updateInterface(dt);
    doModeWork(dt);
    actOnFlags();
    updateHeadsUp();
    return false;
}

// The ground point is found even off the picture; only the field is set to NO_FIELD. leftClick and
// buildWhileHeld treat a field that getField cannot find as off the board.
void TowerDefense::findHoveredField()
{
    Vec4 origin, ray;
    camera.unproject(input.mouseX, input.mouseY, &origin, &ray);
    hoveredPoint = groundPoint(origin, ray);
    hoveredField = pointerOnPicture ? level.fieldAt(hoveredPoint) : NO_FIELD;
}

// The drag totals are reset before the queue is drained, so pan sees only this step's right-button
// motion. beginStep reaches the side bar before any click of this step does.
void TowerDefense::drainEvents()
{
    dragX = 0;
    dragY = 0;
    if (sideBar)
        sideBar->beginStep();
    AppEvent event;
    while (pollEvent(event)) {
        switch (event.type) {
        case AppEvent::KEY_DOWN:
            handleKey(event.a);
            break;
        case AppEvent::MOUSE_MOTION:
            // For motion, a and b are summed as deltas while the button mask in c holds the right
            // button. Two events of 3,0 and 2,-1 give a drag of 5,-1.
            if (event.c & SDL_BUTTON_RMASK) {
                dragX += event.a;
                dragY += event.b;
            }
            break;
        case AppEvent::MOUSE_DOWN:
            if (event.c == SDL_BUTTON_LEFT)
                leftClick(event.a, event.b);
            else if (event.c == SDL_BUTTON_RIGHT)
                setModeNone();
            break;
        case AppEvent::MOUSE_WHEEL:
            // turnWheel takes the modifiers from this step's input, not from the event.
            turnWheel(view, event.b, input.modifiers);
            break;
        default:
            break;
        }
    }
}

// A key's meaning comes from keyRule's table. SET_FLAG only ORs a bit into the action word, which
// updateSelected and actOnFlags act on later in this same step.
void TowerDefense::handleKey(int key)
{
    const KeyRule rule = keyRule(key);
    switch (rule.action) {
    case KeyRule::OPEN_MENU:
        // The menu pauses this state; the rest of the queue still runs.
        if (!paused)
            app->pushState(new MenuIngame(sounds));
        break;
    case KeyRule::BUILD:
        setModeBuilding(rule.value);
        break;
    case KeyRule::SET_FLAG:
        flags |= static_cast<uint32_t>(rule.value);
        break;
    case KeyRule::NOTHING:
        break;
    }
}

// The side bar gets the click first and swallows it with a click sound. Otherwise a click off the
// board cancels, and a click outside building mode selects the field. In building mode a click
// builds and leaves the mode; when the level refuses, the mode stays and the error sound plays.
void TowerDefense::leftClick(int x, int y)
{
    if (sideBar && sideBar->onClick(Point { x, y })) {
        play(Game::CLICK_SOUND);
        return;
    }
    if (!level.getField(hoveredField)) {
        setModeNone();
        return;
    }
    if (mode != BUILDING) {
        selectField(hoveredField);
        return;
    }
    if (level.buildTurret(hoveredField, buildKind)) {
        setModeNone();
        return;
    }
    Log::warning(LOG_HERE, "Nie udalo sie wstawic wiezy");
    play(Game::ERROR_SOUND);
}

// Only tulben fields are placed by holding the left button. Each step with the button down over a
// board field tries one. Success leaves building mode, so one choice places one field. A failure
// only logs, without a sound.
void TowerDefense::buildWhileHeld()
{
    if (!(input.mouseButtons & SDL_BUTTON_LMASK) || mode != BUILDING || buildKind != Turret::TULBEN_FIELD
        || !level.getField(hoveredField))
        return;
    if (level.buildTurret(hoveredField, Turret::TULBEN_FIELD))
        setModeNone();
    else
        Log::warning(LOG_HERE, "Nie udalo sie wstawic wiezy");
}

// Space runs the level three times with the same dt, so a 16 ms step advances it by 48 ms.
void TowerDefense::stepLevel(float dt)
{
    const int runs = input.space ? 3 : 1;
    for (int i = 0; i < runs; ++i)
        level.update(dt);
}

void TowerDefense::playMusic(float dt)
{
    // The tune takes on its other colour as the base grows: 0 to 0.9375
    // over the base's levels 0 to 5.
    if (playerBase) {
        const float chance = static_cast<float>(playerBase->upgradeLevel)
            / static_cast<float>(playerBase->maxUpgradeLevel - 1) * 0.75f;
        // A maxUpgradeLevel of 1 divides by zero, giving NaN at level 0 and infinity above it.
        // This test rejects both, and the previous chance stays.
        if (chance >= 0.0f && chance <= 1.0f)
            musicBox.chance = chance;
    }
    musicBox.update(dt);
}

// Reads playerBase without a check, so it must only run while the base exists, as between init and
// clear.
void TowerDefense::testEndOfGame()
{
    result = gameResult(level.tulbenFieldCount, level.getWidth(), level.getHeight(), playerBase->health);
}

void TowerDefense::doModeWork(float dt)
{
    // The negated test also ends building mode when the base's health is NaN, not only when it is
    // 0 or below.
    if (mode == BUILDING && !(playerBase->health > 0.0f))
        setModeNone();
    else if (mode == SELECTED)
        updateSelected(dt);
}

// The build kinds set in one step are applied in the order buildKindsOf returns them, so the last
// one ends as buildKind. The word is cleared only after updateSelected has read the upgrade and
// remove bits, so A or C pressed outside a selection is dropped and nothing carries into the next
// step.
void TowerDefense::actOnFlags()
{
    if (flags == 0)
        return;
    const BuildKinds chosen = buildKindsOf(flags);
    for (int i = 0; i < chosen.count; ++i)
        setModeBuilding(chosen.kinds[i]);
    flags = 0;
}

// Only the two selection buttons change. buildKind, selectedPos and selectedField keep their
// values, and the other modes overwrite them on entry.
void TowerDefense::setModeNone()
{
    Log::debug(LOG_HERE, "Mode: NONE");
    mode = NONE;
    if (buttons[UPGRADE_BUTTON])
        buttons[UPGRADE_BUTTON]->enabled = false;
    if (buttons[REMOVE_BUTTON])
        buttons[REMOVE_BUTTON]->enabled = false;
}

void TowerDefense::setModeBuilding(int kind)
{
    Log::debug(LOG_HERE, "Mode: BUILDING; Turret: %d", kind);
    // A finished game refuses building mode.
    if (result != RUNNING) {
        setModeNone();
        return;
    }
    mode = BUILDING;
    buildKind = kind;
    const char* preview = previewFile(kind);
    if (!preview) {
        Log::warning(LOG_HERE, "Proba zbudowania nieobslugiwanej wiezy");
        setModeNone();
        return;
    }
    // The preview sprite is replaced only for a kind that has one.
    buildPreview = Engine::Graphics::SpriteInstance(preview);
    if (buttons[UPGRADE_BUTTON])
        buttons[UPGRADE_BUTTON]->enabled = false;
    if (buttons[REMOVE_BUTTON])
        buttons[REMOVE_BUTTON]->enabled = false;
}

// The field is stored even when it has no building. It falls back to NONE when there is no
// building, or when the building can be neither upgraded nor removed.
void TowerDefense::selectField(const FieldPos& pos)
{
    Log::debug(LOG_HERE, "Mode: SELECTED; Field: %d,%d", pos.x, pos.y);
    if (result != RUNNING) {
        setModeNone();
        return;
    }
    mode = SELECTED;
    selectedPos = pos;
    selectedField = level.getField(pos);
    Turret* building = selectedField ? selectedField->building : nullptr;
    if (!building || !(building->canUpgrade() || building->canRemove())) {
        setModeNone();
        return;
    }
    // The tooltips are set once per selection. updateSelected refreshes only the buttons' enabled
    // state, not the tooltips.
    setSelectionTooltips(describe(*building));
}

// Runs every step in SELECTED mode. It highlights the field and drops the selection once the
// building is gone. It then sets both buttons from this step's costs and resources, and serves the
// upgrade bit before the removal bit. Both costs are taken at the level before any upgrade, so A
// and C in the same step remove at the cost before the upgrade.
void TowerDefense::updateSelected(float)
{
    level.highlightField(selectedPos);
    Turret* building = selectedField ? selectedField->building : nullptr;
    if (!building) {
        setModeNone();
        return;
    }
    const Selected selected = describe(*building);
    const float upgradeCost = Turret::getUpgradeCost(selected.type, selected.level);
    const float removeCost = Turret::getRemoveCost(selected.type, selected.level);
    const bool costsOn = hasRule(Rule::BUILD_COSTS);
    if (buttons[UPGRADE_BUTTON])
        buttons[UPGRADE_BUTTON]->enabled = upgradeEnabled(selected, costsOn, level.resources, upgradeCost);
    if (buttons[REMOVE_BUTTON])
        buttons[REMOVE_BUTTON]->enabled = removeEnabled(selected, costsOn, level.resources, removeCost);

    // A refused upgrade returns here, so a removal asked for in the same step is not tried.
    if ((flags & FLAG_UPGRADE) && !upgradeSelected(*building, selected, upgradeCost))
        return;
    // Read anew: the upgrade's claims may have changed the board.
    building = selectedField->building;
    if (building && (flags & FLAG_REMOVE))
        removeSelected(describe(*building), removeCost);
}

// On GO the building goes up one level and claims its fields again. With costs on, the cost is
// paid and resources are floored at 0. With costs off nothing is paid, though the log still shows
// the cost.
bool TowerDefense::upgradeSelected(Turret& building, const Selected& selected, float cost)
{
    const bool costsOn = hasRule(Rule::BUILD_COSTS);
    switch (upgradeVerdict(selected, costsOn, level.resources, cost)) {
    case TOO_EXPENSIVE:
        play(Game::ERROR_SOUND);
        Log::warning(LOG_HERE, "Za malo zasobow (%.2f -> %.2f)", level.resources, cost);
        return false;
    case NOT_POSSIBLE:
        return false;
    case GO:
        break;
    }
    ++building.upgradeLevel;
    building.claimFields();
    if (costsOn) {
        level.resources -= cost;
        if (level.resources < 0.0f)
            level.resources = 0.0f;
    }
    Log::info(LOG_HERE, "Ulepszono wieze, zasoby: %.2f (-%.2f)", level.resources, cost);
    return true;
}

void TowerDefense::removeSelected(const Selected& selected, float cost)
{
    const bool costsOn = hasRule(Rule::BUILD_COSTS);
    switch (removeVerdict(selected, costsOn, level.resources, cost)) {
    case TOO_EXPENSIVE:
        play(Game::ERROR_SOUND);
        Log::warning(LOG_HERE, "Za malo zasobow (%.2f -> %.2f)", level.resources, cost);
        return;
    case NOT_POSSIBLE:
        return;
    case GO:
        break;
    }
    // This method changes no resources itself; removeTurret receives whether costs are off as its
    // second argument. Only a successful removal ends the selection.
    if (!level.removeTurret(selectedPos, !costsOn)) {
        play(Game::ERROR_SOUND);
        Log::warning(LOG_HERE, "Nie udalo sie usunac wiezy");
        return;
    }
    Log::info(LOG_HERE, "Usunieto wieze, zasoby: %.2f (+%.2f)", level.resources, cost);
    setModeNone();
}

// Copies what the pure selection rules read, so those rules never touch a Turret.
TowerDefense::Selected TowerDefense::describe(Turret& building)
{
    Selected selected;
    selected.type = building.getType();
    selected.level = building.upgradeLevel;
    selected.maxLevel = building.maxUpgradeLevel;
    selected.canUpgrade = building.canUpgrade();
    selected.canRemove = building.canRemove();
    return selected;
}

// Every sound of this state goes through its own sink at SOUND_VOLUME.
void TowerDefense::play(const char* sound) { sounds(sound, Game::SOUND_VOLUME); }

bool TowerDefense::isOverlay() { return false; }

// The app test lets clear run on a state whose init never ran. The button pointers are nulled
// because the side bar owned them, so setModeNone skips them afterwards.
void TowerDefense::clear()
{
    if (app)
        app->removeListener(this);
    level.clear();
    playerBase = nullptr;
    selectedField = nullptr;
    sideBar.reset();
    for (Game::UI::Button*& button : buttons)
        button = nullptr;
    preloads.clear();
}

void TowerDefense::pause()
{
    paused = true;
    app->removeListener(this);
}

void TowerDefense::resume()
{
    paused = false;
    listen();
}

std::string TowerDefense::getName() { return "game"; }

} // namespace Game::State
