// TowerDefense: the play state, one game from its first step until the
// player leaves it.
//
// Owns the level (a member), an orthographic orbit camera, the side bar with
// its six buttons (four build buttons, upgrade and removal), the heads-up
// text, the soul icon, the translucent build preview, the music box and the
// sprites it keeps loaded for the whole game. The player chooses a building
// (Q W E R or the side bar), places it with a left click (or, for tulben
// fields, by keeping the button down), selects a building to upgrade (A) or
// remove (C), cancels with a right click, pans with the arrows or a right
// drag, turns the view with the wheel and zooms with Ctrl and the wheel;
// Space runs the level three times per step and Esc pushes the in-game menu.
// The game is won when every field but the base's holds a tulben field and
// lost when the base's health is gone.
//
// Made with new by the main menu (a preset's values) or as the tutorial,
// which derives from it and adds a Next button to the side bar; the
// Application owns it once pushed (a pop clears and deletes it). Not an
// overlay; passes no update downwards. init registers the listener for
// key-down, mouse-motion, button-down, button-up and wheel events, pause
// unregisters it, resume registers it again, clear unregisters it and drops
// the level's contents, the side bar and the preloads.
//
// The seams: the mouse, keyboard and modifier state come through an input
// function (default: SDL's own state queries); the state's click and error
// sounds, the level's samples and the music box's notes each through a
// Game::SoundSink of their own (each defaulting to the sound player). The
// pure functions below (camera maths, animation steps, wheel, key and flag
// tables, end of game, selection rules, heads-up text) need nothing. init,
// update and render need the renderer started: the labels, tooltips and
// heads-up text are Engine::Graphics::UI::Text boxes with their own frame
// buffers. Sources: towerdefense.cpp (life cycle, the step, input and modes),
// towerdefense_camera.cpp (pan, clamp and animation), towerdefense_rules.cpp
// (the other pure rules and their tables), towerdefense_interface.cpp (side
// bar, heads-up text, drawing). Main thread only.
#pragma once

#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/ui/text.h"
#include "engine/math/camera.h"
#include "engine/math/vec4.h"
#include "game/field.h"
#include "game/level.h"
#include "game/musicbox.h"
#include "game/soundsink.h"
#include "game/ui/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Game {
class Turret;
}
namespace Game::UI {
class Button;
}

namespace Game::State {

class TowerDefense : public Engine::Base::ApplicationState, public Engine::Core::AppEventListener {
public:
    enum Mode { NONE = 0, BUILDING = 1, SELECTED = 2 };
    // The values of `result`.
    enum Result { RUNNING = 0, LOST = 1, WON = 2 };
    // The side bar's buttons, in the order they are placed.
    enum SideButton { SINGLE_BUTTON, AREA_BUTTON, MINE_BUTTON, TULBEN_BUTTON, UPGRADE_BUTTON, REMOVE_BUTTON };
    static constexpr int SIDE_BUTTON_COUNT = 6;
    // Bits of the action word: the side bar's buttons OR them in, A and C
    // set the last two.
    static constexpr uint32_t FLAG_SINGLE = 1;
    static constexpr uint32_t FLAG_AREA = 2;
    static constexpr uint32_t FLAG_MINE = 4;
    static constexpr uint32_t FLAG_TULBEN = 8;
    static constexpr uint32_t FLAG_UPGRADE = 16;
    static constexpr uint32_t FLAG_REMOVE = 32;
    static constexpr int SIDE_BAR_WIDTH = 128;
    static constexpr int ZOOM_LEVELS = 4;

    // What the state reads of the mouse, the keyboard and the modifiers at
    // the start of each step.
    struct Input {
        int mouseX = 0; // window pixels; update turns them into the picture's
        int mouseY = 0;
        uint32_t mouseButtons = 0; // SDL's button mask: 1 left, 4 right
        bool space = false; // scancode 44
        bool right = false; // scancodes 79 to 82
        bool left = false;
        bool down = false;
        bool up = false;
        uint32_t modifiers = 0; // SDL's modifier mask
    };
    using InputSource = std::function<Input()>;
    // The replaceable parts; an empty one means its default.
    struct Seams {
        InputSource input; // SDL_GetMouseState, SDL_GetKeyboardState, SDL_GetModState
        Game::SoundSink sounds; // the click and error sounds of the state
        Game::SoundSink levelSounds; // the level's own samples
        Game::SoundSink music; // the music box's notes
    };

