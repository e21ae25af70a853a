#include "game/ui/window.h"

#include "engine/render/render.h"

using Engine::Graphics::SpriteInstance;
using Engine::Render::Render;

namespace Game::UI {

Window::Window(int width, int height, const SpriteInstance& backgroundInstance)
    : Panel(width, height)
    , background(backgroundInstance)
{
}

Window::~Window() = default;

void Window::update(float dt)
{
    if (background.sprite)
        background.update(dt);
    Panel::update(dt);
}

void Window::draw(float alpha)
{
    drawBackground();
    Panel::draw(alpha);
    drawnSinceStep = true;
}

void Window::beginStep()
{
    // A click not yet shown keeps its look for the frame to come.
    forgetMarks(drawnSinceStep);
    drawnSinceStep = false;
}

int Window::tileCount(int height, int tileWidth, int tileHeight)
{
    if (tileWidth <= 0 || tileHeight <= 0 || height <= 0)
        return 0;
    return (height + tileHeight - 1) / tileHeight;
}

void Window::drawBackground()
{
    if (!background.sprite)
        return;
    const Size tile = frameSize(background);
    const int count = tileCount(size.height, tile.width, tile.height);
    if (count == 0)
        return;
    Render* render = Render::getInstance();
    if (stretch) {
        // Whole multiples of the frame along the screen's x and y axes (the
        // orientation scales its up axis by scale.z).
        Engine::Math::Orientation at = screenAt(position.x, position.y);
        at.scale = Vec4(static_cast<float>(size.width / tile.width), 1.0f,
            static_cast<float>(size.height / tile.height), 0.0f);
        render->drawSprite(at, background);
        return;
    }
    for (int k = 0; k < count; ++k)
        render->drawSprite(screenAt(position.x, position.y + k * tile.height), background);
}

void WindowDeleter::operator()(Window* window) const
{
    if (!window)
        return;
    window->clear();
    delete window;
}

} // namespace Game::UI
