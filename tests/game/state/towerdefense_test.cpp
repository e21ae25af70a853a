// The play state's pure rules, without a window: the heads-up text, the
// camera's animation, wheel and pan with its limits, the key and flag
// tables, the end of the game, the selection rules and the melody.
#include "game/state/towerdefense.h"

#include "game/musicbox.h"
#include "game/turret.h"
#include "support/allocationcounter.h"
#include "support/mathexpect.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using Game::Turret;
using Game::State::TowerDefense;

namespace {

constexpr float DT = 0.016f;

// The camera as a game starts it on a screen of 1024 x 768, looking at
// `target`.
Camera startCamera(const Vec4& target)
{
    Camera camera;
    camera.setOrthographic(1024.0f, 768.0f, 1.0f, 4000.0f);
    camera.orbit(target, 45.0f, 30.0f, 1024.0f);
    // The view is rebuilt before the camera is returned, so callers can unproject it and read its
    // look point at once.
    camera.updateView();
    return camera;
}

// Casts the ray through pixel (x, y) and meets it with the ground through groundPoint, giving the
// board point drawn at that pixel; the pan tests compare these points before and after a move.
Vec4 groundUnder(const Camera& camera, int x, int y)
{
    Vec4 origin, ray;
    camera.unproject(x, y, &origin, &ray);
    return TowerDefense::groundPoint(origin, ray);
}

} // namespace

TEST(TowerDefenseRules, TheHeadsUpTextShowsResourcesUpkeepAndHealthByTheRules)
{
    struct Case {
        float resources;
        bool upkeepOn;
        float upkeep;
        bool healthOn;
        float health;
        const char* text;
    };
    // Resources above 9000 show as ">9000.00", while 9000 itself shows plainly. Upkeep is shown
    // negated: a cost of 0.025 reads "-0.03" after rounding and an income of -0.5 reads "+0.50". A
    // rate of 666 or more either way is capped as "> -666.00" or "> +666.00". Health at or below 0
    // reads "HP: 0.0" with one decimal, and a rule that is off leaves its line empty.
    const Case cases[] = {
        { 6.66f, false, 3.0f, false, 5.0f, "6.66\n" }, // both rules off: two lines, the second empty
        { 9000.0f, false, 0.0f, false, 0.0f, "9000.00\n" },
        { 9000.5f, false, 0.0f, false, 0.0f, ">9000.00\n" },
        { 9001.0f, true, 0.025f, true, 1.0f, ">9000.00\n-0.03\nHP: 1.00" },
        { 12.0f, true, -0.5f, false, 0.0f, "12.00\n+0.50" }, // income shows as a gain
        { 0.0f, true, 0.0f, false, 0.0f, "0.00\n-0.00" }, // a rate of 0 is a loss
        { 1.0f, true, 665.99f, false, 0.0f, "1.00\n-665.99" },
        { 1.0f, true, 666.0f, false, 0.0f, "1.00\n> -666.00" },
        { 1.0f, true, -1e6f, false, 0.0f, "1.00\n> +666.00" },
        { 1.0f, false, 0.0f, true, 7.25f, "1.00\n\nHP: 7.25" },
        { 1.0f, true, 0.1f, true, 0.0f, "1.00\n-0.10\nHP: 0.0" },
        { 1.0f, false, 0.0f, true, -3.0f, "1.00\n\nHP: 0.0" },
    };
    // One string is reused for every case, so each call has to replace its whole content rather
    // than add to it.
    std::string text;
    for (const Case& c : cases) {
        TowerDefense::composeHeadsUp(text, c.resources, c.upkeepOn, c.upkeep, c.healthOn, c.health);
        EXPECT_EQ(c.text, text) << c.resources << " " << c.upkeep << " " << c.health;
    }

    // Composed every step into the same string: nothing is allocated once it
    // has grown.
    text.reserve(64);
    // Counting starts after the reserve, so what it counts comes from composeHeadsUp alone; the
    // longest expected text, 24 characters, fits in the 64 reserved.
    AllocationCounter counter;
    for (const Case& c : cases)
        TowerDefense::composeHeadsUp(text, c.resources, c.upkeepOn, c.upkeep, c.healthOn, c.health);
    EXPECT_EQ(0, counter.stop());
}

