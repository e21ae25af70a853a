// What the player sees, compared pixel for pixel with reference pictures
// that an earlier build drew: the late-game board through the real play
// state (with the side bar, the soul icon and the heads-up text), a side-bar
// tooltip over it, the heads-up text with all three of its lines, and the
// main menu's first window with a button under the mouse. However the
// renderer issues its draws, these pictures stay what they are.
//
// A picture is the window as the display shows it after present, read back
// through the X server (RGB), on the 1280 x 1024 screens that test.sh
// starts. Everything that goes into it is fixed: the game's generator and
// the light enemies' shuffle are seeded, the world runs in steps of 0.016 s,
// the camera is panned by held arrow keys, the play state's mouse comes
// through its input seam and the menu's pointer is warped into place. The
// comparison is exact: Mesa's software rasterizer draws the same picture for
// the same calls, and the arithmetic on our side is the same in the normal
// and the sanitizer build (neither compiler uses fused multiply-adds in
// baseline x86-64 code).
//
// To draw the pictures anew after a deliberate change of what is shown, run
// from data/
//   TULBENKI_WRITE_REFERENCE=1 ../build/tests/gl_tests --gtest_filter='ReferencePictures*'
// which writes tests/data/reference/*.png instead of comparing. A picture
// that differs is written into the test's temporary directory beside the
// failure message, for a look.
#include "playgltest.h"

#include "engine/graphics/pngdecoder.h"
#include "game/state/menu.h"
#include "game/turret.h"
#include "game/uenemyinfantry.h"
#include "support/lategameboard.h"
#include "support/pngwriter.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Game::FieldPos;
using Game::State::Menu;

namespace {

const char* const REFERENCE_DIR = "../tests/data/reference/";
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

// A rectangle of the window, in pixels from its top left corner.
struct Crop {
    int x = 0;
    int y = 0;
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
};

bool writeReference() { return std::getenv("TULBENKI_WRITE_REFERENCE") != nullptr; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string();
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The RGB bytes of the crop of a window picture.
std::vector<uint8_t> cropOf(const std::vector<Rgba>& window, const Crop& crop)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(crop.width) * static_cast<size_t>(crop.height) * 3);
    for (int y = crop.y; y < crop.y + crop.height; ++y) {
        for (int x = crop.x; x < crop.x + crop.width; ++x) {
            const Rgba& p = window[static_cast<size_t>(y) * SCREEN_WIDTH + static_cast<size_t>(x)];
            rgb.insert(rgb.end(), { p.r, p.g, p.b });
        }
    }
    return rgb;
}

// The RGB bytes of a reference picture of that size; empty (after a
// failure) when it is missing, unreadable or of another size.
std::vector<uint8_t> loadReference(const std::string& path, int width, int height)
{
    const std::string file = readFile(path);
    std::string error;
    SDL_Surface* surface = Engine::Graphics::PngDecoder::decode(
        reinterpret_cast<const unsigned char*>(file.data()), file.size(), error);
    std::vector<uint8_t> rgb;
    if (!surface) {
        ADD_FAILURE() << path << ": " << (file.empty() ? "missing" : error);
        return rgb;
    }
    if (surface->w != width || surface->h != height) {
        ADD_FAILURE() << path << " is " << surface->w << " x " << surface->h << ", not " << width << " x "
                      << height;
    } else {
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x)
                rgb.insert(rgb.end(), { row[4 * x], row[4 * x + 1], row[4 * x + 2] });
        }
    }
    SDL_FreeSurface(surface);
    return rgb;
}

// Compares the crop of the window with the reference picture of that name,
// or writes it as the reference when asked to.
void expectPicture(const std::string& name, const std::vector<Rgba>& window, const Crop& crop)
{
    ASSERT_EQ(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, window.size());
    const std::vector<uint8_t> drawn = cropOf(window, crop);
    const std::string path = REFERENCE_DIR + name + ".png";
    if (writeReference()) {
        ASSERT_TRUE(writeFile(path, PngWriter::encode(crop.width, crop.height, PngWriter::RGB, drawn)))
            << path;
        std::printf("wrote %s\n", path.c_str());
        return;
    }
    const std::vector<uint8_t> reference = loadReference(path, crop.width, crop.height);
    if (reference.empty())
        return;
    int differing = 0;
    int first = -1;
    for (size_t i = 0; i < drawn.size(); i += 3) {
        if (drawn[i] != reference[i] || drawn[i + 1] != reference[i + 1]
            || drawn[i + 2] != reference[i + 2]) {
            if (first < 0)
                first = static_cast<int>(i / 3);
            ++differing;
        }
    }
    if (differing == 0)
        return;
    const std::string mine = ::testing::TempDir() + "drawn_" + name + ".png";
    writeFile(mine, PngWriter::encode(crop.width, crop.height, PngWriter::RGB, drawn));
    const size_t at = static_cast<size_t>(first) * 3;
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << path << ", the first at ("
                  << crop.x + first % crop.width << ", " << crop.y + first / crop.width << "): drawn rgb("
                  << int(drawn[at]) << ", " << int(drawn[at + 1]) << ", " << int(drawn[at + 2])
                  << "), reference rgb(" << int(reference[at]) << ", " << int(reference[at + 1]) << ", "
                  << int(reference[at + 2]) << "); the drawn picture is " << mine;
}

