// A real help state driven through the application's event queues and its
// own update: the pages it builds, going back by Esc, the click sound only
// for a click that a widget takes, and where the page text lands.
#include "game/state/help.h"

#include "engine/core/application.h"
#include "engine/render/render.h"
#include "game/state/helptexts.h"
#include "game/ui/button.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

using Engine::Core::AppEvent;
using Engine::Render::Render;
using Game::State::Help;
using Game::UI::Button;

namespace {

// The bounding box of the drawn (not fully transparent) pixels of a
// rectangle of the interface buffer; empty (right < left) when none is.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

Box drawnPixels(int x, int y, int w, int h)
{
    // The renderer's batched draws reach the buffer first.
    Render::getInstance()->flush();
    const Engine::Render::FrameBuffer& buffer = Render::getInstance()->getInterfaceBuffer();
    std::vector<Rgba> rows(static_cast<size_t>(w) * h);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.fbo);
    glReadPixels(x, buffer.height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    Box box;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            if (rows[static_cast<size_t>(row) * w + column].a == 0)
                continue;
            const int px = x + column;
            const int py = y + h - 1 - row; // glReadPixels starts at the bottom row
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.top = std::min(box.top, py);
            box.bottom = std::max(box.bottom, py);
        }
    }
    return box;
}

class HelpGLTest : public GLTest {
protected:
    Application application;
    Help* help = nullptr; // owned by the application once pushed
    std::vector<std::pair<std::string, int>> sounds;
    int width = 0;
    int height = 0;

    void SetUp() override
    {
        GLTest::SetUp(); // starts the renderer on the first test
        width = Render::getInstance()->getWidth();
        height = Render::getInstance()->getHeight();
    }
    void TearDown() override { application.clear(); }

    void start()
    {
        help = new Help([this](const std::string& file, int volume) { sounds.emplace_back(file, volume); });
        ASSERT_TRUE(application.pushState(help));
    }

    void step(const AppEvent& event)
    {
        application.sendEvent(event);
        help->update(0.016f);
    }
    void pressEscape() { step({ AppEvent::KEY_DOWN, SDLK_ESCAPE, 0, 0 }); }
    void click(int x, int y, int button = SDL_BUTTON_LEFT) { step({ AppEvent::MOUSE_DOWN, x, y, button }); }

    const Button& buttonAt(size_t index) const
    {
        return *dynamic_cast<const Button*>(help->getWindow()->children.at(index));
    }
};

} // namespace

TEST_F(HelpGLTest, StartsOnTheContentsWithFullWidthButtonsAndAnEmptyTextBoxBelowTheBackButton)
{
    LogCapture log;
    start();
    EXPECT_TRUE(log.has("DBG: Zmiana menu: 0 -> 0"));
    EXPECT_EQ(0, help->getPage());
    EXPECT_EQ("help", help->getName());
    EXPECT_FALSE(help->isOverlay());

    const Game::UI::Window& window = *help->getWindow();
    EXPECT_EQ(0, window.position.x);
    EXPECT_EQ(0, window.position.y);
    EXPECT_EQ(width, window.size.width);
    EXPECT_EQ(height, window.size.height);
    const std::vector<Help::PageButton> expected = Help::pageButtons(0);
    ASSERT_EQ(expected.size(), window.children.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Button& button = buttonAt(i);
        EXPECT_EQ(0, button.position.x) << i;
        EXPECT_EQ(expected[i].y, button.position.y) << i;
        EXPECT_EQ(width, button.size.width) << i;
        EXPECT_EQ(32, button.size.height) << i;
        EXPECT_EQ(expected[i].id, button.id) << i;
        EXPECT_EQ(Help::caption(expected[i].caption), button.label.text) << i;
        EXPECT_TRUE(button.selectable) << i;
    }

    const Engine::Graphics::UI::Text& text = help->getText();
    EXPECT_EQ(width - 32, text.width);
    EXPECT_EQ(height - 96, text.height);
    EXPECT_EQ("", text.text);

    // Key-down, mouse-motion and button-down events reach its queue; the others do not.
    for (int type = AppEvent::KEY_DOWN; type <= AppEvent::WINDOW_RESTORED; ++type)
        application.sendEvent({ type, 0, 0, 0 });
    ASSERT_EQ(3u, help->events.size());
    EXPECT_EQ(AppEvent::KEY_DOWN, help->events[0].type);
    EXPECT_EQ(AppEvent::MOUSE_MOTION, help->events[1].type);
    EXPECT_EQ(AppEvent::MOUSE_DOWN, help->events[2].type);
    help->update(0.016f);
    EXPECT_TRUE(help->events.empty());
    EXPECT_EQ(0, help->getPage());
}