TEST(TowerDefenseRules, AnAnimationStepGrowsWithTheDistanceAndArrivesExactly)
{
    struct Case {
        float current, target;
        bool moves;
        float after;
    };
    // approach moves by dt + 8 dt times the distance. From 1 to 3 that is 0.016 + 0.128 × 2 =
    // 0.272, giving 1.272; from 0.5 to 2 it is 0.016 + 0.192 = 0.208, giving 0.708. When the step
    // is longer than what is left, as from 1 to 1.01, it lands on the target exactly.
    const Case cases[] = {
        { 1.0f, 1.0f, false, 1.0f },
        { 1.0f, 3.0f, true, 1.272f }, // dt + 8 dt * 2
        { 3.0f, 1.0f, true, 2.728f },
        { 1.0f, 1.01f, true, 1.01f }, // within a step: there at once
        { 0.99f, 1.0f, true, 1.0f },
        { 0.5f, 2.0f, true, 0.708f },
    };
    for (const Case& c : cases) {
        float value = c.current;
        // The value is changed in place; the return tells whether it moved, true also for the step
        // that arrives and false for a value already on its target.
        EXPECT_EQ(c.moves, TowerDefense::approach(value, c.target, DT)) << c.current << " -> " << c.target;
        EXPECT_NEAR(c.after, value, 1e-5f) << c.current << " -> " << c.target;
    }
}

TEST(TowerDefenseRules, TheRotationWrapsOnArrivalWithTheSignOfTheTarget)
{
    // The wrap keeps the remainder by 8 with the sign of the input, as C++'s % does: 9 gives 1,
    // -10 gives -2, 16 gives 0, while 7 and -7 stay.
    const int cases[][2] = { { 9, 1 }, { -10, -2 }, { -2, -2 }, { 8, 0 }, { 7, 7 }, { -7, -7 }, { 16, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], TowerDefense::wrapRotation(c[0])) << c[0];

    TowerDefense::View view;
    view.rotationTarget = 9;
    // 8.995 lies within one step of 9, so this step arrives; on arrival target and current both
    // wrap, 9 becoming 1, and the next step finds nothing to move.
    view.rotationCurrent = 8.995f;
    EXPECT_TRUE(TowerDefense::stepRotation(view, DT));
    EXPECT_EQ(1, view.rotationTarget);
    EXPECT_EQ(1.0f, view.rotationCurrent);
    EXPECT_FALSE(TowerDefense::stepRotation(view, DT));

    // Turning back and forth keeps the target within -7..7 after each arrival.
    const int notches[] = { 3, 3, -1, 4, -9, -9, 2, 5, 5, -3 };
    for (int steps : notches) {
        TowerDefense::turnWheel(view, steps, 0);
        // Runs the animation to its arrival, since that is when the target is wrapped.
        while (TowerDefense::stepRotation(view, DT)) { }
        EXPECT_GE(view.rotationTarget, -7) << steps;
        EXPECT_LE(view.rotationTarget, 7) << steps;
        // Current is compared exactly, so arrival has to set it to the wrapped target rather than
        // leave it merely near.
        EXPECT_EQ(static_cast<float>(view.rotationTarget), view.rotationCurrent);
    }
}

TEST(TowerDefenseRules, TheWheelTurnsByNinetyDegreesAndWithCtrlZoomsThroughFourLevels)
{
    struct Case {
        int level;
        float current; // the zoom shown; the target is that of the level
        int steps;
        uint32_t modifiers;
        int rotation; // the target after, from 1
        int levelAfter;
    };
    // Without Ctrl a notch adds 2 to the rotation target (1 + 1 × 2 = 3, 1 − 3 × 2 = −5) and the
    // zoom is left. With either Ctrl the level moves one up or down within 0..3 and the rotation
    // is left, but only when the shown zoom is within 0.1 of its target: 1.0625 is 0.0625 off and
    // counts, 0.875 is 0.125 off and does not.
    const Case cases[] = {
        { 2, 1.0f, 1, 0, 3, 2 },
        { 2, 1.0f, -3, KMOD_LSHIFT | KMOD_NUM, -5, 2 }, // other modifiers do not zoom
        { 2, 1.0f, 1, KMOD_LCTRL, 1, 3 }, { 2, 1.0f, -1, KMOD_RCTRL, 1, 1 },
        { 2, 1.0f, 0, KMOD_LCTRL, 1, 3 }, // no steps counts as up
        { 3, 2.0f, 2, KMOD_LCTRL, 1, 3 }, // no level above 3
        { 0, 0.25f, -1, KMOD_LCTRL | KMOD_CAPS, 1, 0 }, // none below 0
        { 2, 1.0625f, 1, KMOD_LCTRL, 1, 3 }, // nearly there counts as settled
        { 2, 0.875f, 1, KMOD_LCTRL, 1, 2 }, // more than 0.1 away: ignored
    };
    // The zoom of each level, indexed by zoomLevel; each case takes its target from here, so only
    // the shown zoom can differ from it.
    const float zooms[] = { 0.25f, 0.5f, 1.0f, 2.0f };
    for (const Case& c : cases) {
        TowerDefense::View view;
        view.zoomLevel = c.level;
        view.zoomTarget = zooms[c.level];
        view.zoomCurrent = c.current;
        TowerDefense::turnWheel(view, c.steps, c.modifiers);
        EXPECT_EQ(c.rotation, view.rotationTarget) << c.level << " " << c.steps << " " << c.modifiers;
        EXPECT_EQ(c.levelAfter, view.zoomLevel) << c.level << " " << c.steps << " " << c.modifiers;
        EXPECT_EQ(zooms[c.levelAfter], view.zoomTarget) << c.level << " " << c.steps;
        // turnWheel only sets targets, leaving the shown zoom for stepZoom to animate.
        EXPECT_EQ(c.current, view.zoomCurrent);
    }
}