class ReferencePicturesTest : public PlayGLTest {
protected:
    // The base the play state built and keeps reading (its health for the
    // heads-up text and the end of the game); the late-game board builds
    // its own, so this one stays alive off the board until the state has
    // gone.
    std::unique_ptr<Game::Turret> stateBase;

    void SetUp() override
    {
        PlayGLTest::SetUp();
        ASSERT_EQ(SCREEN_WIDTH, width) << "the reference pictures are of a 1280 x 1024 screen";
        ASSERT_EQ(SCREEN_HEIGHT, height) << "the reference pictures are of a 1280 x 1024 screen";
        Game::UEnemyInfantry::seedShuffle(1);
    }

    // The frame the play state draws now, as the window shows it.
    std::vector<Rgba> playFrame()
    {
        game->render(0.0f);
        Engine::Render::Render::getInstance()->present();
        return readWindow();
    }

    // A play state on the late-game board after 300 steps of its fight, the
    // camera panned by the arrow keys from the base towards the board's
    // middle.
    void startLateGame()
    {
        start(0.0f, 5.0f, LateGameBoard::SIZE, LateGameBoard::SIZE);
        Game::Level& level = game->getLevel();
        Game::Field* home = level.getField(FieldPos(0, 0));
        ASSERT_NE(nullptr, home);
        stateBase.reset(home->building);
        home->building = nullptr;
        level.playerFieldCount = 0;
        level.enemyFieldCount = 0;
        level.playerBuildingCount = 0;
        level.spawnerCount = 0;
        level.tulbenFieldCount = 0;
        level.resources = 0.0f;
        LateGameBoard board;
        ASSERT_TRUE(board.build(level));
        Game::setRules(LateGameBoard::rules());
        for (int i = 1; i <= 300; ++i) {
            level.update(0.016f);
            if (i % 16 == 0)
                board.refill(level);
        }
        input.right = true;
        for (int i = 0; i < 56; ++i)
            step();
        input.right = false;
        step();
    }
};

} // namespace

TEST_F(ReferencePicturesTest, TheLateGameBoardAndATooltipOverItLookAsBefore)
{
    startLateGame();
    expectPicture("lategame", playFrame(), Crop());

    const Game::UI::Point area = centreOf(button(TowerDefense::AREA_BUTTON));
    input.mouseX = area.x;
    input.mouseY = area.y;
    step();
    expectPicture("tooltip", playFrame(), Crop { 0, 160, 576, 288 });
}

TEST_F(ReferencePicturesTest, TheHeadsUpTextLooksAsBefore)
{
    Game::setRules(Game::Rule::HEALTH_LOSS | Game::Rule::UPKEEP);
    start(123.45f, 3.5f);
    step();
    ASSERT_NE(std::string::npos, game->getHeadsUp().text.find("\nHP: 3.50"));
    expectPicture("headsup", playFrame(), Crop { 0, 0, TowerDefense::SIDE_BAR_WIDTH, 112 });
}

TEST_F(ReferencePicturesTest, TheMainMenuLooksAsBefore)
{
    Menu::Seams menuSeams;
    menuSeams.sounds = [this](const std::string& file, int) { sounds.push_back(file); };
    Menu* menu = new Menu(menuSeams);
    ASSERT_TRUE(application.pushState(menu));
    ASSERT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());

    // The pointer over the second button, so that it shows hovered.
    const Game::UI::Panel& second = *menu->getWindow(Menu::MAIN_WINDOW)->children.at(1);
    const int x = second.position.x + second.size.width / 2;
    const int y = second.position.y + second.size.height / 2;
    warpPointer(x, y);
    if (HasFatalFailure())
        return;

    menu->update(0.016f);
    menu->render(0.0f);
    Engine::Render::Render::getInstance()->present();
    expectPicture("menu", readWindow(), Crop());
}
