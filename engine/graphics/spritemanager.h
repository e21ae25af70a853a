// SpriteManager: reads sprite definition files into sprites
// (engine/graphics/sprite.h), checks and uploads them, and shares them by
// file name.
//
// get() returns a SpriteInstance on the sprite of a file, reading the file
// on the first request; the sprite is deleted when its last instance lets
// go, and read again at the next request. A file that cannot be read,
// parsed, checked or uploaded yields an instance without a sprite, after
// its error lines, and leaves nothing behind.
//
// The file (read through the resource layer, parsed with TinyXML):
//   <sprite name="..." shader="path">
//     <image>path</image>                   the main texture
//     <image name="uniform">path</image>    a layer bound to that uniform
//     <animation name="...">
//       <direction name="down" fps="8" loopto="0">
//         <frame x="0" y="0" w="16" h="16" offsetx="8" offsety="16">
//           <point name="from" x="8" y="2"/>
// Paths beginning with "/" are taken from the working directory, others
// from the directory of the definition file. Every frame must lie inside
// the main texture. The reader is in spritemanager_xml.cpp.
//
// Needs a current GL context (textures, shaders, the vertex buffer), except
// while engine/render/headless.h is on: frames without an upload.
// Lifetime rules: engine/core/resourcemanager.h.
#pragma once

#include "engine/core/resourcemanager.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/spriteinstance.h"

#include <string>

namespace Engine::Graphics {

class SpriteManager : public Engine::Core::ResourceManager<SpriteManager, Sprite> {
public:
    // An instance on the sprite of that definition file; without a sprite
    // when it cannot be loaded.
    SpriteInstance get(const std::string& file);
    // Fills an empty sprite from the file; false at the first error.
    bool getFromXML(Sprite& sprite, const std::string& file);
    // Whether a filled sprite can be used: at least one animation, and a
    // frame in every animation.
    bool isValid(const Sprite& sprite);

private:
    friend class Engine::Core::ResourceManager<SpriteManager, Sprite>;
    SpriteManager();
    ~SpriteManager() = default;

    void logRefusal(const Sprite& sprite) const;
    void logUnlink(const std::string& key) const;
    void release(Sprite&) { }
    void logDeletion(const Sprite& sprite) const;
};

} // namespace Engine::Graphics
