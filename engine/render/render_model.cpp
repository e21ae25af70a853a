// Render::drawModel, kept apart from the other draws because only models
// need it and it is the renderer's one user of the model classes.
#include "engine/render/model.h"
#include "engine/render/render.h"
#include "engine/render/shader.h"

namespace Engine::Render {

void Render::drawModel(const Engine::Math::Orientation& at, Model& model)
{
    VertexBuffer& buffer = model.getVertexBuffer();
    const unsigned count = buffer.getCount();
    if (count == 0 || buffer.getId() == 0)
        return;
    flushBatch();
    pushState();
    ShaderBinding& binding = model.getShader();
    if (binding.shader)
        useShader(binding);
    else
        makeProgramCurrent(top().shader);
    Shader* shader = top().shader;
    if (!shader) {
        popState();
        return;
    }
    const GLuint program = shader->getProgram();
    const GLuint materialBuffer = model.getMaterialBuffer();
    const GLuint material = shader->getUniformBlockIndex("Material");
    const GLuint light = shader->getUniformBlockIndex("Light");
    // A program that reads a material the model has not made yet gets
    // nothing to draw with.
    if (materialBuffer == 0 && (material != GL_INVALID_INDEX || light != GL_INVALID_INDEX)) {
        popState();
        return;
    }

    useVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.getId());
    VertexBuffer::enableAttributes();
    setModelAndColor(at.getMatrix(), top().colour);
    if (material != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, material, 2);
        glBindBufferBase(GL_UNIFORM_BUFFER, 2, materialBuffer);
    }
    // The light, every time: the program may have been current already,
    // and without a light the block reads the model's zero light.
    if (light != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, light, 1);
        if (top().lightOn)
            glBindBufferBase(GL_UNIFORM_BUFFER, 1, lightBuffer);
        else
            glBindBufferRange(
                GL_UNIFORM_BUFFER, 1, materialBuffer, model.getUnlitOffset(), Model::LIGHT_SIZE);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    VertexBuffer::disableAttributes();
    popState();
}

} // namespace Engine::Render