    // The camera's motion: the yaw in steps of 45 degrees and the zoom, each
    // with the value it heads for and the one shown now.
    struct View {
        int rotationTarget = 1;
        float rotationCurrent = 1.0f;
        int zoomLevel = 2;
        float zoomTarget = 1.0f;
        float zoomCurrent = 1.0f;
    };

    // What a key does.
    struct KeyRule {
        enum Action { NOTHING, OPEN_MENU, BUILD, SET_FLAG };
        Action action = NOTHING;
        int value = 0; // the building type of BUILD, the bit of SET_FLAG
    };

    // The building types that an action word asks for, in the order they
    // are chosen (the last one wins).
    struct BuildKinds {
        int count = 0;
        int kinds[4] = {};
    };

    // What the selection rules read of a building.
    struct Selected {
        int type = 0;
        int level = 0;
        int maxLevel = 0;
        bool canUpgrade = false;
        bool canRemove = false;
    };
    // The outcome of an upgrade or removal request.
    enum Verdict { GO, TOO_EXPENSIVE, NOT_POSSIBLE };

    // The constructor the main menu calls with a preset's values, and the
    // one tests call with their seams.
    TowerDefense(float startResources, float baseHp, int width, int height);
    TowerDefense(float startResources, float baseHp, int width, int height, Seams seams);
    // The side bar goes with clear (or here, when clear never ran); the
    // level deletes what it holds.
    ~TowerDefense() override;

    // The level, the camera, the player base, the first burrow, the start
    // resources and the base's health, then the interface; false after an
    // error line when one of them cannot be made.
    bool init(Application* application) override;
    // One step of the game; always false.
    bool update(float dt) override;
    // The board with the camera on the world layer, the preview while
    // building, then the side bar, the soul icon and the heads-up text on the
    // interface layer.
    void render(float alpha) override;
    bool isOverlay() override;
    void clear() override;
    void pause() override;
    void resume() override;
    std::string getName() override;

    // The mode changes, with their debug lines.
    void setModeNone();
    void setModeBuilding(int kind);
    void selectField(const FieldPos& pos);

    // --- Pure rules ---
    // The point where the ray from origin along ray meets the ground (z 0).
    static Vec4 groundPoint(const Vec4& origin, const Vec4& ray);
    // Where the camera's line of sight meets the ground.
    static Vec4 lookPoint(const Camera& camera);
    // Moves the camera so that the look point lies within the rectangle of
    // the two field centres, x first, then y; marks the view dirty when it
    // moves.
    static void clampLookPoint(Camera& camera, const Vec4& first, const Vec4& last);
    // The pan of one step: the ground point that lay under the pixel
    // (mouseX - panX, mouseY - panY) comes under `ground`, the point under
    // the mouse, then the look point is kept between the field centres.
    // Nothing happens when both pans are 0; false then.
    static bool panCamera(Camera& camera, const Vec4& ground, int mouseX, int mouseY, int panX, int panY,
        const Vec4& first, const Vec4& last);
    // One animation step towards the target: dt + 8 dt |target - current|
    // at most, arriving exactly when that reaches. False when already there.
    static bool approach(float& current, float target, float dt);
    // The remainder by 8, with the sign of the dividend.
    static int wrapRotation(int rotation);
    // The rotation's step: true when it moved or arrived; on arrival the
    // target is wrapped and the current value is the wrapped target.
    static bool stepRotation(View& view, float dt);
    // The zoom's step: true when it moved or arrived; the rotation is then
    // lowered by 0.01, so its next step orbits at the new distance.
    static bool stepZoom(View& view, float dt);
    // A wheel of `steps` notches: without Ctrl it turns the view by 90
    // degrees a notch; with Ctrl, while the zoom is within 0.1 of its
    // target, one zoom level down (steps < 0) or up, within the table.
    static void turnWheel(View& view, int steps, uint32_t modifiers);
    static float zoomOfLevel(int level);
    static KeyRule keyRule(int key);
    static BuildKinds buildKindsOf(uint32_t flags);
    // The preview sprite of a building type; null for a type that cannot be
    // chosen.
    static const char* previewFile(int kind);
    // WON when a tulben field stands on every field but the base's (tested
    // first), LOST when the base's health is gone, else RUNNING.
    static int gameResult(uint32_t tulbenFields, int columns, int rows, float baseHealth);
    // Whether the side bar's upgrade and remove buttons are enabled for the
    // building.
    static bool upgradeEnabled(const Selected& building, bool costsOn, float resources, float cost);
    static bool removeEnabled(const Selected& building, bool costsOn, float resources, float cost);
    // Whether an upgrade or removal asked for by A, C or the side bar goes
    // ahead, is refused for want of resources (error sound and warning) or
    // is not possible (silently).
    static Verdict upgradeVerdict(const Selected& building, bool costsOn, float resources, float cost);
    static Verdict removeVerdict(const Selected& building, bool costsOn, float resources, float cost);
    // The heads-up text of a running game, written into `out` (which keeps
    // its storage): resources, the upkeep line (empty with upkeep off) and,
    // with loss of health on, the base's health.
    static void composeHeadsUp(
        std::string& out, float resources, bool upkeepOn, float upkeep, bool healthOn, float health);

