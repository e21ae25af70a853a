// Feeds arbitrary bytes to BitmapManager::get as an image file, as the game
// reads every picture: any file must give either a null handle or an RGBA
// bitmap of packed rows, which is then read through and let go. The seeds
// are the small PNG, JPEG, BMP and TGA files of tests/data/images.
#include "engine/graphics/bitmapmanager.h"

#include "fuzz/fuzzlog.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;

namespace {

// The file lives in an anonymous in-memory file, read by its /proc/self/fd
// path, so no run leaves a file behind.
int scratchFd()
{
    static const int fd = memfd_create("tulbenki_fuzz_bitmap", 0);
    if (fd < 0)
        std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietFuzzLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = scratchFd();
    if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    {
        BitmapPtr bitmap = BitmapManager::getInstance().get(path);
        if (bitmap) {
            const SDL_Surface* surface = bitmap->getSurface();
            if (!surface || surface->format->format != SDL_PIXELFORMAT_ABGR8888
                || surface->pitch != surface->w * 4)
                std::abort();
            // Every pixel byte is read, as the texture upload reads them.
            const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
            unsigned sum = 0;
            for (size_t i = 0; i < static_cast<size_t>(surface->pitch) * surface->h; ++i)
                sum += pixels[i];
            volatile unsigned keep = sum;
            (void)keep;
        }
    }
    // A bitmap nobody holds is gone, and a failed one never stays.
    if (!BitmapManager::getInstance().getAll().empty())
        std::abort();
    return 0;
}
