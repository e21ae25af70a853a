// One renderer frame as the play state draws it: the world layer through an
// orthographic orbit camera with 1000 billboarded textured quads, the
// interface layer with 100 quads in screen pixels, then present (compose,
// swap, clear for the next frame). The quads go through the renderer's
// textured-quad draw, one draw call each.
//
// sprites: 1000 animated sprite instances, each updated and drawn as a
// billboard through the orbit camera every frame, then present.
// text: a text box of 40 lines whose text changes every frame, so it is laid
// out and rendered again, then drawn on the interface layer, then present.
// Their sprite and font files are written at start into a fresh directory
// under /tmp, cut from image/icon.png.
// late_game: the world layer of a play-state frame late in a game: the board
// of tests/support/lategameboard.h (about 150 buildings, 200 enemies, shots,
// souls and some 300 live particles, after 300 steps of its fight) drawn
// through Level::draw with the play state's camera over the board's middle,
// then present. Besides the time it gives the calling thread's CPU per frame
// (thread_cpu_ms) and the GL calls of one frame by kind (gl_*, counted by
// bench/glcalls.h outside the timed frames).
// bare_loop: the same draws of the same quads with the same textures and
// pixels from a bare GL loop (bench/barequads.h): one glDrawArrays per quad
// from one static buffer with one program, straight into the window.
// late_game_vs_bare: the two in turn, each frame timed on its own; gives
// both per-frame times and their ratios (wall_ratio, cpu_ratio: the
// late-game frame over the bare loop).
//
// Start it on a display:
//   DISPLAY=:99 build/bench/bench_render
// The swap waits for the display when vertical sync is available; under Xvfb
// it is not, so the figure is the renderer's own cost.
#include "barequads.h"
#include "engine/debug/log.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/ui/text.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/uenemyinfantry.h"
#include "glcalls.h"
#include "support/lategameboard.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Engine::Graphics::UI::Text;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Engine::Render::TexturePtr;

namespace {

// The files the sprite and text frames use, written by main into assetDir.
std::string assetDir;
std::string spriteFile;
std::string fontFile;

bool writeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// A walking sprite of four 16 x 16 frames at 8 frames per second, and a font
// of 224 glyphs of 6 x 8 pixels, all cut from the window icon.
bool writeAssets()
{
    char pattern[] = "/tmp/tulbenki_bench_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        return false;
    assetDir = dir;
    spriteFile = assetDir + "/walker.xml";
    fontFile = std::string(dir) + "/font.xml";
    std::string sprite = R"(<sprite name="walker" shader="/shader/default_image.glsl">
<image>/image/icon.png</image>
<animation name="walk"><direction name="down" fps="8" loopto="0">)";
    for (int i = 0; i < 4; ++i)
        sprite += "<frame x=\"" + std::to_string(i % 2 * 16) + "\" y=\"" + std::to_string(i / 2 * 16)
            + "\" w=\"16\" h=\"16\" offsetx=\"8\" offsety=\"16\"/>";
    sprite += "</direction></animation></sprite>\n";
    std::string font = R"(<sprite name="font" shader="/shader/default_image.glsl">
<image>/image/icon.png</image>
)";
    for (int i = 0; i < 224; ++i) {
        font += "<animation name=\"" + std::to_string(32 + i)
            + "\"><direction name=\"down\" fps=\"0\" loopto=\"0\"><frame x=\"" + std::to_string(i % 5 * 6)
            + "\" y=\"" + std::to_string(i / 5 % 4 * 8)
            + "\" w=\"6\" h=\"8\" offsetx=\"0\" offsety=\"0\"/></direction></animation>\n";
    }
    font += "</sprite>\n";
    return writeFile(spriteFile, sprite) && writeFile(fontFile, font);
}

// The play state's view of the board: an orthographic orbit camera of the
// screen buffer's size, turned a little further at each frame.
class OrbitView {
public:
    explicit OrbitView(Render* render)
        : render(render)
    {
        camera.setOrthographic(static_cast<float>(render->getScreenBuffer().width),
            static_cast<float>(render->getScreenBuffer().height), 0.0f, 5000.0f);
    }
    // The world layer, through the camera of the next frame.
    void next()
    {
        render->setLayer(Render::LAYER_WORLD);
        yaw += 0.5f;
        camera.orbit(Vec4(320.0f, 320.0f, 0.0f, 0.0f), yaw, 60.0f, 1000.0f);
        camera.viewDirty = true;
        render->applyCamera(camera);
    }
    // A 40 x 25 grid of standing things on a board of 20 px fields.
    static Vec4 place(int i)
    {
        return Vec4(static_cast<float>(i % 40) * 16.0f, static_cast<float>(i / 40) * 25.0f, 0.0f, 0.0f);
    }

