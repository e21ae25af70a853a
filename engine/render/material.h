// Material: the surface values of a model, laid out as the uniform block
// "Material" (binding point 2) that the model shaders read.
//
// 56 bytes of 32-bit floats: ambient, diffuse and specular colours (three
// floats each, padded to 16 bytes), then the specular exponent and the
// transparency (the MTL statement d: 1 opaque). Everything starts at 0 and
// only the statements an MTL file holds overwrite it (engine/render/mtlreader.h).
// Plain value.
#pragma once

namespace Engine::Render {

struct Material {
    float ambient[3] = {};
    float padding0 = 0.0f;
    float diffuse[3] = {};
    float padding1 = 0.0f;
    float specular[3] = {};
    float padding2 = 0.0f;
    float specularExponent = 0.0f;
    float transparency = 0.0f;

    static constexpr int SIZE = 56;
};

static_assert(sizeof(Material) == Material::SIZE, "the block the shaders read is 56 bytes");

} // namespace Engine::Render
