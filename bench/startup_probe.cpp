// startup_probe: a library preloaded into the real program (LD_PRELOAD) by
// bench/startup.sh that tells when the first frame after the program
// entry's settle pause reaches the window: the first SDL_GL_SwapWindow to
// return after SDL_Delay has returned, which is the main menu's first
// presented frame. It writes that moment once, as seconds since the epoch
// (CLOCK_REALTIME, nine decimals), to the file named by TULBENKI_FIRST_FRAME;
// the program itself is not changed and runs on as usual.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

namespace {

bool paused = false; // SDL_Delay has returned
bool written = false;

template <typename F> F next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

void writeNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("TULBENKI_FIRST_FRAME");
    if (!path)
        return;
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(out);
    }
}

} // namespace

extern "C" {

void SDL_Delay(uint32_t ms)
{
    static auto real = next<void (*)(uint32_t)>("SDL_Delay");
    if (real)
        real(ms);
    paused = true;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (real)
        real(window);
    if (paused && !written) {
        written = true;
        writeNow();
    }
}
}
