/*
 * Loads sprite definition files on demand and shares each result by file name. get either wraps a
 * sprite that is already known or runs a fixed sequence: allocate, check the extension, fill from
 * XML, validate, finalize. Any failed step discards the half-built sprite and returns an instance
 * without a sprite; only a sprite that passed every step is added under its file name. The private
 * log hooks are reached from the ResourceManager base, which is a friend.
 */
#include "engine/graphics/spritemanager.h"

#include "engine/debug/log.h"
#include "engine/utils/tokenizer.h"

using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteManager;

// The explicit instantiation that matches the extern template declaration in sprite.h.
template struct Engine::Core::ManagedHandleTraits<Sprite, SpriteManager>;

namespace Engine::Graphics {

SpriteManager::SpriteManager()
{
    // A sprite holds textures, images and a shader: their managers are made
    // first, so they outlive this one at program exit.
    Engine::Core::HandleTraits<Engine::Render::Texture>::attach();
    Engine::Core::HandleTraits<Image>::attach();
    Engine::Core::HandleTraits<Engine::Render::Shader>::attach();
}

SpriteInstance SpriteManager::get(const std::string& file)
{
    // The returned instance takes its own reference to the shared sprite.
    if (Sprite* known = find(file))
        return SpriteInstance(known);

    Log::info(LOG_HERE, "SpriteManager.get: Wczytywanie \"%s\"", file.c_str());
    Sprite* sprite = allocate([&file] { return new Sprite(file); });
    if (!sprite) {
        Log::error(LOG_HERE, "SpriteManager.get: Nie udalo sie zajac miejsca na sprite");
        return SpriteInstance();
    }
    Log::debug(LOG_HERE, "SpriteManager.get: Zaalokowano pamiec");

    Tokenizer parts(file, ".", true);
    // The last part of the name split at dots must equal "xml", compared case-sensitively.
    const std::string format = parts.count() > 0 ? parts.get(parts.count() - 1) : std::string();
    if (format != "xml") {
        Log::error(LOG_HERE, "SpriteManager.get: Nieobslugiwany format sprite \"%s\"", format.c_str());
        discard(sprite);
        return SpriteInstance();
    }
    if (!getFromXML(*sprite, file)) {
        Log::error(
            LOG_HERE, "SpriteManager.get: Nie udalo sie wczytac sprite \"%s\" z pliku XML", file.c_str());
        discard(sprite);
        return SpriteInstance();
    }
    if (!isValid(*sprite)) {
        Log::error(LOG_HERE, "SpriteManager.get: Sprite \"%s\" nie zostal wczytany poprawnie", file.c_str());
        discard(sprite);
        return SpriteInstance();
    }
    if (!sprite->finalize()) {
        Log::error(LOG_HERE, "SpriteManager.get: Sprite \"%s\" nie zostal wczytany poprawnie", file.c_str());
        discard(sprite);
        return SpriteInstance();
    }
    // Added only after finalize, so find never returns a sprite that failed any step.
    add(sprite, file);
    Log::ok(LOG_HERE, "SpriteManager.get: Wczytano \"%s:%s\"", file.c_str(), sprite->name.c_str());
    return SpriteInstance(sprite);
}

bool SpriteManager::isValid(const Sprite& sprite)
{
    bool valid = true;
    // Every animation is checked and reported instead of stopping at the first problem, so one
    // load lists all offending animations.
    if (sprite.animations.empty()) {
        Log::error(LOG_HERE, "SpriteManager.isValid: Sprite musi miec co najmniej jedna animacje");
        valid = false;
    }
    Log::debug(
        LOG_HERE, "SpriteManager.isValid: Sprite: \"%s:%s\"", sprite.file.c_str(), sprite.name.c_str());
    for (size_t i = 0; i < sprite.animations.size(); ++i) {
        bool hasFrame = false;
        // An animation passes when any of its eight direction records has a frame; other empty
        // directions are allowed.
        for (const AnimationDirection& direction : sprite.animations[i]->directions)
            hasFrame = hasFrame || !direction.frames.empty();
        if (!hasFrame) {
            Log::error(LOG_HERE,
                "SpriteManager.isValid: Zaden kierunek animacji \"%s\" na ma przynajmniej jednej klatki",
                sprite.getAnimationName(static_cast<unsigned>(i)).c_str());
            valid = false;
        }
    }
    return valid;
}

void SpriteManager::logRefusal(const Sprite& sprite) const
{
    Log::debug(LOG_HERE, "SpriteManager.free: Sprite \"%s:%s\" ma %d referencji, nie jest kasowany",
        sprite.file.c_str(), sprite.name.c_str(), sprite.getRefCount());
}

void SpriteManager::logUnlink(const std::string& key) const
{
    Log::debug(LOG_HERE, "SpriteManager.free: Kasowanie nazwanego sprite \"%s\"", key.c_str());
}

void SpriteManager::logDeletion(const Sprite& sprite) const
{
    Log::debug(
        LOG_HERE, "SpriteManager.free: Kasowanie sprite \"%s:%s\"", sprite.file.c_str(), sprite.name.c_str());
}

} // namespace Engine::Graphics
