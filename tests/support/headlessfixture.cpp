/*
 * Switches the process to headless rendering before the first test that needs it, and refuses to
 * switch once any texture, shader or sprite is loaded.
 */
#include "support/headlessfixture.h"

#include "engine/graphics/spritemanager.h"
#include "engine/render/headless.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"

using Engine::Graphics::SpriteManager;
using Engine::Render::Headless;
using Engine::Render::ShaderManager;
using Engine::Render::TextureManager;

bool HeadlessTest::enable()
{
    if (Headless::isOn())
        return true;
    // Objects loaded in the GL mode would stay mixed with headless ones, so the switch is refused.
    if (!TextureManager::getInstance().getAll().empty() || !ShaderManager::getInstance().getAll().empty()
        || !SpriteManager::getInstance().getAll().empty())
        return false;
    Headless::set(true);
    return true;
}

void HeadlessTest::SetUp()
{
    ASSERT_TRUE(enable()) << "textures, shaders or sprites of the GL mode are loaded";
}