TEST(TowerDefenseRules, AZoomStepLowersTheRotationSoItsNextStepArrivesAtOnce)
{
    TowerDefense::View view;
    // Ctrl and one notch up set a zoom target of 2 from a shown zoom of 1 and leave the rotation
    // settled, so the rotation step reports nothing.
    TowerDefense::turnWheel(view, 1, KMOD_LCTRL);
    EXPECT_FALSE(TowerDefense::stepRotation(view, DT));
    ASSERT_TRUE(TowerDefense::stepZoom(view, DT));
    // The first zoom step is dt + 8 dt × 1 = 0.144, giving 1.144.
    EXPECT_NEAR(1.0f + DT + 8.0f * DT, view.zoomCurrent, 1e-6f);
    // stepZoom also drops rotationCurrent 0.01 below its target of 1, so the rotation counts as
    // moving and its next step, longer than 0.01, lands on 1.
    EXPECT_NEAR(0.99f, view.rotationCurrent, 1e-6f);
    EXPECT_TRUE(TowerDefense::stepRotation(view, DT));
    EXPECT_EQ(1.0f, view.rotationCurrent);
    int steps = 1;
    while (TowerDefense::stepZoom(view, DT))
        ++steps;
    EXPECT_EQ(2.0f, view.zoomCurrent);
    // The zoom from 1 to 2 settles in fewer than 30 steps, under 0.48 s of game time.
    EXPECT_LT(steps, 30);
}

TEST(TowerDefenseRules, ThePanBringsTheDraggedGroundPointUnderTheMouse)
{
    const Vec4 first(32.0f, 32.0f, 0.0f);
    const Vec4 last(416.0f, 416.0f, 0.0f);
    // 224 lies midway between the first and last field centres, 32 and 416, so the pan starts well
    // inside the limits.
    Camera camera = startCamera(Vec4(224.0f, 224.0f, 0.0f));
    EXPECT_TRUE(vecNear(Vec4(224.0f, 224.0f, 0.0f), TowerDefense::lookPoint(camera), 1e-3f));

    const Vec4 under = groundUnder(camera, 512, 384);
    // The ground point 10 pixels left of and 5 above the screen centre; after a pan by (10, 5) it
    // must lie under the centre.
    const Vec4 dragged = groundUnder(camera, 512 - 10, 384 - 5);
    // Cleared so the check below sees panCamera set the flag itself.
    camera.viewDirty = false;
    EXPECT_TRUE(TowerDefense::panCamera(camera, under, 512, 384, 10, 5, first, last));
    EXPECT_TRUE(camera.viewDirty);
    EXPECT_TRUE(vecNear(dragged, groundUnder(camera, 512, 384), 1e-3f));

    // No pan, no move.
    const Vec4 before = camera.orientation.position;
    camera.viewDirty = false;
    // A zero move returns false, leaves the flag unset and keeps the position with a tolerance of
    // 0.
    EXPECT_FALSE(TowerDefense::panCamera(camera, under, 512, 384, 0, 0, first, last));
    EXPECT_FALSE(camera.viewDirty);
    EXPECT_TRUE(vecNear(before, camera.orientation.position, 0.0f));
}