    // The music box's melody: note letters, waits and rests, looping.
    static const char* const MELODY;
    // The sprites kept loaded for the whole game, in the order they are made.
    static const char* const PRELOADS[9];

    // For tests and the states built on this one.
    Mode getMode() const { return mode; }
    int getResult() const { return result; }
    int getBuildKind() const { return buildKind; }
    const FieldPos& getHoveredField() const { return hoveredField; }
    const FieldPos& getSelectedPos() const { return selectedPos; }
    const Camera& getCamera() const { return camera; }
    const View& getView() const { return view; }
    uint32_t getFlags() const { return flags; }
    Game::Level& getLevel() { return level; }
    Game::Turret* getPlayerBase() const { return playerBase; }
    const Game::UI::Window* getSideBar() const { return sideBar.get(); }
    const Game::UI::Button* getButton(SideButton which) const { return buttons[which]; }
    const Engine::Graphics::UI::Text& getHeadsUp() const { return hudText; }
    const Engine::Graphics::SpriteInstance& getBuildPreview() const { return buildPreview; }
    const std::vector<Engine::Graphics::SpriteInstance>& getPreloads() const { return preloads; }
    const Game::MusicBox& getMusicBox() const { return musicBox; }

protected:
    // The steps of update, in their order.
    void findHoveredField();
    void drainEvents();
    void buildWhileHeld();
    void pan();
    void animateCamera(float dt);
    void stepLevel(float dt);
    void playMusic(float dt);
    void showGameOver();
    void testEndOfGame();
    void updateInterface(float dt);
    void doModeWork(float dt);
    void actOnFlags();
    void updateHeadsUp();

    void drawBuildPreview(float alpha);

    // The side bar; the tutorial places its Next button in it.
    Game::UI::WindowPtr sideBar;

private:
    void listen();
    void handleKey(int key);
    void leftClick(int x, int y);
    void updateSelected(float dt);
    // updateSelected's two requests; false ends the step's selection work.
    bool upgradeSelected(Turret& building, const Selected& selected, float cost);
    void removeSelected(const Selected& selected, float cost);
    static Selected describe(Turret& building);
    void play(const char* sound);
    bool initInterface();
    // The upgrade and remove buttons' tooltips name the building's costs.
    void setSelectionTooltips(const Selected& building);
    void makeSideBar();

    int result = RUNNING;
    Mode mode = NONE;
    Game::Level level;
    Game::Turret* playerBase = nullptr; // owned by the level
    FieldPos hoveredField;
    Vec4 hoveredPoint; // the ground point under the mouse, found with hoveredField
    Camera camera;
    View view;
    uint32_t flags = 0; // the action word
    Game::UI::Button* buttons[SIDE_BUTTON_COUNT] = {}; // owned by the side bar
    Engine::Graphics::SpriteInstance soulIcon;
    Engine::Graphics::UI::Text hudText;
    std::string hudLine; // the heads-up text composed in this step; keeps its storage
    Game::MusicBox musicBox;
    int buildKind = 0;
    Engine::Graphics::SpriteInstance buildPreview;
    FieldPos selectedPos;
    Field* selectedField = nullptr; // owned by the level
    float startResources;
    float baseHp;
    int width;
    int height;
    std::vector<Engine::Graphics::SpriteInstance> preloads;

    Input input; // read at the start of each step
    bool pointerOnPicture = true; // the mouse lies on the picture, not in a bar round it
    InputSource readInput;
    Game::SoundSink sounds;
    int dragX = 0; // the right-button drag of this step's events
    int dragY = 0;
    // Paused below another state: Esc pushes no second menu from the rest
    // of the queue of the step that pushed the first.
    bool paused = false;
};

} // namespace Game::State
