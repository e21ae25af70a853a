// Sprite: the shared, read-only data of one sprite definition file: named
// animations, each with up to eight directions, each direction a sequence of
// frames cut from the sprite's main texture.
//
// All frames of a sprite live as quads in one vertex buffer, built once by
// finalize(), so a frame is drawn by the index of its first vertex; the
// sprite keeps a copy of those vertices, from which the renderer's batch
// takes a frame's quad. What
// changes per user (animation, direction, frame, time) lives in a
// SpriteInstance (engine/graphics/spriteinstance.h). Sprites are made, read
// from their files, shared by file name and deleted by SpriteManager
// (engine/graphics/spritemanager.h); an instance holds one reference.
//
// Also here: the direction codes and the records SpriteFrame,
// AnimationDirection and Animation. Needs the image, texture and shader
// handles, ShaderBinding and VertexBuffer; a current GL context for
// addLayer with a shader, finalize and deleting a finalized sprite.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/refcounted.h"
#include "engine/graphics/image.h"
#include "engine/math/vec4.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/texture.h"
#include "engine/render/vertexbuffer.h"

#include <map>
#include <string>
#include <vector>

namespace Engine::Graphics {

class SpriteManager;

// The eight drawing directions, counter-clockwise from the right, and the
// code for a name that is none of them. Directions are plain ints.
namespace Direction {
enum : int {
    RIGHT = 0,
    RIGHT_UP = 1,
    UP = 2,
    LEFT_UP = 3,
    LEFT = 4,
    LEFT_DOWN = 5,
    DOWN = 6,
    RIGHT_DOWN = 7,
    UNKNOWN = 9,
};
constexpr int COUNT = 8;
} // namespace Direction

// One picture of an animation. The quad's top-left corner sits at
// (originX, originY) in sprite space (pixels, y upwards, origin at the
// anchor that is put on the object's position).
struct SpriteFrame {
    ImagePtr image;
    // The first of the frame's four vertices in the sprite's vertex buffer.
    int vertexIndex = 0;
    int originX = 0;
    int originY = 0;
    // Named points relative to the anchor, (x, y, 0, 0).
    std::map<std::string, Vec4> points;
};

// The frames of one animation in one direction.
struct AnimationDirection {
    std::vector<SpriteFrame> frames;
    float fps = 0.0f;
    // The frame the animation continues from after its last one.
    int loopTo = 0;
};

struct Animation {
    AnimationDirection directions[Direction::COUNT];

    // The record of direction d modulo 8, taken non-negative (-1 is 7).
    AnimationDirection& getDirection(int d);
    const AnimationDirection& getDirection(int d) const;
    // d itself when its record has frames, else the nearest direction that
    // has (offsets +1, -1, +2, -2 ... +4, -4; may come out negative, as -1
    // for 7), else d.
    int nearestDirection(int d) const;
};

class Sprite : public Engine::Core::RefCounted {
public:
    // An empty sprite of that definition file.
    explicit Sprite(const std::string& file);
    ~Sprite() override;

    // "right" ... "right-down" for 0..7, "(none)" otherwise.
    static std::string directionName(int d);
    // The direction of an exact, case-sensitive name; Direction::UNKNOWN
    // for anything else.
    static int parseDirection(const std::string& name);
    // The direction of an angle in degrees, counted from direction base:
    // each direction covers 45 degrees, base from -22.5 to 22.5.
    static int directionFromAngle(int base, float degrees);

    // A new empty animation, the default one if it is the first; nothing
    // when the name is taken.
    void addAnimation(const std::string& name);
    // A layer texture bound to the shader's uniform of that name; a
    // duplicate texture is refused with a warning.
    void addLayer(const std::string& uniformName, const Engine::Render::TexturePtr& texture);
    // Appends a copy of the frame and its quad to the pending vertices.
    bool addFrame(AnimationDirection& direction, const SpriteFrame& frame);
    // The same on the named animation (added when missing), direction modulo 8.
    bool addFrame(const std::string& animation, int direction, const SpriteFrame& frame);
    // Gives every frame its quad in the vertex buffer (by animation, then
    // direction, then frame) and uploads it; false when the upload fails
    // (always for a sprite without frames).
    bool finalize();

    // By index; the last animation past the end; null without animations.
    Animation* getAnimation(unsigned index) const;
    // By name; the default animation when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;
    // The name of animation index; "" past the end.
    std::string getAnimationName(unsigned index) const;
    void setDefaultAnimation(const std::string& name);
    // Back to empty; file and name stay.
    void clear();

    // Every animation, in order of addition (owned).
    std::vector<Animation*> animations;
    std::map<std::string, Animation*> animationsByName;
    std::vector<Engine::Render::TexturePtr> layers;
    Animation* defaultAnimation = nullptr;
    Engine::Render::ShaderBinding shader;
    Engine::Render::VertexBuffer vertexBuffer;
    // What finalize uploaded into the vertex buffer, frame by frame (empty
    // until then, and without a window).
    std::vector<Engine::Render::Vertex> vertices;
    // The definition file; the key under which the manager shares it.
    std::string file;
    std::string name;
};

} // namespace Engine::Graphics

// Handles reach the manager through the shared traits, instantiated in its
// source file.
namespace Engine::Core {

template <>
struct HandleTraits<Graphics::Sprite> : ManagedHandleTraits<Graphics::Sprite, Graphics::SpriteManager> {
};
extern template struct ManagedHandleTraits<Graphics::Sprite, Graphics::SpriteManager>;

} // namespace Engine::Core