TEST(TowerDefenseRules, ThePanStopsTheLookPointAtTheFirstAndLastFieldCentres)
{
    const Vec4 first(32.0f, 32.0f, 0.0f);
    const Vec4 last(416.0f, 416.0f, 0.0f);
    struct Case {
        Vec4 look;
        Vec4 clamped;
    };
    // Each axis is clamped on its own into 32..416: (-50, 300) becomes (32, 300) and (500, -10)
    // becomes (416, 32), while a point exactly on a limit counts as inside.
    const Case cases[] = {
        { Vec4(200.0f, 300.0f, 0.0f), Vec4(200.0f, 300.0f, 0.0f) },
        { Vec4(-50.0f, 300.0f, 0.0f), Vec4(32.0f, 300.0f, 0.0f) },
        { Vec4(500.0f, -10.0f, 0.0f), Vec4(416.0f, 32.0f, 0.0f) },
        { Vec4(-1.0f, 9000.0f, 0.0f), Vec4(32.0f, 416.0f, 0.0f) },
        { Vec4(416.0f, 32.0f, 0.0f), Vec4(416.0f, 32.0f, 0.0f) }, // on the limits
    };
    for (const Case& c : cases) {
        Camera camera = startCamera(c.look);
        // With a tolerance of 0 a point is inside only if clamping leaves it as it is;
        // clampLookPoint has to set viewDirty exactly when it moves the camera.
        const bool inside = vecNear(c.look, c.clamped, 0.0f);
        TowerDefense::clampLookPoint(camera, first, last);
        EXPECT_EQ(!inside, camera.viewDirty) << c.look.x << ", " << c.look.y;
        EXPECT_TRUE(vecNear(c.clamped, TowerDefense::lookPoint(camera), 1e-3f))
            << c.look.x << ", " << c.look.y;
    }

    // A long drag ends where the free pan would, held within the limits.
    const Vec4 far(-1e6f, -1e6f, 0.0f);
    // Limits a million units out leave the first camera free, so its end is the unclamped result
    // to measure the held one against.
    const Vec4 farther(1e6f, 1e6f, 0.0f);
    Camera free = startCamera(first);
    Camera held = startCamera(first);
    const Vec4 under = groundUnder(free, 512, 384);
    EXPECT_TRUE(TowerDefense::panCamera(free, under, 512, 384, -2000, 900, far, farther));
    EXPECT_TRUE(TowerDefense::panCamera(held, under, 512, 384, -2000, 900, first, last));
    const Vec4 loose = TowerDefense::lookPoint(free);
    ASSERT_FALSE(vecNear(loose, first, 1.0f)); // the drag did leave the board
    // The held camera must end at the free result clamped per axis, so reaching a limit on one
    // axis does not change where it ends on the other.
    const Vec4 expected(
        std::min(std::max(loose.x, first.x), last.x), std::min(std::max(loose.y, first.y), last.y), 0);
    EXPECT_TRUE(vecNear(expected, TowerDefense::lookPoint(held), 1e-2f));

    // Orbiting anew round the look point, as rotation and zoom do, keeps it.
    Camera camera = startCamera(Vec4(100.0f, 200.0f, 0.0f));
    // 3 × 45 = 135 degrees at a distance of 1024 / 0.25 = 4096, with 0.25 the lowest zoom in the
    // wheel test's table; the look point must stay within 1e-2.
    camera.orbit(TowerDefense::lookPoint(camera), 3.0f * 45.0f, 30.0f, 1024.0f / 0.25f);
    EXPECT_TRUE(vecNear(Vec4(100.0f, 200.0f, 0.0f), TowerDefense::lookPoint(camera), 1e-2f));
}

TEST(TowerDefenseRules, KeysMapToTheirActions)
{
    using Rule = TowerDefense::KeyRule;
    struct Case {
        int key;
        Rule::Action action;
        int value;
    };
    // 27 is SDLK_ESCAPE. Keys are case sensitive, so 'Q' does nothing, and the flags 16 and 32
    // that 'a' and 'c' set are the upgrade and removal bits of the next test.
    const Case cases[] = {
        { 27, Rule::OPEN_MENU, 0 },
        { 'q', Rule::BUILD, Turret::SINGLE_TARGET },
        { 'w', Rule::BUILD, Turret::AREA_OF_EFFECT },
        { 'e', Rule::BUILD, Turret::MINE },
        { 'r', Rule::BUILD, Turret::TULBEN_FIELD },
        { 'a', Rule::SET_FLAG, 16 },
        { 'c', Rule::SET_FLAG, 32 },
        { 'Q', Rule::NOTHING, 0 },
        { ' ', Rule::NOTHING, 0 },
        { SDLK_LEFT, Rule::NOTHING, 0 },
    };
    for (const Case& c : cases) {
        const Rule rule = TowerDefense::keyRule(c.key);
        EXPECT_EQ(c.action, rule.action) << c.key;
        EXPECT_EQ(c.value, rule.value) << c.key;
    }
}