    Camera camera;

private:
    Render* render;
    float yaw = 45.0f;
};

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
    OrbitView view(render);

    for (auto _ : state) {
        view.next();
        for (int i = 0; i < 1000; ++i) {
            const float size = mixed && (i % 2) ? 16.0f : 32.0f;
            render->drawTextureRegion(
                Orientation(view.camera, OrbitView::place(i)), sprite, 0.0f, 0.0f, size, size);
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

void sprites(benchmark::State& state)
{
    Render* render = Render::getInstance();
    SpriteInstance walker(spriteFile);
    if (!walker.sprite) {
        state.SkipWithError("the sprite did not load");
        return;
    }
    // Fresh instances of one sprite, each at its own point of the walk.
    std::vector<SpriteInstance> instances;
    instances.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        instances.emplace_back(walker);
        instances.back().update(static_cast<float>(i % 7) * 0.07f);
    }
    OrbitView view(render);

    for (auto _ : state) {
        view.next();
        for (int i = 0; i < 1000; ++i) {
            SpriteInstance& instance = instances[static_cast<size_t>(i)];
            instance.update(0.016f);
            render->drawSprite(Orientation(view.camera, OrbitView::place(i)), instance);
        }
        render->present();
    }
}

void text(benchmark::State& state)
{
    Render* render = Render::getInstance();
    Text box(fontFile, "", 640, 40 * 9, 9, -1, -1);
    if (!box.font.sprite || box.frameBuffer.fbo == 0) {
        state.SkipWithError("the text box did not start");
        return;
    }
    // 40 lines of some 60 bytes, with words to wrap at and a tab.
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "Wiersz " + std::to_string(i) + ":\tzolw pali tulbenki na polu, wrog nadchodzi od polnocy\n";
    Orientation place = Orientation::SCREEN;
    place.position = Vec4(10.0f, 10.0f, 0.0f, 0.0f);
    unsigned counter = 0;

    for (auto _ : state) {
        // A new count in the first line: the whole box is laid out and rendered.
        box.setText(std::to_string(counter++) + " " + lines);
        box.update();
        render->setLayer(Render::LAYER_INTERFACE);
        box.draw(place);
        render->present();
    }
}

// The late-game board after 300 steps of its fight, and the play state's
// camera looking at the middle of it.
class LateGame {
public:
    LateGame()
    {
        Game::Random::seed(1);
        Game::UEnemyInfantry::seedShuffle(1);
        level.setSoundSink([](const std::string&, int) {});
        if (!board.build(level))
            return;
        Game::setRules(LateGameBoard::rules());
        for (int i = 1; i <= 300; ++i) {
            level.update(0.016f);
            if (i % 16 == 0)
                board.refill(level);
        }
        Game::setRules(0);
        Render* render = Render::getInstance();
        camera.setOrthographic(
            static_cast<float>(render->getWidth()), static_cast<float>(render->getHeight()), 1.0f, 4000.0f);
        const int middle = LateGameBoard::SIZE / 2;
        camera.orbit(level.fieldCentre(Game::FieldPos(middle, middle)), 45.0f, 30.0f, 1024.0f);
        camera.updateView();
        built = true;
    }
    // The world layer of the frame, then present.
    void frame()
    {
        Render* render = Render::getInstance();
        render->setLayer(Render::LAYER_WORLD);
        render->applyCamera(camera);
        level.draw(1.0f);
        render->present();
    }

    Game::Level level;
    LateGameBoard board;
    Camera camera;
    bool built = false;
};

// Seconds of the wall clock and of the calling thread's CPU.
struct Clocks {
    double wall = 0.0;
    double cpu = 0.0;
    static Clocks now()
    {
        timespec wall {};
        timespec cpu {};
        clock_gettime(CLOCK_MONOTONIC, &wall);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return { static_cast<double>(wall.tv_sec) + static_cast<double>(wall.tv_nsec) * 1e-9,
            static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9 };
    }
    Clocks since(const Clocks& start) const { return { wall - start.wall, cpu - start.cpu }; }
    void add(const Clocks& other)
    {
        wall += other.wall;
        cpu += other.cpu;
    }
};

// Milliseconds per iteration.
benchmark::Counter perFrame(double seconds, benchmark::State& state)
{
    return benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
}

void late_game(benchmark::State& state)
{
    LateGame game;
    if (!game.built) {
        state.SkipWithError("no board");
        return;
    }
    // The GL calls of one frame, counted outside the timed frames.
    game.frame();
    GlCalls::start();
    game.frame();
    const GlCallCounts calls = GlCalls::stop();

    const Clocks start = Clocks::now();
    for (auto _ : state)
        game.frame();
    const Clocks spent = Clocks::now().since(start);
    state.counters["thread_cpu_ms"] = perFrame(spent.cpu, state);
    state.counters["units"] = static_cast<double>(game.level.units.size());
    state.counters["particles"] = static_cast<double>(LateGameBoard::liveParticles(game.level));
    state.counters["gl_draws"] = static_cast<double>(calls.draws);
    state.counters["gl_programs"] = static_cast<double>(calls.programs);
    state.counters["gl_attributes"] = static_cast<double>(calls.attributes);
    state.counters["gl_uniforms"] = static_cast<double>(calls.uniforms);
    state.counters["gl_buffer_binds"] = static_cast<double>(calls.bufferBinds);
    state.counters["gl_texture_binds"] = static_cast<double>(calls.textureBinds);
    state.counters["gl_vertex_arrays"] = static_cast<double>(calls.vertexArrays);
    state.counters["gl_uploads"] = static_cast<double>(calls.uploads);
    state.counters["gl_toggles"] = static_cast<double>(calls.toggles);
    state.counters["gl_clears"] = static_cast<double>(calls.clears);
    state.counters["gl_calls"] = static_cast<double>(calls.total());
}

void bare_loop(benchmark::State& state)
{
    LateGame game;
    BareQuads bare;
    if (!game.built || !bare.collect(game.level, game.camera)) {
        state.SkipWithError("no board or no bare program");
        return;
    }
    const Clocks start = Clocks::now();
    for (auto _ : state)
        bare.draw();
    const Clocks spent = Clocks::now().since(start);
    state.counters["thread_cpu_ms"] = perFrame(spent.cpu, state);
    state.counters["draws"] = bare.drawCount();
}

// The late-game frame and the bare loop of its draws in turn, each timed on
// its own, so that both meet the same load of a shared machine.
void late_game_vs_bare(benchmark::State& state)
{
    LateGame game;
    BareQuads bare;
    if (!game.built || !bare.collect(game.level, game.camera)) {
        state.SkipWithError("no board or no bare program");
        return;
    }
    Clocks late;
    Clocks plain;
    for (auto _ : state) {
        const Clocks before = Clocks::now();
        game.frame();
        const Clocks between = Clocks::now();
        bare.draw();
        late.add(between.since(before));
        plain.add(Clocks::now().since(between));
    }
    state.counters["late_ms"] = perFrame(late.wall, state);
    state.counters["bare_ms"] = perFrame(plain.wall, state);
    state.counters["late_cpu_ms"] = perFrame(late.cpu, state);
    state.counters["bare_cpu_ms"] = perFrame(plain.cpu, state);
    state.counters["wall_ratio"] = plain.wall > 0.0 ? late.wall / plain.wall : 0.0;
    state.counters["cpu_ratio"] = plain.cpu > 0.0 ? late.cpu / plain.cpu : 0.0;
}

void frame(benchmark::State& state) { drawFrame(state, false); }
void frame_mixed(benchmark::State& state) { drawFrame(state, true); }

// Two seconds of frames, five times, on the wall clock: most of a frame's
// work is the driver's, much of it on other threads, so CPU time would
// neither measure it nor bound the run.
void frames(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(frame)->Apply(frames);
BENCHMARK(frame_mixed)->Apply(frames);
BENCHMARK(sprites)->Apply(frames);
BENCHMARK(text)->Apply(frames);
BENCHMARK(late_game)->Apply(frames);
BENCHMARK(bare_loop)->Apply(frames);
BENCHMARK(late_game_vs_bare)->Apply(frames);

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
    // Full screen at the desktop's size, as the game starts, with the window
    // asked for at that size too: without a window manager (Xvfb) the full
    // screen is never carried out and the window keeps the size asked for,
    // while the buffers take the desktop's. So window and buffers match, as
    // in the game's full screen, and present copies pixel for pixel.
    SDL_DisplayMode desktop {};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        std::fprintf(stderr, "bench_render: display mode: %s\n", SDL_GetError());
        return 1;
    }
    if (!Render::getInstance()->init(
            desktop.w, desktop.h, "Tulbenki", "image/icon.png", Render::FULLSCREEN_DESKTOP)) {
        std::fprintf(stderr, "bench_render: the renderer did not start\n");
        return 1;
    }
    if (!writeAssets()) {
        std::fprintf(stderr, "bench_render: cannot write the sprite and font files\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(spriteFile.c_str());
    std::remove(fontFile.c_str());
    rmdir(assetDir.c_str());
    Render::getInstance()->free();
    SDL_Quit();
    return 0;
}
