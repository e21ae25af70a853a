// The renderer's batch: where the batched draws wait (engine/render/batch.h)
// and how they reach GL.
#include "engine/debug/log.h"
#include "engine/render/render.h"
#include "engine/render/shader.h"

namespace Engine::Render {

namespace {

const char* const BATCH_SHADER = "shader/batch.glsl";

} // namespace

// Without the batch program, or with a batch that fails to start, batchShader is left empty, so
// batchesImages and batchesPrimitives both answer false and every draw takes its own path.
void Render::startBatch()
{
    batchShader = ShaderBinding(BATCH_SHADER);
    if (!batchShader.shader) {
        Log::warning(
            LOG_HERE, "Render.init: Bez shadera \"%s\" kazdy rysunek idzie do GL osobno", BATCH_SHADER);
        return;
    }
    if (!batch.init()) {
        Log::warning(LOG_HERE, "Render.init: Nie udalo sie zainicjowac %s [GLid: %u]", "VAO", 0u);
        batchShader = ShaderBinding();
    }
}

bool Render::batchesImages() const
{
    // All four must hold: the switch, a ready batch, the batch program, and the default program
    // whose draws the batch stands in for.
    return batching && batch.ready() && batchShader.shader && defaultImageShader.shader;
}

bool Render::batchesPrimitives() const
{
    return batching && batch.ready() && batchShader.shader && defaultPrimitiveShader.shader;
}

void Render::setBatching(bool on)
{
    flush();
    batching = on;
}

void Render::flushBatch()
{
    // The issuing flag makes a nested call during the runs return, so the same batch is never
    // issued twice.
    if (batch.empty() || issuing)
        return;
    issuing = true;
    makeProgramCurrent(batchShader.shader.get());
    useVertexArray(batch.getArray());
    batch.upload();
    const GLint* firsts = batch.getFirsts();
    const GLsizei* counts = batch.getCounts();
    const bool depthBefore = depthTest;
    // GL's width is taken to be 1 here, and glLineWidth is called only when a run's width differs
    // from the last one set.
    float lineWidth = 1.0f;
    for (const Batch::Run& run : batch.getRuns()) {
        if (run.textured)
            bindUnit(0, run.texture);
        if (run.depthTest != depthTest)
            applyDepthTest(run.depthTest);
        if (run.lineWidth != lineWidth) {
            lineWidth = run.lineWidth;
            glLineWidth(lineWidth);
        }
        // A run's draws are the slice of the firsts and counts arrays that starts at
        // run.firstDraw.
        const GLint* first = firsts + run.firstDraw;
        const GLsizei* count = counts + run.firstDraw;
        if (run.draws == 1)
            glDrawArrays(run.mode, *first, *count);
        else
            glMultiDrawArrays(run.mode, first, count, static_cast<GLsizei>(run.draws));
    }
    // GL's state as the renderer's says it is.
    if (lineWidth != 1.0f)
        glLineWidth(1.0f);
    if (depthTest != depthBefore)
        applyDepthTest(depthBefore);
    batch.clear();
    issuing = false;
}

} // namespace Engine::Render
