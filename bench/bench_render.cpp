// One renderer frame as the play state draws it: the world layer through an
// orthographic orbit camera with 1000 billboarded textured quads, the
// interface layer with 100 quads in screen pixels, then present (compose,
// swap, clear for the next frame). The quads go through the renderer's
// textured-quad draw, one draw call each. Start it on a display:
//   DISPLAY=:99 build/bench/bench_render
// The swap waits for the display when vertical sync is available; under Xvfb
// it is not, so the figure is the renderer's own cost.
#include "engine/debug/log.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

using Engine::Math::Orientation;
using Engine::Render::Render;
using Engine::Render::TexturePtr;

namespace {

// mixed: every quad differs from the one before in size (a 32 px and a
// 16 px rectangle in turn), so each one gives the renderer new vertices; in
// the plain frame all quads are alike, as the board tiles and most images are.
void drawFrame(benchmark::State& state, bool mixed)
{
    Render* render = Render::getInstance();
    TexturePtr sprite("image/icon.png");
    if (!sprite) {
        state.SkipWithError("image/icon.png is missing");
        return;
    }
    const float width = static_cast<float>(render->getScreenBuffer().width);
    const float height = static_cast<float>(render->getScreenBuffer().height);
    Camera camera;
    camera.setOrthographic(width, height, 0.0f, 5000.0f);
    float yaw = 45.0f;

    for (auto _ : state) {
        render->setLayer(Render::LAYER_WORLD);
        yaw += 0.5f;
        camera.orbit(Vec4(320.0f, 320.0f, 0.0f, 0.0f), yaw, 60.0f, 1000.0f);
        camera.viewDirty = true;
        render->applyCamera(camera);
        // A 40 x 25 grid of sprites standing on a board of 20 px fields.
        for (int i = 0; i < 1000; ++i) {
            const Vec4 at(static_cast<float>(i % 40) * 16.0f, static_cast<float>(i / 40) * 25.0f, 0.0f, 0.0f);
            const float size = mixed && (i % 2) ? 16.0f : 32.0f;
            render->drawTextureRegion(Orientation(camera, at), sprite, 0.0f, 0.0f, size, size);
        }

        render->setLayer(Render::LAYER_INTERFACE);
        for (int i = 0; i < 100; ++i) {
            Orientation place = Orientation::SCREEN;
            place.position
                = Vec4(static_cast<float>(i % 10) * 40.0f, static_cast<float>(i / 10) * 40.0f, 0, 0);
            const float size = mixed && (i % 2) ? 16.0f : 32.0f;
            render->drawTextureRegion(place, sprite, 0.0f, 0.0f, size, size);
        }

        render->present();
    }
}

void frame(benchmark::State& state) { drawFrame(state, false); }
void frame_mixed(benchmark::State& state) { drawFrame(state, true); }

BENCHMARK(frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(frame_mixed)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (chdir(TULBENKI_DATA_DIR) != 0) {
        std::fprintf(stderr, "bench_render: cannot enter %s\n", TULBENKI_DATA_DIR);
        return 1;
    }
    Log::setLevelMask(Log::ERROR | Log::WARNING);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_render: SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The game's own start: 1024 x 768 asked for, full screen at the desktop's size.
    if (!Render::getInstance()->init(1024, 768, "Tulbenki", "image/icon.png", Render::FULLSCREEN_DESKTOP)) {
        std::fprintf(stderr, "bench_render: the renderer did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Render::getInstance()->free();
    SDL_Quit();
    return 0;
}
