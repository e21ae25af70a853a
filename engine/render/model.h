// Model: a 3D mesh read from a Wavefront OBJ file, with one material from
// the MTL file it names.
//
// load() turns the OBJ faces into triangles of 64-byte vertices
// (engine/render/objreader.h) in one vertex buffer, reads the material
// (engine/render/mtlreader.h) with its diffuse texture, normal map and
// shader, uploads the material as the uniform block "Material" and keeps
// the parsed vertices in a cache file under "cache/"
// (engine/render/vertexcache.h): a later load reads the vertices from there
// and only the material from the OBJ and MTL files. A model without a
// diffuse texture is drawn with "shader/default_model_no-texture.glsl", one
// without a shader of its own with "shader/default_model.glsl"; the diffuse
// texture reaches the shader as "u_texture", the normal map as "u_normal".
// The material buffer also holds, at getUnlitOffset(), a zero "Light" block
// that Render::drawModel binds while no light is on, so a model shader
// never reads a stale or missing light.
// Render::drawModel draws it. Every failure writes its log lines and makes
// load() return false. Not copyable; owns its GL buffers, which it deletes
// when destroyed. Needs a current GL context, the resource layer and the
// shader and texture managers.
#pragma once

#include "engine/render/material.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/texture.h"
#include "engine/render/vertexbuffer.h"

#include <GL/glew.h>

#include <memory>
#include <string>

namespace Engine::Render {

class ObjReader;

class Model {
public:
    static constexpr const char* DEFAULT_SHADER = "shader/default_model.glsl";
    static constexpr const char* UNTEXTURED_SHADER = "shader/default_model_no-texture.glsl";
    // The "Light" block: direction and colour, two vec4.
    static constexpr int LIGHT_SIZE = 32;

    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Deletes the vertex buffer's GL buffer and pending vertices (its count
    // drops to 0), empties
    // the shader binding and releases both textures; the material and its
    // buffer stay.
    void clear();
    // Loads the OBJ file of that resource name, using or writing the cache.
    bool load(const std::string& path);
    // Reads the OBJ file (and the MTL file of its mtllib statement) into the
    // material and the geometry lists; with materialsOnly only the material.
    bool loadObj(const std::string& path, bool materialsOnly);
    // Reads an MTL file into the material, the textures and the shader;
    // false when the file cannot be read.
    bool loadMtl(const std::string& path);
    // Appends the triangles of the geometry lists to the vertex buffer.
    void loadModel();

    VertexBuffer& getVertexBuffer() { return vertexBuffer; }
    ShaderBinding& getShader() { return shader; }
    GLuint getMaterialBuffer() const { return materialBuffer; }
    GLintptr getUnlitOffset() const { return unlitOffset; }
    const Material& getMaterial() const { return material; }
    const TexturePtr& getDiffuseTexture() const { return diffuseTexture; }
    const TexturePtr& getNormalTexture() const { return normalTexture; }

private:
    VertexBuffer vertexBuffer;
    ShaderBinding shader;
    GLuint materialBuffer = 0;
    Material material;
    TexturePtr diffuseTexture;
    TexturePtr normalTexture;
    GLintptr unlitOffset = 0;
    // The geometry lists, alive only while a model is being loaded.
    std::unique_ptr<ObjReader> geometry;
};

} // namespace Engine::Render
