#include "engine/graphics/image.h"

#include "engine/render/texturemanager.h"

namespace Engine::Graphics {

// The texture handle lets go here, which may delete the texture in turn.
Image::~Image() = default;

} // namespace Engine::Graphics
