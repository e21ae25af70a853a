// The play state's pure rules: the zoom table and the wheel, the key and
// build-flag tables, the previews, the end of the game and the selection's
// buttons and requests.
#include "game/state/towerdefense.h"

#include "game/turret.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>

namespace Game::State {

namespace {

struct KeyEntry {
    int key;
    TowerDefense::KeyRule rule;
};
// The lookup takes the first match. Build keys carry a turret type and flag keys carry a button
// bit cast to int.
const KeyEntry KEYS[] = {
    { SDLK_ESCAPE, { TowerDefense::KeyRule::OPEN_MENU, 0 } },
    { 'q', { TowerDefense::KeyRule::BUILD, Turret::SINGLE_TARGET } },
    { 'w', { TowerDefense::KeyRule::BUILD, Turret::AREA_OF_EFFECT } },
    { 'e', { TowerDefense::KeyRule::BUILD, Turret::MINE } },
    { 'r', { TowerDefense::KeyRule::BUILD, Turret::TULBEN_FIELD } },
    { 'a', { TowerDefense::KeyRule::SET_FLAG, static_cast<int>(TowerDefense::FLAG_UPGRADE) } },
    { 'c', { TowerDefense::KeyRule::SET_FLAG, static_cast<int>(TowerDefense::FLAG_REMOVE) } },
};

// The build buttons' bits in the order they are acted on, with their types.
struct FlagKind {
    uint32_t flag;
    int kind;
};
// buildKindsOf lists the kinds in this order, whatever the order of the bits.
const FlagKind FLAG_KINDS[] = {
    { TowerDefense::FLAG_SINGLE, Turret::SINGLE_TARGET },
    { TowerDefense::FLAG_AREA, Turret::AREA_OF_EFFECT },
    { TowerDefense::FLAG_MINE, Turret::MINE },
    { TowerDefense::FLAG_TULBEN, Turret::TULBEN_FIELD },
};

// Indexed by kind; index 0 has no preview.
const char* const PREVIEWS[] = {
    nullptr,
    "sprite/turret_farm.xml",
    "sprite/turret_single.xml",
    "sprite/turret_aoe.xml",
    "sprite/turret_mine.xml",
};

} // namespace

float TowerDefense::zoomOfLevel(int level)
{
    static const float ZOOMS[ZOOM_LEVELS] = { 0.25f, 0.5f, 1.0f, 2.0f };
    // A level outside 0 to ZOOM_LEVELS - 1 gives 1.0, the same as level 2.
    return level >= 0 && level < ZOOM_LEVELS ? ZOOMS[level] : 1.0f;
}

void TowerDefense::turnWheel(View& view, int steps, uint32_t modifiers)
{
    // Without Ctrl the wheel rotates, and each notch adds two rotation steps, that is 90 degrees.
    if (!(modifiers & (KMOD_LCTRL | KMOD_RCTRL))) {
        view.rotationTarget += 2 * steps;
        return;
    }
    // Ctrl+wheel is ignored while the zoom is more than 0.1 from its target, so quick notches
    // cannot skip levels in the middle of an animation.
    if (std::fabs(view.zoomTarget - view.zoomCurrent) > 0.1f)
        return;
    // The level moves by one whatever the size of steps; zero counts as upward, and both ends are
    // clamped.
    if (steps < 0)
        view.zoomLevel = view.zoomLevel > 0 ? view.zoomLevel - 1 : 0;
    else
        view.zoomLevel = view.zoomLevel < ZOOM_LEVELS - 1 ? view.zoomLevel + 1 : ZOOM_LEVELS - 1;
    view.zoomTarget = zoomOfLevel(view.zoomLevel);
}

TowerDefense::KeyRule TowerDefense::keyRule(int key)
{
    for (const KeyEntry& entry : KEYS) {
        if (entry.key == key)
            return entry.rule;
    }
    // An unknown key gives a default KeyRule.
    return KeyRule {};
}

TowerDefense::BuildKinds TowerDefense::buildKindsOf(uint32_t flags)
{
    BuildKinds chosen;
    for (const FlagKind& entry : FLAG_KINDS) {
        // FLAG_SINGLE | FLAG_MINE gives SINGLE_TARGET, then MINE.
        if (flags & entry.flag)
            chosen.kinds[chosen.count++] = entry.kind;
    }
    return chosen;
}

const char* TowerDefense::previewFile(int kind)
{
    constexpr int count = static_cast<int>(sizeof PREVIEWS / sizeof PREVIEWS[0]);
    return kind >= 0 && kind < count ? PREVIEWS[kind] : nullptr;
}

int TowerDefense::gameResult(uint32_t tulbenFields, int columns, int rows, float baseHealth)
{
    // The game is won when every field but one is a tulben field; a 7 x 7 board needs 48. The
    // product is taken in 64 bits. Winning is checked first, so a base that dies in the same step
    // still counts as won.
    if (static_cast<int64_t>(tulbenFields) == static_cast<int64_t>(columns) * rows - 1)
        return WON;
    // Written as !(health > 0) so that NaN also counts as lost.
    if (!(baseHealth > 0.0f))
        return LOST;
    return RUNNING;
}

bool TowerDefense::upgradeEnabled(const Selected& building, bool costsOn, float resources, float cost)
{
    // This gives the same answer as upgradeVerdict returning GO, because cost > resources is the
    // inverse of resources >= cost.
    return (!costsOn || resources >= cost) && building.canUpgrade && building.level < building.maxLevel;
}

bool TowerDefense::removeEnabled(const Selected& building, bool costsOn, float resources, float cost)
{
    return (!costsOn || resources >= cost) && building.canRemove;
}

TowerDefense::Verdict TowerDefense::upgradeVerdict(
    const Selected& building, bool costsOn, float resources, float cost)
{
    // Cost is checked before possibility, so a building at its top level that also cannot be paid
    // for reports TOO_EXPENSIVE.
    if (costsOn && cost > resources)
        return TOO_EXPENSIVE;
    if (!building.canUpgrade || building.level >= building.maxLevel)
        return NOT_POSSIBLE;
    return GO;
}

TowerDefense::Verdict TowerDefense::removeVerdict(
    const Selected& building, bool costsOn, float resources, float cost)
{
    if (costsOn && cost > resources)
        return TOO_EXPENSIVE;
    if (!building.canRemove)
        return NOT_POSSIBLE;
    return GO;
}

} // namespace Game::State
