// Startup: what the program entry (main/main.cpp) decides without a window:
// the window it asks for and needs, the files it reads before the first
// frame, and its exit codes (the one table of them, below).
//
// Pure: no engine header, nothing to own. Main thread only.
#pragma once

#include <functional>

namespace Game {

class Startup {
public:
    // The window the entry asks for, and the least it needs.
    static constexpr int WINDOW_WIDTH = 1024;
    static constexpr int WINDOW_HEIGHT = 768;

    // The exit codes. After 58, 68 and 73 nothing is torn down; after 0 and
    // 88 everything is, and "Stop" is the last line.
    static constexpr int EXIT_NORMAL = 0; // the game ran and was left normally
    static constexpr int EXIT_APPLICATION_FAILED = 58; // SDL did not start (Application::init)
    // The window, its drawing context or the renderer could not be made.
    static constexpr int EXIT_RENDER_FAILED = 68;
    static constexpr int EXIT_SOUND_FAILED = 73; // the sound output could not be opened
    // The window came out smaller than 1024 x 768, or the main menu could
    // not start: everything was torn down and no game was shown.
    static constexpr int EXIT_NO_GAME = 88;

    // How a run that started the engine ended.
    enum class Outcome { PLAYED, WINDOW_TOO_SMALL, MENU_FAILED };

    // The files read before the first frame, relative to the working
    // directory, in the order they are read: the window icon, the loading
    // picture, the default shaders, the menu's background, the font.
    static constexpr const char* START_FILES[]
        = { "image/icon.png", "image/loading.png", "shader/default_image.glsl", "shader/uniforms.glsl",
              "shader/default_primitive.glsl", "image/menu_bg.png", "font/dejavu.xml", "font/dejavu.png" };

    // At least WINDOW_WIDTH wide and WINDOW_HEIGHT high.
    static bool windowFits(int width, int height);
    // The first of START_FILES that `exists` does not find; null when it
    // finds them all.
    static const char* firstMissingFile(const std::function<bool(const char* file)>& exists);
    // The exit code after the teardown.
    static int exitCode(Outcome outcome);
};

} // namespace Game
