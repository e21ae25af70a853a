// Debug: the developer's test bench for the engine and the board.
//
// A free-flying camera over a small empty level of 8 x 6 fields, three
// coloured axis lines from the origin, one sprite ("sprite/golab.xml") and a
// left-click pick that writes the field it hits to the log. W S and D A fly
// along the camera's forward and direction axes, Space and left Ctrl along
// its up axis, left Shift nine times as fast; '1' switches to an
// orthographic projection, '2' to a perspective one, '3' looks straight down
// at the origin from 500 units; Esc ends the program. Dragging with the right
// button held looks around, with relative mouse mode on while the button is
// down. Not an overlay; passes no update downwards.
//
// Nothing in the game makes it: a developer pushes one (made with new) onto
// the application's stack, which owns it from then on (a pop clears and
// deletes it). The camera, the sprite instance and the level are not
// members: they are static objects of debug.cpp, shared by every Debug
// object, filled by init and emptied by clear. init registers the listener
// for key-down, mouse-motion and both button events; clear unregisters it.
//
// Needs the renderer started for init (its size), for the keys '1' and '2'
// and for render, which draws with GL into whatever layer is current. The
// keyboard is read through a seam (default SDL_GetKeyboardState), so a test
// can hold keys. The pure functions below (fly, turn, lookAround,
// startCamera, pick, stepLevel) need no window. Main thread only.
#pragma once

#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/math/camera.h"
#include "engine/math/vec4.h"
#include "game/field.h"
#include "game/level.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Game::State {

class Debug : public Engine::Base::ApplicationState, public Engine::Core::AppEventListener {
public:
    // The keyboard's state as SDL_GetKeyboardState gives it: one byte per
    // scancode, non-zero while the key is held, and their count in *count.
    using KeyboardState = std::function<const uint8_t*(int* count)>;

    // Free flight: units per second, and how many times as fast with left
    // Shift held.
    static constexpr float FLY_SPEED = 32.0f;
    static constexpr float SHIFT_FACTOR = 9.0f;
    // Looking around: degrees per pixel of mouse motion.
    static constexpr float DEGREES_PER_PIXEL = 0.2f;

    // Reads the keyboard through SDL_GetKeyboardState.
    Debug();
    // An empty function means SDL_GetKeyboardState.
    explicit Debug(KeyboardState keyboard);
    ~Debug() override;

    // Registers the listener, places the camera, loads the sprite and makes
    // the level; true also when the sprite or the level cannot be loaded
    // (their managers log why).
    bool init(Application* application) override;
    // Flies the camera by the held keys, drains the events, then steps the
    // level if it has a player base. Always false.
    bool update(float dt) override;
    // The camera, the axis lines, the level and the sprite, into the
    // current layer.
    void render(float alpha) override;
    bool isOverlay() override;
    // Unregisters the listener and empties the level and the sprite.
    void clear() override;
    // Nothing but their log lines: the state pushes nothing above itself.
    void pause() override;
    void resume() override;
    std::string getName() override;

    // --- The arithmetic of the state, also used by the tests ---
    // Moves the camera by dt seconds of free flight for the held keys (a
    // scancode at or past count is not held): W, S along +-forward, D, A
    // along +-direction, Space, left Ctrl along +-up, all four components,
    // FLY_SPEED units per second (times SHIFT_FACTOR with left Shift). Sets
    // viewDirty when a key moved it; false when none did.
    static bool fly(Camera& camera, const uint8_t* keys, int count, float dt);
    // v times the axis-angle matrix R(axis, degrees) = cos I + (1 - cos) n n^T
    // + sin [n]x, the vector taken as a row (about +z: x' = x cos + y sin,
    // y' = -x sin + y cos); the fourth component stays.
    static Vec4 turn(const Vec4& v, const Vec4& axis, float degrees);
    // Looking around by a mouse motion of (dx, dy) pixels: direction and up
    // turn about the world's z axis by dx * DEGREES_PER_PIXEL, then about the
    // new direction (normalised over four components) by dy *
    // DEGREES_PER_PIXEL; after each turn forward = up x direction and
    // viewDirty is set.
    static void lookAround(Camera& camera, int dx, int dy);
    // The camera as init leaves it: orthographic on width x height with the
    // planes 1 and 2048, orbiting (280, 210, 24) at yaw 45, pitch 30 and
    // distance 512, its view built.
    static void startCamera(Camera& camera, int width, int height);
    // The field under window pixel (x, y): the camera's ray through it onto
    // the board's ground plane; null (out untouched) when it misses the
    // board.
    static Game::Field* pick(const Camera& camera, Game::Level& level, int x, int y, Game::FieldPos& out);
    // One step of the level, left out while field (0,0) holds no building:
    // Level::update needs the player base there, and the developer level is
    // made without one. True when the level was stepped.
    static bool stepLevel(Game::Level& level, float dt);

    // The shared objects, for a look from outside.
    static const Camera& getCamera();
    static const Engine::Graphics::SpriteInstance& getSprite();
    static const Game::Level& getLevel();

private:
    void drainEvents();
    void onKeyDown(int key);
    void onClick(int x, int y);

    KeyboardState keyboard;
};

} // namespace Game::State
