// The play state's interface: the side bar and its tooltips, the heads-up
// text, the end of the game, and the drawing of the whole state.
#include "game/state/towerdefense.h"

// The play state's copy of the shared interface texts.
#include "game/state/texts.h"

#include "engine/debug/log.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/costtext.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/ui/button.h"

#include <cmath>
#include <cstdio>

using Engine::Graphics::SpriteInstance;
using Engine::Graphics::UI::Text;
using Engine::Math::Orientation;
using Engine::Render::Render;
using Game::UI::Button;
using Game::UI::Point;
using Game::UI::Window;

namespace Game::State {

namespace {

// The side bar's buttons, in the order they are made and placed, all at
// x 8. The build buttons show their building's cost in their top right
// corner and name its costs in their tooltip; the upgrade and remove
// buttons get their tooltips at each selection.
struct SideBarButton {
    const char* look;
    uint32_t id;
    int y;
    int type; // the building a build button chooses; -1 for the other two
    int tooltip; // the text of a build button's tooltip
};
const SideBarButton SIDE_BAR_BUTTONS[TowerDefense::SIDE_BUTTON_COUNT] = {
    { "sprite/gui_btn_tsingle.xml", TowerDefense::FLAG_SINGLE, 96, Turret::SINGLE_TARGET,
        TEXT_TOOLTIP_SINGLE_TARGET },
    { "sprite/gui_btn_taoe.xml", TowerDefense::FLAG_AREA, 192, Turret::AREA_OF_EFFECT, TEXT_TOOLTIP_AREA },
    { "sprite/gui_btn_tmine.xml", TowerDefense::FLAG_MINE, 288, Turret::MINE, TEXT_TOOLTIP_MINE },
    { "sprite/gui_btn_ttulben.xml", TowerDefense::FLAG_TULBEN, 384, Turret::TULBEN_FIELD,
        TEXT_TOOLTIP_TULBEN_FIELD },
    { "sprite/gui_btn_upgrade.xml", TowerDefense::FLAG_UPGRADE, 496, -1, 0 },
    { "sprite/gui_btn_sell.xml", TowerDefense::FLAG_REMOVE, 592, -1, 0 },
};
constexpr int BUILD_BUTTON_COUNT = 4;
constexpr int BUTTON_X = 8;

constexpr const char* SIDE_BAR_BACKGROUND = "sprite/gui_bg.xml";
constexpr const char* SOUL_ICON = "sprite/collectible.xml";
constexpr int SOUL_ICON_X = 12;
constexpr int SOUL_ICON_Y = 48;
constexpr int HUD_WIDTH = 112;
constexpr int HUD_HEIGHT = 96;
constexpr int HUD_X = 0;
constexpr int HUD_Y = 8;
// The preview is drawn a quarter opaque.
constexpr Vec4 PREVIEW_TINT { 1.0f, 1.0f, 1.0f, 0.25f };
constexpr Vec4 WHITE { 1.0f, 1.0f, 1.0f, 1.0f };

constexpr int HORIZONTAL_ALIGNMENT = Text::ALIGN_LEFT | Text::ALIGN_CENTER | Text::ALIGN_RIGHT;
constexpr int ALIGNMENT = HORIZONTAL_ALIGNMENT | Text::ALIGN_TOP | Text::ALIGN_MIDDLE | Text::ALIGN_BOTTOM;

// The heads-up text's limits.
constexpr float RESOURCES_SHOWN = 9000.0f;
constexpr float UPKEEP_SHOWN = 666.0f;

Orientation screenAt(int x, int y)
{
    Orientation at = Orientation::SCREEN;
    at.position = Vec4(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
    return at;
}

// Appends the value with two decimals in fixed notation.
void appendFixed(std::string& out, float value)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(value));
    out += number;
}

} // namespace

const char* const TowerDefense::MELODY = "C E G E C2 D F A F D2 "
                                         "E G C G E1 F E D C3 "
                                         "G G A G F E D2 E1 "
                                         "C D E F G2 G2 A F A G3 "
                                         "F E F G A1 G F E2 "
                                         "D E F D C2 E D C4 "
                                         "C G A G E C D1 E D C3 "
                                         "E E F G A G F E D2 "
                                         "G A G E D2 C E1 "
                                         "C E D F E G1 F D C4    ";

const char* const TowerDefense::PRELOADS[9] = {
    "sprite/collectible.xml",
    "sprite/projectile.xml",
    "sprite/unit_enemy_armored.xml",
    "sprite/unit_enemy_infantry.xml",
    "sprite/unit_player_acolyte.xml",
    "sprite/particle_red.xml",
    "sprite/particle_green.xml",
    "sprite/particle_yellow.xml",
    "sprite/particle_spawn.xml",
};

bool TowerDefense::initInterface()
{
    for (const char* file : PRELOADS)
        preloads.emplace_back(file);
    musicBox.melody = MELODY;
    musicBox.time = 0.0f;
    makeSideBar();
    soulIcon = SpriteInstance(SOUL_ICON);
    if (!hudText.init(Game::UI::Panel::FONT, "", HUD_WIDTH, HUD_HEIGHT, -1, -1, -1)) {
        Log::error(LOG_HERE, "Nie udalo sie zainicjowac tekstu");
        return false;
    }
    hudText.flags = (hudText.flags & ~HORIZONTAL_ALIGNMENT) | Text::ALIGN_RIGHT;
    hudText.dirty = true;
    return true;
}

