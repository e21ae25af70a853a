// A real developer state on an application's stack: its log lines, the scene
// init builds and clear empties, what render draws, and the keys, buttons and
// motions taken from the application's event queue.
#include "game/state/debug.h"

#include "engine/core/application.h"
#include "engine/render/render.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/mathexpect.h"

#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <string>

using Engine::Core::AppEvent;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::State::Debug;

namespace {

// A state that only sits on top, so the one below is paused and resumed.
class Lid : public Engine::Base::ApplicationState {
public:
    bool init(Application*) override { return true; }
    bool update(float) override { return false; }
    void render(float) override { }
    void clear() override { }
    std::string getName() override { return "lid"; }
};

class DebugGLTest : public GLTest {
protected:
    Application application;
    Debug* state = nullptr; // owned by the application once pushed
    std::array<uint8_t, SDL_NUM_SCANCODES> keys {};
    int width = 0;
    int height = 0;

    void SetUp() override
    {
        GLTest::SetUp(); // starts the renderer on the first test
        width = Render::getInstance()->getWidth();
        height = Render::getInstance()->getHeight();
    }
    void TearDown() override
    {
        application.clear();
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }

    void start()
    {
        state = new Debug([this](int* count) {
            *count = static_cast<int>(keys.size());
            return keys.data();
        });
        ASSERT_TRUE(application.pushState(state));
    }
    void step(const AppEvent& event)
    {
        application.sendEvent(event);
        state->update(0.016f);
    }
    void press(int key) { step({ AppEvent::KEY_DOWN, key, 0, 0 }); }

    // The window pixel (from the top left) the developer camera shows a
    // world point at.
    void pixelOf(const Vec4& point, int* x, int* y) const
    {
        Camera camera = Debug::getCamera();
        const Vec4 p = camera.project(point);
        *x = static_cast<int>(std::lround(p.x));
        *y = static_cast<int>(std::lround(camera.height - p.y));
    }
    // How many pixels of the screen buffer in a box hanging up from (x, y) are
    // more blue than green: none of the grass tiles, much of the grey pigeon.
    static int bluishPixelsAbove(int x, int y)
    {
        int count = 0;
        for (int dy = 0; dy < 40; dy += 2) {
            for (int dx = -16; dx <= 16; dx += 2) {
                const Rgba p = screenPixel(x + dx, y - dy);
                if (p.a == 255 && p.b > p.g)
                    ++count;
            }
        }
        return count;
    }
};

bool sameAxes(const Orientation& a, const Orientation& b)
{
    return a.position == b.position && a.direction == b.direction && a.up == b.up && a.forward == b.forward;
}

} // namespace

TEST_F(DebugGLTest, InitBuildsTheSceneAndClearEmptiesIt)
{
    LogCapture log;
    start();
    EXPECT_TRUE(log.has("DBG: State.Debug.init"));
    EXPECT_EQ("debug", state->getName());
    EXPECT_FALSE(state->isOverlay());

    const Camera& camera = Debug::getCamera();
    EXPECT_EQ(Camera::ORTHOGRAPHIC, camera.projectionType);
    EXPECT_EQ(static_cast<float>(width), camera.width);
    EXPECT_EQ(static_cast<float>(height), camera.height);
    EXPECT_EQ(1.0f, camera.near);
    EXPECT_EQ(2048.0f, camera.far);
    EXPECT_TRUE(
        vecNear(camera.orientation.position + camera.orientation.forward * 512.0f, Vec4(280, 210, 24)));
    EXPECT_FALSE(camera.viewDirty);
    EXPECT_NE(nullptr, Debug::getSprite().sprite);
    EXPECT_EQ(8, Debug::getLevel().getWidth());
    EXPECT_EQ(6, Debug::getLevel().getHeight());

    ASSERT_TRUE(application.pushState(new Lid));
    EXPECT_TRUE(log.has("DBG: State.Debug.pause"));
    // A pop resumes the state below only inside the running loop.
    ASSERT_TRUE(application.popState());
    state->resume();
    EXPECT_TRUE(log.has("DBG: State.Debug.resume"));

    application.clear();
    EXPECT_TRUE(log.has("DBG: State.Debug.clear"));
    EXPECT_EQ(0, Debug::getLevel().getWidth());
    EXPECT_EQ(nullptr, Debug::getSprite().sprite);
}

TEST_F(DebugGLTest, RenderDrawsTheBoardIntoTheWorldLayerWithoutErrors)
{
    start();
    while (glGetError() != GL_NO_ERROR) { }
    state->render(0.0f);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    EXPECT_EQ(&Debug::getCamera(), Render::getInstance()->getCamera());

    // A field far from the sprite shows its tile; beyond the board's far
    // corner the buffer stays clear.
    int x = 0;
    int y = 0;
    pixelOf(Vec4(6 * 64 + 32, 32, 0), &x, &y);
    EXPECT_EQ(255, screenPixel(x, y).a);
    pixelOf(Vec4(8 * 64 + 200, 6 * 64 + 200, 0), &x, &y);
    ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << ", " << y;
    EXPECT_EQ(Rgba(), screenPixel(x, y));

    // The sprite stands on its point of the board; the grass elsewhere has
    // none of its colours.
    pixelOf(Vec4(175, 245, 0), &x, &y);
    EXPECT_GT(bluishPixelsAbove(x, y), 20);
    pixelOf(Vec4(6 * 64 + 32, 4 * 64 + 32, 0), &x, &y);
    EXPECT_EQ(0, bluishPixelsAbove(x, y));
}