TEST_F(HelpGLTest, EscapeGoesBackOneLevelAndLeavesFromTheContents)
{
    start();
    const int back[Game::HELP_PAGE_COUNT] = { -1, 0, 0, 2, 2, 2, 2, 2, 2, 0, 0 };
    for (int page = 1; page < Game::HELP_PAGE_COUNT; ++page) {
        help->changeMenu(page);
        pressEscape();
        EXPECT_EQ(back[page], help->getPage()) << page;
        EXPECT_EQ(0, application.getPendingPops()) << page;
    }
    help->changeMenu(0);
    pressEscape();
    EXPECT_EQ(1, application.getPendingPops());
    EXPECT_EQ(0, help->getPage());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(HelpGLTest, AClickOnAButtonPlaysTheClickSoundAndOneOnNoWidgetPlaysNone)
{
    start();
    LogCapture log;
    click(5, 170); // "Budynki"
    EXPECT_EQ(2, help->getPage());
    EXPECT_TRUE(log.has("DBG: Zmiana menu: 0 -> 2"));
    ASSERT_EQ(1u, sounds.size());
    EXPECT_EQ("sounds/gui_click.ogg", sounds[0].first);
    EXPECT_EQ(128, sounds[0].second);
    EXPECT_EQ(7u, help->getWindow()->children.size());
    EXPECT_EQ("", help->getText().text);

    click(width - 1, 110); // between "Powrót" and the first building
    click(5, 300, SDL_BUTTON_RIGHT); // right button on "Królicza nora"
    EXPECT_EQ(2, help->getPage());
    EXPECT_EQ(1u, sounds.size());

    click(width, 320); // the right and bottom edges of "Królicza nora"
    EXPECT_EQ(8, help->getPage());
    EXPECT_EQ(Game::HelpPages[8], help->getText().text);
    EXPECT_EQ(1u, help->getWindow()->children.size());
    click(width / 2, 64); // "Powrót"
    EXPECT_EQ(2, help->getPage());
    EXPECT_EQ(3u, sounds.size());
}

TEST_F(HelpGLTest, ThePageTextIsDrawnInsideItsBoxFromItsTopLeftCorner)
{
    start();
    help->changeMenu(1);
    help->render(0.0f);
    const Engine::Graphics::UI::Text& text = help->getText();
    const Box below = drawnPixels(0, 96, width, height - 96);
    ASSERT_FALSE(below.empty());
    EXPECT_GE(below.left, 16);
    EXPECT_LT(below.left, 16 + text.spaceWidth);
    EXPECT_GE(below.top, 96);
    EXPECT_LT(below.top, 96 + text.lineHeight);
    EXPECT_LT(below.right, width - 16);
    // Nothing above the back button.
    EXPECT_TRUE(drawnPixels(0, 0, width, 64).empty());

    // The contents show no text: nothing below the last button.
    Render::getInstance()->present();
    help->changeMenu(0);
    help->render(0.0f);
    EXPECT_TRUE(drawnPixels(0, 257, width, height - 257).empty());
    EXPECT_FALSE(drawnPixels(0, 224, width, 32).empty()); // "Zasady gry"
}

TEST_F(HelpGLTest, WithoutItsFontTheHelpFailsToStartAndUnregistersItself)
{
    TempDir dir; // no font in it
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    LogCapture log;
    const bool pushed = application.pushState(new Help());
    EXPECT_EQ(0, chdir(here));
    EXPECT_FALSE(pushed);
    EXPECT_TRUE(log.has("ERR: Nie udalo sie zainicjowac tekstu"));
    for (int type : { 1, 3, 4 })
        EXPECT_TRUE(
            log.has("DBG: Application.removeListener: Kasowanie listenera typu " + std::to_string(type)));
    EXPECT_EQ(0u, application.getStateCount());
}