TEST(TowerDefenseRules, TheBuildBitsChooseTheirKindsInFixedOrderSoTheLastWins)
{
    struct Case {
        uint32_t flags;
        std::vector<int> kinds;
    };
    // Bits 1, 2, 4 and 8 give kinds 2, 3, 4 and 1, and the kinds come out in bit order, not by
    // kind number: 8 | 2 gives 3 then 1, and 15 gives all four with kind 1 last.
    const Case cases[] = {
        { 0, {} }, { 1, { 2 } }, { 2, { 3 } }, { 4, { 4 } }, { 8, { 1 } }, { 8 | 2, { 3, 1 } },
        { 15 | 16 | 32, { 2, 3, 4, 1 } }, { 16 | 32, {} }, // upgrade and removal are no building
    };
    for (const Case& c : cases) {
        // BuildKinds holds a fixed array and a count; the comparison copies only the first count
        // entries.
        const TowerDefense::BuildKinds chosen = TowerDefense::buildKindsOf(c.flags);
        EXPECT_EQ(c.kinds, std::vector<int>(chosen.kinds, chosen.kinds + chosen.count)) << c.flags;
    }
}

TEST(TowerDefenseRules, OnlyThePlayersFourBuildingsHaveAPreview)
{
    // Kind numbers match the build bits above: 1, the tulben field that 'r' builds, previews with
    // the farm sprite.
    EXPECT_STREQ("sprite/turret_farm.xml", TowerDefense::previewFile(1));
    EXPECT_STREQ("sprite/turret_single.xml", TowerDefense::previewFile(2));
    EXPECT_STREQ("sprite/turret_aoe.xml", TowerDefense::previewFile(3));
    EXPECT_STREQ("sprite/turret_mine.xml", TowerDefense::previewFile(4));
    for (int kind : { -1, 0, 5, 6 })
        EXPECT_EQ(nullptr, TowerDefense::previewFile(kind)) << kind;
}

TEST(TowerDefenseRules, TheGameIsWonWhenTulbensCoverTheBoardAndLostWithoutHealth)
{
    struct Case {
        uint32_t tulbens;
        int columns, rows;
        float health;
        int result;
    };
    // The game is won once tulben fields cover columns × rows − 1 fields: 48 on 7 × 7, 15 on 4 ×
    // 4, 399 on 20 × 20. It is lost at health 0 or below, and the win is tested first, so 48
    // fields at 0 health still win.
    const Case cases[] = {
        { 0, 7, 7, 5.0f, TowerDefense::RUNNING },
        { 47, 7, 7, 5.0f, TowerDefense::RUNNING },
        { 48, 7, 7, 5.0f, TowerDefense::WON },
        { 48, 7, 7, 0.0f, TowerDefense::WON }, // winning is tested first
        { 47, 7, 7, 0.0f, TowerDefense::LOST },
        { 47, 7, 7, -2.0f, TowerDefense::LOST },
        { 47, 7, 7, 0.001f, TowerDefense::RUNNING },
        { 15, 4, 4, 1.0f, TowerDefense::WON },
        { 399, 20, 20, 1.0f, TowerDefense::WON },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, TowerDefense::gameResult(c.tulbens, c.columns, c.rows, c.health))
            << c.tulbens << " on " << c.columns << "x" << c.rows << ", health " << c.health;
}

