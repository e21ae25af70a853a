// Fuzzes the sprite reader: the input is written as a sprite file into a
// scratch directory that also holds two small pictures (a.png 32 x 32 and
// b.png 8 x 8, for frames and layers), and loaded through SpriteManager::get
// as the game loads sprites: parsed, checked and uploaded. A sprite that
// loads is then played through every animation and direction and let go,
// which deletes it again.
//
// Reading pictures and shaders and uploading frames need GL, so the first
// run starts the renderer in a small window (test.sh runs the fuzzers with
// DISPLAY set), with its shaders read from data/.
#include "engine/debug/log.h"
#include "engine/graphics/spritemanager.h"
#include "engine/render/render.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/texture.h"

#include "fuzz/fuzzlog.h"
#include "support/pngwriter.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;

namespace {

bool isFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The directory data/ (where the renderer's shaders are), found from the
// working directory or from the executable's place in the build tree.
std::string findDataDirectory()
{
    const std::string shader = "/shader/default_image.glsl";
    if (isFile("data" + shader))
        return "data";
    // build-dir/tests/fuzz/fuzz_sprite -> source/data, for a build tree
    // inside the source tree.
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length > 0) {
        exe[length] = '\0';
        std::string dir(exe);
        for (int up = 0; up < 4; ++up) {
            const size_t slash = dir.rfind('/');
            if (slash == std::string::npos)
                break;
            dir.erase(slash);
            if (isFile(dir + "/data" + shader))
                return dir + "/data";
        }
    }
    return std::string();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        std::abort();
}

struct Scene {
    std::string dir;
    std::string sprite;
    // Held for the whole run, so that each input does not read, decode and
    // upload them again; sprites share them through their managers.
    Engine::Render::TexturePtr a;
    Engine::Render::TexturePtr b;
    Engine::Render::ShaderBinding shader;
};

Scene& scene()
{
    // Made in LLVMFuzzerInitialize, before libFuzzer reads its corpus.
    static Scene* made = [] {
        quietFuzzLog();
        // The renderer and the shader are read inside data/; libFuzzer's
        // paths are relative to the working directory, which is restored.
        const std::string data = findDataDirectory();
        char cwd[4096];
        if (data.empty() || !getcwd(cwd, sizeof cwd) || chdir(data.c_str()) != 0) {
            std::fprintf(stderr, "fuzz_sprite: data/ not found\n");
            std::abort();
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0
            || !Engine::Render::Render::getInstance()->init(64, 64, "fuzz_sprite", "", 0)) {
            std::fprintf(stderr, "fuzz_sprite: no GL context (DISPLAY?)\n");
            std::abort();
        }
        // Shared by this path from now on: "/shader/default_image.glsl" in a
        // sprite file finds it whatever the working directory.
        Engine::Render::ShaderBinding shader("shader/default_image.glsl");
        if (chdir(cwd) != 0 || !shader.shader)
            std::abort();
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/tulbenki_fuzz_sprite_XXXXXX";
        if (!mkdtemp(&dir[0]))
            std::abort();
        writeFile(dir + "/a.png",
            PngWriter::encode(32, 32, PngWriter::RGBA, std::vector<uint8_t>(32 * 32 * 4, 99)));
        writeFile(
            dir + "/b.png", PngWriter::encode(8, 8, PngWriter::RGB, std::vector<uint8_t>(8 * 8 * 3, 7)));
        Scene* s = new Scene();
        s->dir = dir;
        s->sprite = dir + "/fuzz.xml";
        // The scratch directory goes when the run ends normally.
        std::atexit([] {
            const Scene& made = scene();
            for (const char* name : { "/fuzz.xml", "/a.png", "/b.png" })
                unlink((made.dir + name).c_str());
            rmdir(made.dir.c_str());
        });
        s->a = Engine::Render::TexturePtr(dir + "/a.png");
        s->b = Engine::Render::TexturePtr(dir + "/b.png");
        s->shader = shader;
        if (!s->a || !s->b || !s->shader.shader)
            std::abort();
        return s;
    }();
    return *made;
}

// Every animation in every direction, a few steps each, as game objects
// drive their instances.
void play(SpriteInstance& instance)
{
    const size_t animations = instance.sprite->animations.size();
    for (size_t a = 0; a <= animations; ++a) {
        instance.setAnimation(static_cast<int>(a));
        for (int d = -1; d <= 8; ++d) {
            instance.setDirection(d);
            for (int step = 0; step < 6; ++step) {
                instance.update(step == 3 ? 1.7f : 0.016f);
                if (instance.frame)
                    (void)instance.frame->image;
            }
            instance.setFrame(static_cast<unsigned>(d));
            instance.update(0.0f);
        }
    }
    instance.setAnimation(instance.sprite->getAnimationName(0));
    instance.setAnimation("");
    SpriteInstance copy(instance);
    copy.update(0.5f);
    instance = SpriteInstance();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scene& s = scene();
    writeFile(s.sprite, std::string(reinterpret_cast<const char*>(data), size));
    SpriteInstance instance = SpriteManager::getInstance().get(s.sprite);
    if (instance.sprite) {
        play(instance);
    }
    // Nothing may stay behind: a loaded sprite goes with its last instance.
    if (SpriteManager::getInstance().find(s.sprite))
        std::abort();
    return 0;
}
