// SpriteInstance: one animated use of a shared sprite (engine/graphics/sprite.h).
//
// Holds one reference to its sprite and its own state: the current
// animation, the direction record and frame, the direction as last set, the
// frame rate, the time into the animation and a flag that is set whenever
// the animation runs past its last frame. It also keeps its own copy of the
// sprite's shader binding. update() moves the time on and picks the frame
// with arithmetic alone, so the per-frame path allocates nothing.
//
// Copying an instance starts a fresh one on the same sprite. Assigning a
// temporary takes over its sprite and state but keeps this instance's time
// and finished flag; the old sprite goes with the temporary. The last
// instance on a sprite makes SpriteManager delete it. Owners read `sprite`,
// `frame` and `finished` directly; `frame` is null only for an instance
// without a sprite.
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/render/shaderbinding.h"

#include <string>

namespace Engine::Graphics {

class SpriteInstance {
public:
    // No sprite.
    SpriteInstance();
    // A fresh instance on other's sprite: default animation, start
    // direction, time 0.
    SpriteInstance(const SpriteInstance& other);
    explicit SpriteInstance(Sprite* sprite);
    // The sprite of that definition file through SpriteManager; no sprite
    // when it cannot be loaded.
    explicit SpriteInstance(const std::string& file);
    ~SpriteInstance();

    // Takes over a temporary: the two exchange sprites, this one takes
    // other's binding, animation, direction, frame and frame rate and keeps
    // its own time and finished flag.
    SpriteInstance& operator=(SpriteInstance&& other);
    SpriteInstance& operator=(const SpriteInstance&) = delete;

    // Switches to another sprite (or none) and starts it afresh.
    void setSprite(Sprite* sprite);
    // Moves the time on by dt seconds and picks the frame.
    void update(float dt);
    // The animation of that name (the default one when there is none); the
    // current one keeps running.
    void setAnimation(const std::string& name);
    // The animation at that index (the last one past the end).
    void setAnimation(int index);
    // Switches the direction (any int; taken modulo 8) and restarts the
    // time; the frame follows at the next update.
    void setDirection(int direction);
    // Jumps to the start of a frame of the current direction; the frame
    // follows at the next update.
    void setFrame(unsigned index);

    Engine::Render::ShaderBinding shader;
    Sprite* sprite = nullptr;
    Animation* animation = nullptr;
    AnimationDirection* direction = nullptr;
    SpriteFrame* frame = nullptr;
    int directionIndex = Direction::DOWN;
    float fps = 0.0f;
    float time = 0.0f;
    bool finished = false;

private:
    // Starts the current sprite afresh without touching its count.
    void restart();
    // Takes animation a from its first frame in the direction nearest to
    // the current one.
    void enterAnimation(Animation* a);
};

} // namespace Engine::Graphics
