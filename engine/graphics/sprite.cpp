/*
 * Keeps a sprite's animations, each with a slot of frames for each of the eight directions, and a
 * vertex buffer holding one four-vertex quad per frame. Frames come in through addFrame, which
 * creates the named animation on first use. finalize walks every animation, direction and frame in
 * order, giving each frame its vertexIndex and uploading the quads, or only assigning the indices
 * when rendering is headless. Direction numbers wrap modulo 8 on lookup.
 */
#include "engine/graphics/sprite.h"

#include "engine/debug/log.h"
#include "engine/math/orientation.h"
#include "engine/render/headless.h"
#include "engine/render/vertex.h"

namespace Engine::Graphics {

namespace {

// Indexed by direction number, counter-clockwise from right; parseDirection and directionName both
// rely on this order.
const char* const DIRECTION_NAMES[Direction::COUNT] = {
    "right",
    "right-up",
    "up",
    "left-up",
    "left",
    "left-down",
    "down",
    "right-down",
};

// d modulo 8, taken non-negative.
int wrapDirection(int d)
{
    const int r = d % Direction::COUNT;
    // C++ % keeps the sign of d, so -1 % 8 is -1 and is lifted to 7.
    return r < 0 ? r + Direction::COUNT : r;
}

// The quad of a frame: its image hanging from the frame's origin in sprite
// space along +x and down -y. A frame without a picture still takes four
// (degenerate) vertices, so the numbering of the frames after it holds.
void appendQuad(Engine::Render::VertexBuffer& buffer, const SpriteFrame& frame)
{
    if (frame.image) {
        const Engine::Math::Orientation at(
            Vec4(static_cast<float>(frame.originX), static_cast<float>(frame.originY), 0.0f, 0.0f),
            Vec4(1.0f, 0.0f, 0.0f, 0.0f), Vec4(0.0f, 1.0f, 0.0f, 0.0f), Vec4(1.0f, 1.0f, 1.0f, 0.0f));
        // When addImage refuses the image, the frame falls through to the degenerate quad, so it
        // still takes four vertices.
        if (buffer.addImage(at, frame.image))
            return;
    }
    Engine::Render::Vertex corner;
    corner.position = Vec4(static_cast<float>(frame.originX), static_cast<float>(frame.originY), 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        buffer.addVertex(corner);
}

} // namespace

AnimationDirection& Animation::getDirection(int d) { return directions[wrapDirection(d)]; }

const AnimationDirection& Animation::getDirection(int d) const { return directions[wrapDirection(d)]; }

int Animation::nearestDirection(int d) const
{
    // Checked first so a direction that has frames is returned unchanged, without wrapping.
    if (!getDirection(d).frames.empty())
        return d;
    // Tries neighbours in growing distance, clockwise-adjacent before counter-clockwise at each
    // step. Example: with only slot 3 filled and d = 1, the offsets 1 and -1 give 2 and 0, both
    // empty, then offset 2 gives 3.
    static const int offsets[] = { 1, -1, 2, -2, 3, -3, 4, -4 };
    for (int offset : offsets) {
        // Computed in 64 bits: d may be any int.
        const long long k = (static_cast<long long>(d) + offset) % Direction::COUNT;
        if (!getDirection(static_cast<int>(k)).frames.empty())
            return static_cast<int>(k);
    }
    // With no direction filled at all, d comes back as asked.
    return d;
}

Sprite::Sprite(const std::string& file)
    : file(file)
{
}

Sprite::~Sprite()
{
    for (Animation* animation : animations)
        delete animation;
    // Only a buffer that was created (non-zero id) is cleared here.
    if (vertexBuffer.getId() != 0)
        vertexBuffer.clear();
}

std::string Sprite::directionName(int d)
{
    if (d < 0 || d >= Direction::COUNT)
        return "(none)";
    return DIRECTION_NAMES[d];
}

int Sprite::parseDirection(const std::string& name)
{
    for (int d = 0; d < Direction::COUNT; ++d) {
        if (name == DIRECTION_NAMES[d])
            return d;
    }
    return Direction::UNKNOWN;
}

int Sprite::directionFromAngle(int base, float degrees)
{
    // Shifts by 22.5 degrees so each direction covers 45 degrees centred on its own angle.
    // Example, base 0: 90 degrees gives (0.75 + 0.5) * 2 = 2.5, truncated to 2 (up); 350 degrees
    // gives about 8.28, then 8, wrapped to 0.
    const double t = ((static_cast<double>(degrees) - 22.5) / 90.0 + 0.5) * 2.0 + base;
    // Outside the range of int (or NaN) there is no direction to speak of.
    if (!(t > -1e9 && t < 1e9))
        return base;
    int d = static_cast<int>(t);
    // Only one wrap is applied.
    if (d > 7)
        d -= 8;
    else if (d < 0)
        d += 8;
    return d;
}

void Sprite::addAnimation(const std::string& animationName)
{
    // An existing name is kept with its frames; a second add of the name does nothing.
    if (animationsByName.count(animationName))
        return;
    Animation* animation = new Animation();
    animations.push_back(animation);
    animationsByName[animationName] = animation;
    // The first animation added becomes the default that getAnimation falls back to.
    if (!defaultAnimation)
        defaultAnimation = animation;
}

void Sprite::addLayer(const std::string& uniformName, const Engine::Render::TexturePtr& texture)
{
    if (!texture)
        return;
    for (const Engine::Render::TexturePtr& layer : layers) {
        // Duplicates are found by pointer equality of the texture handles, not by name.
        if (layer == texture) {
            Log::warning(
                LOG_HERE, "Sprite.addLayer: Zduplikowana warstwa (\"%s\")", texture->getName().c_str());
            return;
        }
    }
    layers.push_back(texture);
    // Without a shader the layer is still kept, but no texture uniform is set.
    if (!shader.shader)
        return;
    const int location = shader.shader->getUniformLocation(uniformName);
    shader.uniforms[location] = Engine::Render::Uniform::texture(texture->getId());
}

bool Sprite::addFrame(AnimationDirection& direction, const SpriteFrame& frame)
{
    direction.frames.push_back(frame);
    SpriteFrame& added = direction.frames.back();
    // The frame's quad starts at the buffer's current vertex count, so the index matches where
    // appendQuad writes it.
    added.vertexIndex = static_cast<int>(vertexBuffer.getCount());
    appendQuad(vertexBuffer, added);
    return true;
}

bool Sprite::addFrame(const std::string& animation, int direction, const SpriteFrame& frame)
{
    addAnimation(animation);
    return addFrame(animationsByName[animation]->getDirection(direction), frame);
}

bool Sprite::finalize()
{
    if (Engine::Render::Headless::isOn()) {
        // Nothing is uploaded: the frames only get the places their quads
        // would have had.
        int index = 0;
        for (Animation* animation : animations) {
            for (AnimationDirection& direction : animation->directions) {
                for (SpriteFrame& frame : direction.frames) {
                    // Indices advance by four per frame, the same numbering appendQuad would give,
                    // so headless frames still look like rendered ones.
                    frame.vertexIndex = index;
                    index += 4;
                }
            }
        }
        return true;
    }
    Log::info(LOG_HERE, "Sprite.finalize: Wgrywanie klatek do bufora...");
    for (Animation* animation : animations) {
        for (AnimationDirection& direction : animation->directions) {
            for (SpriteFrame& frame : direction.frames) {
                frame.vertexIndex = static_cast<int>(vertexBuffer.getCount());
                appendQuad(vertexBuffer, frame);
            }
        }
    }
    Log::info(LOG_HERE, "Sprite.finalize: Finalizowanie bufora...");
    // Copied before finalize, so the frame vertices stay reachable after the upload.
    vertices = vertexBuffer.getPending();
    if (!vertexBuffer.finalize()) {
        Log::error(LOG_HERE, "Sprite.finalize: Nie udalo sie wgrac klatek do bufora");
        return false;
    }
    Log::ok(LOG_HERE, "Sprite.finalize: Klatki wgrane do bufora");
    return true;
}

Animation* Sprite::getAnimation(unsigned index) const
{
    if (animations.empty())
        return nullptr;
    // An index past the end gives the last animation rather than null.
    if (index >= animations.size())
        return animations.back();
    return animations[index];
}

Animation* Sprite::getAnimation(const std::string& animationName) const
{
    auto it = animationsByName.find(animationName);
    // An unknown name falls back to the default animation, which is null only while no animation
    // exists.
    return it == animationsByName.end() ? defaultAnimation : it->second;
}

Animation* Sprite::findAnimation(const std::string& animationName) const
{
    return getAnimation(animationName);
}

std::string Sprite::getAnimationName(unsigned index) const
{
    if (index >= animations.size())
        return std::string();
    // Linear search of the name map by pointer; each animation has one name, since addAnimation
    // refuses repeats.
    for (const auto& [key, animation] : animationsByName) {
        if (animation == animations[index])
            return key;
    }
    return std::string();
}

void Sprite::setDefaultAnimation(const std::string& animationName)
{
    auto it = animationsByName.find(animationName);
    // An unknown name leaves the current default unchanged.
    if (it != animationsByName.end())
        defaultAnimation = it->second;
}

void Sprite::clear()
{
    // Frees the animations before the containers lose their pointers, then resets everything so
    // the sprite can be filled again.
    for (Animation* animation : animations)
        delete animation;
    animations.clear();
    animationsByName.clear();
    defaultAnimation = nullptr;
    layers.clear();
    shader.shader.reset();
    shader.uniforms.clear();
    vertexBuffer.clear();
    vertices.clear();
}

} // namespace Engine::Graphics
