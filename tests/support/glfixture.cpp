#include "support/glfixture.h"

#include "engine/render/render.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum class State { NOT_TRIED, UP, FAILED };

State state = State::NOT_TRIED;

bool bringUp()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GLFixture: SDL video: %s\n", SDL_GetError());
        return false;
    }
    // The size the game asks for, in a window: the tests read the buffers
    // back and need no full screen.
    if (!Engine::Render::Render::getInstance()->init(
            1024, 768, "Tulbenki", "image/icon.png", Engine::Render::Render::FULLSCREEN_DESKTOP)) {
        std::fprintf(stderr, "GLFixture: the renderer did not start (see the log above)\n");
        return false;
    }
    return true;
}

} // namespace

bool GLFixture::init()
{
    if (state == State::NOT_TRIED)
        state = bringUp() ? State::UP : State::FAILED;
    return state == State::UP;
}

void GLTest::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(GLFixture::init()) << "no OpenGL context (DISPLAY=" << (display ? display : "") << ")";
}
