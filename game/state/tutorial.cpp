/*
 * A play state that turns the rules on one at a time. init runs the play state's own init, then
 * clears every rule, adds a Next button to the side bar and makes a text box. Each update runs the
 * play state's step and then advances when Next was clicked, or at once while step is 0. stepOf
 * turns a step number into a text index, a rule bit and whether Next stays enabled. render draws
 * the text box before the play state.
 */
#include "game/state/tutorial.h"

// The tutorial's copy of the shared interface texts and its step texts.
#include "game/state/tutorialtexts.h"

#include "engine/debug/log.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/rules.h"
#include "game/ui/button.h"

#include <utility>

using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::UI::Button;
using Game::UI::Point;

namespace Game::State {

Tutorial::Tutorial()
    : Tutorial(Seams {})
{
}

Tutorial::Tutorial(Seams seams)
    : TowerDefense(START_RESOURCES, BASE_HP, BOARD_SIZE, BOARD_SIZE, std::move(seams))
{
}

Tutorial::~Tutorial() = default;

bool Tutorial::init(Application* application)
{
    if (!TowerDefense::init(application))
        return false;
    // The level, the base and the first burrow were made under whatever
    // rules were left in the mask; none of them depends on it.
    setRules(0);
    // The side bar owns the button. Its clicks set nextFlags, not the play state's flags.
    nextButton = static_cast<Button*>(sideBar->addChild(
        new Button(SpriteInstance(NEXT_LOOK), &nextFlags, ID_NEXT), Point { NEXT_X, NEXT_Y }, true));
    const Render* render = Render::getInstance();
    // The box fills the screen to the right of the side bar.
    if (!tutorialText.init(Game::UI::Panel::FONT, "", render->getScreenWidth() - SIDE_BAR_WIDTH,
            render->getScreenHeight(), -1, -1, -1)) {
        Log::error(LOG_HERE, "Nie udalo sie zainicjowac tekstu");
        return false;
    }
    return true;
}

bool Tutorial::update(float dt)
{
    // A click on Next sets nextFlags inside the play state's step.
    TowerDefense::update(dt);
    // Step 0 advances with no click, so the first update shows T0.
    if (nextFlags != 0 || step == 0)
        advance();
    // Cleared on every update, so one click moves forward one step.
    nextFlags = 0;
    return false;
}

void Tutorial::advance()
{
    ++step;
    // Step 3, for example, shows text 2 and switches on the bit 1 << 1 = 2.
    const Step shown = stepOf(step);
    if (shown.rule != 0)
        addRules(shown.rule);
    // Nothing here enables the button again once it is disabled.
    if (!shown.nextEnabled && nextButton)
        nextButton->enabled = false;
    tutorialText.setText(TutorialTexts[shown.text]);
    tutorialText.update();
}

Tutorial::Step Tutorial::stepOf(int step)
{
    Step shown;
    if (step <= 0)
        return shown;
    if (step >= LAST_STEP) {
        shown.text = TUTORIAL_TEXT_COUNT - 1;
        shown.nextEnabled = false;
        return shown;
    }
    shown.text = step - 1;
    // Steps 2 to 9 turn on the bits 1 to 128 in turn.
    if (step >= 2)
        shown.rule = 1 << (step - 2);
    return shown;
}

void Tutorial::render(float alpha)
{
    Render::getInstance()->setLayer(Render::LAYER_INTERFACE);
    // Shifted right by the side bar's width, so the text starts at the side bar's edge.
    const Vec4 at = Orientation::SCREEN.position + Vec4(static_cast<float>(SIDE_BAR_WIDTH), 0.0f, 0.0f, 0.0f);
    tutorialText.draw(
        Orientation(at, Orientation::SCREEN.direction, Orientation::SCREEN.up, Vec4(1, 1, 1, 0)));
    TowerDefense::render(alpha);
}

void Tutorial::clear()
{
    TowerDefense::clear();
    // The side bar deleted the button in clear, so the pointer is dropped.
    nextButton = nullptr;
}

std::string Tutorial::getName() { return "tutorial"; }

} // namespace Game::State