TEST_F(DebugGLTest, TheNumberKeysSwitchTheProjectionAndTheView)
{
    start();
    press(SDLK_2);
    const Camera& camera = Debug::getCamera();
    EXPECT_EQ(Camera::PERSPECTIVE, camera.projectionType);
    EXPECT_EQ(60.0f, camera.fov);
    EXPECT_EQ(1.0f, camera.near);
    EXPECT_EQ(1000.0f, camera.far);
    EXPECT_EQ(static_cast<float>(width), camera.width);

    // Back to orthographic, with the planes of '1' rather than init's.
    press(SDLK_1);
    EXPECT_EQ(Camera::ORTHOGRAPHIC, camera.projectionType);
    EXPECT_EQ(0.0f, camera.near);
    EXPECT_EQ(1000.0f, camera.far);
    EXPECT_EQ(static_cast<float>(height), camera.height);

    press(SDLK_3);
    EXPECT_TRUE(vecNear(camera.orientation.position, Vec4(0, 0, 500)));
    EXPECT_TRUE(vecNear(camera.orientation.forward, Vec4(0, 0, -1)));
    EXPECT_TRUE(vecNear(camera.orientation.up, Vec4(0, 1, 0)));
    EXPECT_TRUE(vecNear(camera.orientation.direction, Vec4(1, 0, 0)));
    EXPECT_FALSE(camera.viewDirty);

    const Camera before = camera;
    press(SDLK_4);
    EXPECT_TRUE(sameAxes(before.orientation, camera.orientation));
    EXPECT_EQ(before.projectionMatrix, camera.projectionMatrix);
}

TEST_F(DebugGLTest, EscEndsTheMainLoop)
{
    start();
    uint32_t ticks = 0;
    int frames = 0;
    application.setClock([&ticks] { return ticks += 16; });
    application.setPresentHook([this, &frames] {
        // A loop that Esc did not end is stopped here.
        if (++frames == 20)
            application.quit();
    });
    application.sendEvent({ AppEvent::KEY_DOWN, SDLK_ESCAPE, 0, 0 });
    application.run();
    EXPECT_LT(frames, 20);
    EXPECT_EQ(1u, application.getStateCount());
}

TEST_F(DebugGLTest, HeldKeysFlyTheCameraEveryStep)
{
    start();
    const Orientation o = Debug::getCamera().orientation;
    keys[SDL_SCANCODE_W] = 1;
    keys[SDL_SCANCODE_LSHIFT] = 1;
    state->update(0.016f);
    EXPECT_TRUE(vecNear(Debug::getCamera().orientation.position, o.position + o.forward * (288.0f * 0.016f)));
    keys = {};
    const Vec4 stopped = Debug::getCamera().orientation.position;
    state->update(0.016f);
    EXPECT_EQ(stopped, Debug::getCamera().orientation.position);
}

TEST_F(DebugGLTest, TheRightButtonLooksAroundInRelativeMouseMode)
{
    start();
    step({ AppEvent::MOUSE_DOWN, 100, 100, SDL_BUTTON_RIGHT });
    EXPECT_EQ(SDL_TRUE, SDL_GetRelativeMouseMode());

    Camera expected = Debug::getCamera();
    Debug::lookAround(expected, 30, -12);
    step({ AppEvent::MOUSE_MOTION, 30, -12, SDL_BUTTON_RMASK });
    EXPECT_TRUE(sameAxes(expected.orientation, Debug::getCamera().orientation));

    // Motion with no button or only the left one held turns nothing.
    step({ AppEvent::MOUSE_MOTION, 40, 40, 0 });
    step({ AppEvent::MOUSE_MOTION, 40, 40, SDL_BUTTON_LMASK });
    EXPECT_TRUE(sameAxes(expected.orientation, Debug::getCamera().orientation));

    step({ AppEvent::MOUSE_UP, 100, 100, SDL_BUTTON_LEFT });
    EXPECT_EQ(SDL_TRUE, SDL_GetRelativeMouseMode());
    step({ AppEvent::MOUSE_UP, 100, 100, SDL_BUTTON_RIGHT });
    EXPECT_EQ(SDL_FALSE, SDL_GetRelativeMouseMode());
}

TEST_F(DebugGLTest, ALeftClickLogsTheFieldItHitsOrAMiss)
{
    start();
    LogCapture log;
    int x = 0;
    int y = 0;
    pixelOf(Vec4(2 * 64 + 32, 3 * 64 + 32, 0), &x, &y);
    step({ AppEvent::MOUSE_DOWN, x, y, SDL_BUTTON_LEFT });
    pixelOf(Vec4(-40, 3 * 64 + 32, 0), &x, &y);
    step({ AppEvent::MOUSE_DOWN, x, y, SDL_BUTTON_LEFT });
    // The right button does not pick.
    step({ AppEvent::MOUSE_DOWN, x, y, SDL_BUTTON_RIGHT });
    EXPECT_EQ((std::vector<std::string> { "DBG: HIT: 2, 3", "DBG: MISS" }), log.messages());
}