void TowerDefense::makeSideBar()
{
    const int screenHeight = Render::getInstance()->getScreenHeight();
    sideBar.reset(new Window(SIDE_BAR_WIDTH, screenHeight, SpriteInstance(SIDE_BAR_BACKGROUND)));
    for (int i = 0; i < SIDE_BUTTON_COUNT; ++i) {
        const SideBarButton& entry = SIDE_BAR_BUTTONS[i];
        const SpriteInstance look(entry.look);
        Button* button = i < BUILD_BUTTON_COUNT
            ? new Button(look, floatToString(Turret::getBuildCost(entry.type), 2), &flags, entry.id)
            : new Button(look, &flags, entry.id);
        buttons[i] = static_cast<Button*>(sideBar->addChild(button, Point { BUTTON_X, entry.y }, true));
        if (i >= BUILD_BUTTON_COUNT)
            continue;
        // The cost stands in the button's top right corner.
        button->label.flags = (button->label.flags & ~ALIGNMENT) | Text::ALIGN_RIGHT | Text::ALIGN_TOP;
        button->label.dirty = true;
    }
    for (int i = 0; i < BUILD_BUTTON_COUNT; ++i) {
        const int type = SIDE_BAR_BUTTONS[i].type;
        buttons[i]->setTooltip(formatCostText(Texts[SIDE_BAR_BUTTONS[i].tooltip], Turret::getBuildCost(type),
            Turret::getUpkeepFor(type, 0), Turret::getUpgradeCost(type, 0), Turret::getRemoveCost(type, 0)));
    }
}

void TowerDefense::setSelectionTooltips(const Selected& building)
{
    if (buttons[UPGRADE_BUTTON])
        buttons[UPGRADE_BUTTON]->setTooltip(formatCostText(Texts[TEXT_TOOLTIP_UPGRADE],
            Turret::getUpgradeCost(building.type, building.level), 0.0f, 0.0f, 0.0f));
    if (buttons[REMOVE_BUTTON])
        buttons[REMOVE_BUTTON]->setTooltip(formatCostText(Texts[TEXT_TOOLTIP_REMOVE],
            Turret::getRemoveCost(building.type, building.level), 0.0f, 0.0f, 0.0f));
}

void TowerDefense::updateInterface(float dt)
{
    const bool costsOn = hasRule(Rule::BUILD_COSTS);
    for (int i = 0; i < BUILD_BUTTON_COUNT; ++i) {
        if (buttons[i])
            buttons[i]->enabled
                = !costsOn || Turret::getBuildCost(SIDE_BAR_BUTTONS[i].type) <= level.resources;
    }
    if (!sideBar)
        return;
    // Paused in this step (Esc): the in-game menu takes the input now, and
    // the side bar is drawn under it without a step until the game resumes.
    if (paused)
        sideBar->forgetMarks(true);
    else
        sideBar->onHover(Point { input.mouseX, input.mouseY });
    sideBar->update(dt);
}

void TowerDefense::showGameOver()
{
    hudText.setText(result == WON ? "Wygrana!" : "Przegrana");
    hudText.update();
    for (Button* button : buttons) {
        if (button)
            button->enabled = false;
    }
}

void TowerDefense::updateHeadsUp()
{
    composeHeadsUp(hudLine, level.resources, hasRule(Rule::UPKEEP), level.getUpkeep(false),
        hasRule(Rule::HEALTH_LOSS), playerBase->health);
    // Laid out and rendered again only when the text changed.
    hudText.setText(hudLine);
    hudText.update();
}

void TowerDefense::composeHeadsUp(
    std::string& out, float resources, bool upkeepOn, float upkeep, bool healthOn, float health)
{
    out.clear();
    if (resources > RESOURCES_SHOWN)
        out += ">9000.00";
    else
        appendFixed(out, resources);
    out += '\n';
    if (upkeepOn) {
        // Consumption is shown as a loss, income as a gain.
        const char sign = upkeep < 0.0f ? '+' : '-';
        const float size = std::fabs(upkeep);
        if (size < UPKEEP_SHOWN) {
            out += sign;
            appendFixed(out, size);
        } else {
            out += "> ";
            out += sign;
            out += "666.00";
        }
    }
    if (!healthOn)
        return;
    out += "\nHP: ";
    if (health > 0.0f)
        appendFixed(out, health);
    else
        out += "0.0";
}

void TowerDefense::render(float alpha)
{
    Render* render = Render::getInstance();
    render->setLayer(Render::LAYER_WORLD);
    render->applyCamera(camera);
    level.draw(alpha);
    if (mode == BUILDING)
        drawBuildPreview(alpha);

    render->setLayer(Render::LAYER_INTERFACE);
    if (sideBar)
        sideBar->draw(alpha);
    if (result == RUNNING && soulIcon.sprite)
        render->drawSprite(screenAt(SOUL_ICON_X, SOUL_ICON_Y), soulIcon);
    hudText.draw(screenAt(HUD_X, HUD_Y));
}

void TowerDefense::drawBuildPreview(float)
{
    Render* render = Render::getInstance();
    const Camera* applied = render->getCamera();
    if (!buildPreview.sprite || !applied || !level.getField(hoveredField))
        return;
    render->setColor(PREVIEW_TINT);
    render->drawSprite(Orientation(*applied, level.fieldCentre(hoveredField)), buildPreview);
    render->setColor(WHITE);
}

} // namespace Game::State
