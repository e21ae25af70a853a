// Tutorial: a play state that teaches the rules one at a time.
//
// An ordinary game (game/state/towerdefense.h) on a 7 x 7 board with 666
// resources and a base health of 100 that starts with every rule off and
// shows a text box right of the side bar. Its first step shows the controls
// (T0); each click on the Next button at the bottom of the side bar then
// switches on the next rule bit, 1 to 128 in order, and shows what it does
// (T1 to T8); the ninth shows how to win (T9) and greys the button out. The
// rules are only ever added; a click on Next advances by one text also after
// the game has ended. It is left like any game, through the in-game menu.
//
// Made with new by the main menu and pushed at once; the Application owns it
// from then on (a pop clears and deletes it). The Next button is a child of
// the play state's side bar, which owns it and deletes it in clear; its
// clicks go into the tutorial's own action word, not the play state's.
//
// Needs what the play state needs: the renderer started for init, update and
// render (the text box is an Engine::Graphics::UI::Text with its own frame
// buffer). The seams are the play state's. stepOf needs nothing. Main thread
// only.
#pragma once

#include "engine/graphics/ui/text.h"
#include "game/state/towerdefense.h"

#include <cstdint>
#include <string>

namespace Game::UI {
class Button;
}

namespace Game::State {

class Tutorial : public TowerDefense {
public:
    static constexpr float START_RESOURCES = 666.0f;
    static constexpr float BASE_HP = 100.0f;
    static constexpr int BOARD_SIZE = 7;
    static constexpr const char* NEXT_LOOK = "sprite/gui_btn_next.xml";
    static constexpr int NEXT_X = 8;
    static constexpr int NEXT_Y = 704;
    // The Next button's id in the tutorial's action word.
    static constexpr uint32_t ID_NEXT = 1;
    // The step that shows T9 and greys Next out.
    static constexpr int LAST_STEP = 10;

    // What a step shows and switches on.
    struct Step {
        int text = -1; // the text T0 .. T9 shown from this step on; -1 for none
        int rule = 0; // the rule bit switched on when the step is reached; 0 for none
        bool nextEnabled = true;
    };

    Tutorial();
    explicit Tutorial(Seams seams);
    ~Tutorial() override;

    // The play state's init, then every rule off, the Next button and the
    // text box; false when the play state or the box cannot be made.
    bool init(Application* application) override;
    // The play state's step, then a Next click (or, in the first step, no
    // click at all) moves to the next step. Always false.
    bool update(float dt) override;
    // The text box on the interface layer, then the play state.
    void render(float alpha) override;
    // The play state's clear; the Next button goes with the side bar.
    void clear() override;
    std::string getName() override;

    // What step s (the number of texts shown so far) shows and switches on:
    // nothing at 0, T0 at 1, T(s - 1) and the bit 1 << (s - 2) from 2 to 9,
    // T9 with Next disabled from 10 on.
    static Step stepOf(int step);

    int getStep() const { return step; }
    const Game::UI::Button* getNextButton() const { return nextButton; }
    const Engine::Graphics::UI::Text& getText() const { return tutorialText; }

private:
    void advance();

    int step = 0;
    uint32_t nextFlags = 0; // the Next button's action word
    Game::UI::Button* nextButton = nullptr; // owned by the side bar
    Engine::Graphics::UI::Text tutorialText;
};

} // namespace Game::State
