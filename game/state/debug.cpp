#include "game/state/debug.h"

#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <utility>

using Engine::Core::AppEvent;
using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::Field;
using Game::FieldPos;
using Game::Level;

namespace Game::State {

namespace {

// The developer's scene, shared by every Debug object: built before main in
// this order, destroyed at exit in the reverse one. Each constructor makes
// the managers its object gives things back to before the object is
// complete (the sprite instance: the shader, texture, image and sprite
// managers; the level's tile handles: the image manager), so those managers
// are destroyed after it and the level's destructor, which clears it once
// more, still reaches them. Anything let go later is left alone by the
// handles (engine/core/resourcemanager.h).
Camera developerCamera;
SpriteInstance developerSprite;
Level developerLevel;

constexpr float kPi = 3.14159265358979323846f;

// Each held key moves the camera along one of its axes, in this order.
struct FlyKey {
    int scancode;
    Vec4 Orientation::*axis;
    float sign;
};
constexpr FlyKey FLY_KEYS[] = {
    { SDL_SCANCODE_W, &Orientation::forward, 1.0f },
    { SDL_SCANCODE_S, &Orientation::forward, -1.0f },
    { SDL_SCANCODE_D, &Orientation::direction, 1.0f },
    { SDL_SCANCODE_A, &Orientation::direction, -1.0f },
    { SDL_SCANCODE_SPACE, &Orientation::up, 1.0f },
    { SDL_SCANCODE_LCTRL, &Orientation::up, -1.0f },
};

bool held(const uint8_t* keys, int count, int scancode) { return scancode < count && keys[scancode] != 0; }

// Turns direction and up about the axis, then forward = up x direction.
void turnAxes(Camera& camera, const Vec4& axis, float degrees)
{
    Orientation& o = camera.orientation;
    o.direction = Debug::turn(o.direction, axis, degrees);
    o.up = Debug::turn(o.up, axis, degrees);
    o.forward = Vec4::cross(o.up, o.direction);
    camera.viewDirty = true;
}

// The picture's size (the screen buffer's), as floats for the camera setters.
float screenWidth() { return static_cast<float>(Render::getInstance()->getScreenWidth()); }
float screenHeight() { return static_cast<float>(Render::getInstance()->getScreenHeight()); }

} // namespace

Debug::Debug()
    : Debug(nullptr)
{
}

Debug::Debug(KeyboardState keyboardState)
    : keyboard(keyboardState ? std::move(keyboardState) : KeyboardState(SDL_GetKeyboardState))
{
}

Debug::~Debug() = default;

bool Debug::init(Application* application)
{
    Log::debug(LOG_HERE, "State.Debug.init");
    app = application;
    app->addListener(AppEvent::KEY_DOWN, this);
    app->addListener(AppEvent::MOUSE_MOTION, this);
    app->addListener(AppEvent::MOUSE_DOWN, this);
    app->addListener(AppEvent::MOUSE_UP, this);

    const Render* render = Render::getInstance();
    startCamera(developerCamera, render->getScreenWidth(), render->getScreenHeight());
    developerSprite = SpriteInstance("sprite/golab.xml");
    developerLevel.create(8, 6);
    return true;
}

bool Debug::update(float dt)
{
    int count = 0;
    const uint8_t* keys = keyboard(&count);
    if (keys)
        fly(developerCamera, keys, count, dt);
    drainEvents();
    stepLevel(developerLevel, dt);
    return false;
}

void Debug::drainEvents()
{
    AppEvent event;
    while (pollEvent(event)) {
        switch (event.type) {
        case AppEvent::KEY_DOWN:
            onKeyDown(event.a);
            break;
        case AppEvent::MOUSE_MOTION:
            if (event.c & SDL_BUTTON_RMASK)
                lookAround(developerCamera, event.a, event.b);
            break;
        case AppEvent::MOUSE_DOWN:
            if (event.c == SDL_BUTTON_RIGHT)
                app->setRelativeMouseMode(true);
            else if (event.c == SDL_BUTTON_LEFT)
                onClick(event.a, event.b);
            break;
        case AppEvent::MOUSE_UP:
            if (event.c == SDL_BUTTON_RIGHT)
                app->setRelativeMouseMode(false);
            break;
        default:
            break;
        }
    }
}

void Debug::onKeyDown(int key)
{
    switch (key) {
    case SDLK_1:
        developerCamera.setOrthographic(screenWidth(), screenHeight(), 0.0f, 1000.0f);
        break;
    case SDLK_2:
        developerCamera.setPerspective(screenWidth(), screenHeight(), 1.0f, 1000.0f, 60.0f);
        break;
    case SDLK_3:
        developerCamera.lookAt(Vec4(0, 0, 0, 0), Vec4(0, 0, 500, 0), Vec4(0, 1, 0, 0));
        developerCamera.updateView();
        break;
    case SDLK_ESCAPE:
        app->quit();
        break;
    default:
        break;
    }
}

void Debug::onClick(int x, int y)
{
    FieldPos pos;
    // A click in the bars round the picture points at nothing.
    const bool onPicture = x != AppEvent::OFF_PICTURE && y != AppEvent::OFF_PICTURE;
    if (onPicture && pick(developerCamera, developerLevel, x, y, pos))
        Log::debug(LOG_HERE, "HIT: %d, %d", pos.x, pos.y);
    else
        Log::debug(LOG_HERE, "MISS");
}

void Debug::render(float alpha)
{
    Render* render = Render::getInstance();
    render->applyCamera(developerCamera);
    const Vec4 origin(0, 0, 0, 0);
    render->drawLine(origin, Vec4(2, 0, 0, 0), Vec4(1, 0, 0, 1));
    render->drawLine(origin, Vec4(0, 2, 0, 0), Vec4(0, 1, 0, 1));
    render->drawLine(origin, Vec4(0, 0, 2, 0), Vec4(0, 0, 1, 1));
    developerLevel.draw(alpha);
    render->drawSprite(Orientation(developerCamera, Vec4(175, 245, 0, 0)), developerSprite);
}

bool Debug::isOverlay() { return false; }

void Debug::clear()
{
    Log::debug(LOG_HERE, "State.Debug.clear");
    if (app)
        app->removeListener(this);
    developerLevel.clear();
    developerSprite.setSprite(nullptr);
}

void Debug::pause() { Log::debug(LOG_HERE, "State.Debug.pause"); }

void Debug::resume() { Log::debug(LOG_HERE, "State.Debug.resume"); }

std::string Debug::getName() { return "debug"; }

bool Debug::fly(Camera& camera, const uint8_t* keys, int count, float dt)
{
    const float shift = held(keys, count, SDL_SCANCODE_LSHIFT) ? 1.0f : 0.0f;
    const float step = dt * FLY_SPEED * (1.0f + (SHIFT_FACTOR - 1.0f) * shift);
    bool moved = false;
    for (const FlyKey& key : FLY_KEYS) {
        if (!held(keys, count, key.scancode))
            continue;
        camera.orientation.position += camera.orientation.*key.axis * (key.sign * step);
        camera.viewDirty = true;
        moved = true;
    }
    return moved;
}

Vec4 Debug::turn(const Vec4& v, const Vec4& n, float degrees)
{
    // The row vector times cos I + (1 - cos) n n^T + sin [n]x, written out:
    // v cos + (1 - cos)(v . n) n + sin (v x n).
    const float angle = degrees / 180.0f * kPi;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float along = (1.0f - c) * Vec4::dot3(v, n);
    const Vec4 across = Vec4::cross(v, n);
    return Vec4(v.x * c + along * n.x + s * across.x, v.y * c + along * n.y + s * across.y,
        v.z * c + along * n.z + s * across.z, v.w);
}

void Debug::lookAround(Camera& camera, int dx, int dy)
{
    turnAxes(camera, Vec4(0, 0, 1, 0), static_cast<float>(dx) * DEGREES_PER_PIXEL);
    turnAxes(
        camera, Vec4::normalise4(camera.orientation.direction), static_cast<float>(dy) * DEGREES_PER_PIXEL);
}

void Debug::startCamera(Camera& camera, int width, int height)
{
    camera.setOrthographic(static_cast<float>(width), static_cast<float>(height), 1.0f, 2048.0f);
    camera.orbit(Vec4(280, 210, 24, 0), 45.0f, 30.0f, 512.0f);
    camera.updateView();
}

Field* Debug::pick(const Camera& camera, Level& level, int x, int y, FieldPos& out)
{
    Vec4 origin;
    Vec4 ray;
    camera.unproject(x, y, &origin, &ray);
    return level.pickField(origin, ray, out);
}

bool Debug::stepLevel(Level& level, float dt)
{
    // Level::update is made for a board with the player base on (0,0)
    // (the burrows it places, their units and the acolytes all head for
    // it), and the developer level is made without one: no base, no step.
    const Field* base = level.getField(FieldPos(0, 0));
    if (!base || !base->building)
        return false;
    level.update(dt);
    return true;
}

const Camera& Debug::getCamera() { return developerCamera; }

const SpriteInstance& Debug::getSprite() { return developerSprite; }

const Level& Debug::getLevel() { return developerLevel; }

} // namespace Game::State