TEST(TowerDefenseRules, TheSelectionsButtonsAndRequestsFollowCostsAndLevels)
{
    using V = TowerDefense::Verdict;
    // Each Selected is built positionally. The fourth and fifth values say whether an upgrade and
    // a removal exist at all; with the second and third, a tower at 3 of 3, unlike 1 of 3, cannot
    // be upgraded.
    const TowerDefense::Selected tower { Turret::SINGLE_TARGET, 1, 3, true, true };
    const TowerDefense::Selected topTower { Turret::SINGLE_TARGET, 3, 3, true, true };
    const TowerDefense::Selected tulbens { Turret::TULBEN_FIELD, 0, 6, false, true };
    const TowerDefense::Selected mine { Turret::MINE, 0, 4, true, true };
    const TowerDefense::Selected burrow { Turret::SPAWNER, 0, 0, false, false };
    struct Case {
        TowerDefense::Selected building;
        bool costsOn;
        float resources;
        float upgradeCost, removeCost;
        bool upgradeOn, removeOn;
        V upgrade, remove;
    };
    // Resources equal to the cost are enough. A negative removal cost goes even with 3.99 in hand.
    // The cost is tested before the level, so at the top with 1 in hand the verdict is
    // TOO_EXPENSIVE. With costs off only possibility counts. In every case here a button is
    // enabled exactly when its verdict is GO.
    const Case cases[] = {
        { tower, true, 10.0f, 4.0f, -2.5f, true, true, V::GO, V::GO },
        { tower, true, 4.0f, 4.0f, -2.5f, true, true, V::GO, V::GO }, // exactly enough
        { tower, true, 3.99f, 4.0f, -2.5f, false, true, V::TOO_EXPENSIVE, V::GO }, // a refund always goes
        { tower, false, 0.0f, 4.0f, -2.5f, true, true, V::GO, V::GO },
        { topTower, true, 10.0f, 4.0f, -2.5f, false, true, V::NOT_POSSIBLE, V::GO },
        { topTower, true, 1.0f, 4.0f, -2.5f, false, true, V::TOO_EXPENSIVE, V::GO }, // short even at the top
        { tulbens, true, 0.0f, 0.0f, 0.0f, false, true, V::NOT_POSSIBLE, V::GO },
        { mine, true, 9.99f, 1.0f, 10.0f, true, false, V::GO, V::TOO_EXPENSIVE },
        { mine, false, 0.0f, 1.0f, 10.0f, true, true, V::GO, V::GO },
        { burrow, true, 100.0f, 0.0f, 0.0f, false, false, V::NOT_POSSIBLE, V::NOT_POSSIBLE },
    };
    for (const Case& c : cases) {
        const float r = c.resources;
        EXPECT_EQ(c.upgradeOn, TowerDefense::upgradeEnabled(c.building, c.costsOn, r, c.upgradeCost))
            << c.building.type << " " << r;
        EXPECT_EQ(c.removeOn, TowerDefense::removeEnabled(c.building, c.costsOn, r, c.removeCost))
            << c.building.type << " " << r;
        EXPECT_EQ(c.upgrade, TowerDefense::upgradeVerdict(c.building, c.costsOn, r, c.upgradeCost))
            << c.building.type << " " << r;
        EXPECT_EQ(c.remove, TowerDefense::removeVerdict(c.building, c.costsOn, r, c.removeCost))
            << c.building.type << " " << r;
    }
}

TEST(TowerDefenseRules, TheMelodyIsOurOwnTuneInTheMusicBoxNotationAndPlaysFromShippedSamples)
{
    const std::string melody = TowerDefense::MELODY;
    // The tune is 199 characters ending in four spaces, made only of C, D, E, F, G, A, the digits
    // 1 to 4 and spaces.
    EXPECT_EQ(199u, melody.size());
    EXPECT_EQ("    ", melody.substr(melody.size() - 4));
    EXPECT_EQ(std::string::npos, melody.find_first_not_of("CDEFGA1234 "));

    // One loop of the tune: every note it plays is a sample that ships.
    std::vector<std::string> played;
    // The box hands each note's file and an int to this callback, which records the file instead
    // of playing it.
    Game::MusicBox box([&played](const std::string& file, int) { played.push_back(file); });
    box.melody = melody;
    // Updates until the position reaches the last character, at most 5000 steps of DT, which is 80
    // s of game time.
    for (int step = 0; step < 5000 && box.position < melody.size() - 1; ++step)
        box.update(DT);
    size_t notes = 0;
    // Counts the characters noteForLetter maps to a note; the loop has to sound exactly that many
    // files.
    for (char c : melody)
        notes += Game::MusicBox::noteForLetter(c) != Game::MusicBox::NO_NOTE;
    EXPECT_EQ(notes, played.size());
    // Each file is opened relative to the working directory, so the test has to run where the
    // sound files lie.
    for (const std::string& file : played)
        EXPECT_TRUE(std::ifstream(file).good()) << file;
}
