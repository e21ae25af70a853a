#include "support/glfixture.h"

#include <GL/glew.h>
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
    SDL_Window* window = SDL_CreateWindow(
        "Tulbenki", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_OPENGL);
    if (!window) {
        std::fprintf(stderr, "GLFixture: window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "GLFixture: context: %s\n", SDL_GetError());
        return false;
    }
    GLenum result = glewInit();
    if (result != GLEW_OK) {
        std::fprintf(stderr, "GLFixture: GLEW: %s\n", glewGetErrorString(result));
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
