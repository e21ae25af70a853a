/*
 * Keeps one reference to a shared sprite and walks its frames over time. setSprite is the only
 * place that changes the count: it takes the new reference first, hands the old sprite to
 * SpriteManager when its count drops to zero, then calls restart. restart points animation,
 * direction and frame into the sprite's default animation. update turns the time into a frame
 * index, while setAnimation, setDirection and setFrame only reset the state that update reads
 * next.
 */
#include "engine/graphics/spriteinstance.h"

#include "engine/graphics/spritemanager.h"

#include <utility>

using SpriteTraits = Engine::Core::HandleTraits<Engine::Graphics::Sprite>;

namespace Engine::Graphics {

// Every other constructor delegates here, so the sprite traits are attached before any sprite is
// held.
SpriteInstance::SpriteInstance() { SpriteTraits::attach(); }

SpriteInstance::SpriteInstance(const SpriteInstance& other)
    : SpriteInstance()
{
    setSprite(other.sprite);
}

SpriteInstance::SpriteInstance(Sprite* sprite)
    : SpriteInstance()
{
    setSprite(sprite);
}

SpriteInstance::SpriteInstance(const std::string& file)
    : SpriteInstance()
{
    if (SpriteManager::isDestroyed())
        return;
    // The temporary holds one reference and setSprite takes a second; the temporary's destructor
    // drops its own, leaving this instance with one.
    SpriteInstance loaded = SpriteManager::getInstance().get(file);
    setSprite(loaded.sprite);
}

SpriteInstance::~SpriteInstance() { setSprite(nullptr); }

SpriteInstance& SpriteInstance::operator=(SpriteInstance&& other)
{
    if (this == &other)
        return *this;
    std::swap(sprite, other.sprite);
    shader = other.shader;
    animation = other.animation;
    direction = other.direction;
    frame = other.frame;
    directionIndex = other.directionIndex;
    fps = other.fps;
    // The other instance now holds this one's old sprite: let its state
    // point into that sprite rather than into the one it gave away.
    other.restart();
    return *this;
}

void SpriteInstance::setSprite(Sprite* next)
{
    // Taken before the old one is let go, so setting the held sprite again
    // never deletes it.
    if (next)
        next->addRef();
    if (sprite) {
        Sprite* old = sprite;
        sprite = nullptr;
        // The field is cleared first; a count of zero or less hands the sprite to SpriteManager
        // for deletion.
        if (old->releaseRef() <= 0)
            SpriteTraits::release(old);
    }
    sprite = next;
    restart();
}

void SpriteInstance::restart()
{
    shader.shader.reset();
    shader.uniforms.clear();
    animation = nullptr;
    direction = nullptr;
    frame = nullptr;
    fps = 0.0f;
    time = 0.0f;
    directionIndex = Direction::DOWN;
    finished = false;
    if (!sprite)
        return;
    shader = sprite->shader;
    animation = sprite->defaultAnimation;
    if (!animation)
        return;
    // nearestDirection may return a negative value, e.g. -1 for RIGHT_DOWN; getDirection takes it
    // modulo 8, while directionIndex keeps the raw value.
    directionIndex = animation->nearestDirection(Direction::DOWN);
    direction = &animation->getDirection(directionIndex);
    frame = direction->frames.empty() ? nullptr : &direction->frames.front();
    fps = direction->fps;
}

void SpriteInstance::update(float dt)
{
    if (!direction)
        return;
    double t = static_cast<double>(time) + dt;
    time = static_cast<float>(t);
    const size_t n = direction->frames.size();
    // A record without frames has nothing to show: the last frame stays.
    if (n == 0)
        return;
    if (fps > 0.0f) {
        // Example: 4 frames at 8 fps last 0.5 s; at t = 0.55 with loopTo 2 the time becomes 0.05 +
        // 2/8 = 0.3, so k = 2.4 picks frame 2.
        const double duration = static_cast<double>(n) / fps;
        if (t >= duration) {
            finished = true;
            t = (t - duration) + static_cast<double>(direction->loopTo) / fps;
            time = static_cast<float>(t);
        }
    }
    // Compared as a double before the conversion, so no time or rate can
    // pick a frame outside the record.
    const double k = static_cast<double>(fps) * t;
    size_t index = 0;
    if (k >= static_cast<double>(n))
        index = n - 1;
    else if (k >= 1.0)
        index = static_cast<size_t>(k);
    frame = &direction->frames[index];
}

void SpriteInstance::enterAnimation(Animation* next)
{
    animation = next;
    directionIndex = next->nearestDirection(directionIndex);
    direction = &next->getDirection(directionIndex);
    frame = direction->frames.empty() ? nullptr : &direction->frames.front();
    time = 0.0f;
    finished = false;
    fps = direction->fps;
}

void SpriteInstance::setAnimation(const std::string& name)
{
    if (!sprite)
        return;
    Animation* next = sprite->getAnimation(name);
    // An unknown name yields the default animation from Sprite::getAnimation, so the instance
    // switches to it unless it is already running.
    if (!next || next == animation)
        return;
    enterAnimation(next);
}

void SpriteInstance::setAnimation(int index)
{
    if (!sprite)
        return;
    // A negative index becomes a large unsigned value and so selects the last animation.
    Animation* next = sprite->getAnimation(static_cast<unsigned>(index));
    if (!next || next == animation)
        return;
    enterAnimation(next);
}

void SpriteInstance::setDirection(int d)
{
    if (!animation || d == directionIndex)
        return;
    directionIndex = d;
    // The raw d is kept in directionIndex and no nearest direction is sought; the frame pointer
    // stays as it is until the next update.
    direction = &animation->getDirection(d);
    time = 0.0f;
    finished = false;
    fps = direction->fps;
}

void SpriteInstance::setFrame(unsigned index)
{
    if (!direction)
        return;
    finished = false;
    const size_t n = direction->frames.size();
    if (n == 0) {
        time = 0.0f;
        return;
    }
    if (index >= n)
        index = static_cast<unsigned>(n - 1);
    // The start of a frame is index / fps seconds, e.g. frame 3 at 8 fps is 0.375 s, from which
    // update gets k = 3; an index past the end is clamped to the last frame.
    time = fps > 0.0f ? static_cast<float>(static_cast<double>(n) / fps * index / n) : 0.0f;
}

} // namespace Engine::Graphics
