// RenderState: one entry of the renderer's state stack (engine/render/render.h).
//
// What the draws of the moment use: the applied camera's matrices (kept
// transposed, as uploaded to the "Uniforms" block), the draw target, the
// current program, the tint, the light and the layer. Plain value; a fresh
// entry has identity matrices, no target, program or camera, a white tint,
// the light off and the world layer.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec4.h"

class Camera;

namespace Engine::Render {

class FrameBuffer;
class Shader;

struct RenderState {
    Mat4 view = Mat4::identity();
    Mat4 projection = Mat4::identity();
    FrameBuffer* target = nullptr;
    Shader* shader = nullptr;
    Camera* camera = nullptr;
    Vec4 colour = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    bool lightOn = false;
    Vec4 lightDirection;
    Vec4 lightColour;
    int layer = 0;
};

} // namespace Engine::Render
