// Render: the one renderer of the process.
//
// Owns the window, the OpenGL context, the world layer's screen buffer and the
// interface buffer (both of the display mode's size), the uniform buffers of
// the shader interface, the default image and primitive shaders, a camera in
// screen pixels for the interface, the cache of the texture bound to each
// texture unit and a stack of render states. Draws go into the target of the
// top state with its program, camera and tint; present() composes the two
// buffers into the window (letterboxed in the full-screen modes), swaps and
// starts the next frame on cleared buffers.
//
// What every shader program is fed: the uniform block "Uniforms" (view, then
// projection, std140) on binding point 0, "Light" on 1 while a light is on,
// the uniforms "u_model" (mat4) and "u_color" (vec4), the drawn texture on
// unit 0 and a binding's own textures on units 1, 2 ...; vertex attributes
// 0 position, 1 texture coordinates, 2 normal, 3 tangent from 64-byte
// vertices (engine/render/vertex.h).
//
// Made on first use by getInstance and never deleted. Needs SDL2 (video
// started), GLEW and GLU; everything runs on the main thread, with the
// context current from init on.
#pragma once

#include "engine/graphics/bitmap.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/math/vec4.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderstate.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace Engine::Render {

class Render {
public:
    enum WindowMode { WINDOWED = 0, FULLSCREEN_DESKTOP = 1, FULLSCREEN = 2 };
    enum Layer { LAYER_WORLD = 0, LAYER_INTERFACE = 1 };

    // Where present() puts the picture in the window: window pixels, origin
    // at the lower left.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    static Render* getInstance();

    // Opens the window and everything else; true on success and when it has
    // already run. A failure leaves what was made so far.
    bool init(int width, int height, const std::string& title, const std::string& iconPath, int mode);
    // Releases the GL objects, the context, the icon and the window; init may
    // run again afterwards.
    void free();

    // The window's current size in pixels.
    int getWidth() const;
    int getHeight() const;
    // The camera applied last in this frame; null until one is applied.
    Camera* getCamera() const;

    void setLayer(int layer);
    void applyCamera(Camera& camera);
    // The tint of the textured draws that follow.
    void setColor(const Vec4& colour);
    Vec4 getColor() const;
    void setTarget(FrameBuffer* target, bool clear);
    void setShader(Shader* shader);
    // Makes the binding's program current and uploads its values.
    void useShader(ShaderBinding& binding);
    // Saves and restores the top state (matrices, target, program, tint,
    // light, layer).
    void pushState();
    void popState();

    // Binds a texture on a unit through the per-unit cache: GL is called only
    // when the unit or the texture differs from what the cache believes.
    void bindTexture(int unit, GLuint id);
    void bindTexture(int unit, const TexturePtr& texture);
    // Drops a texture that is about to be deleted from every unit of the
    // cache, so that a reused GL name is bound again.
    void forgetTexture(GLuint id);
    void forgetTexture(const TexturePtr& texture);

    // A rectangle (x, y, w, h) of a texture, in pixels from its top left
    // corner, as a quad hanging from the orientation's position along its
    // direction and against its up; with the top state's program and tint.
    void drawTextureRegion(
        const Engine::Math::Orientation& at, Texture* texture, float x, float y, float w, float h);
    void drawTextureRegion(
        const Engine::Math::Orientation& at, const TexturePtr& texture, float x, float y, float w, float h);
    // The whole texture at its pixel size.
    void drawTexture(const Engine::Math::Orientation& at, Texture* texture);
    void drawTexture(const Engine::Math::Orientation& at, const TexturePtr& texture);

    // Ends the frame: world picture, then the interface when it was used,
    // into the window; swap; fresh state and cleared buffers.
    void present();

    // The placement of a buffer of c x d pixels in a window of w x h: unscaled
    // at the lower left corner in the windowed mode, else the largest centred
    // rectangle of the buffer's aspect ratio.
    static Placement placePicture(
        int mode, int bufferWidth, int bufferHeight, int windowWidth, int windowHeight);

    // For tests and tools: the two layers' buffers and the top render state.
    const FrameBuffer& getScreenBuffer() const { return screenBuffer; }
    const FrameBuffer& getInterfaceBuffer() const { return interfaceBuffer; }
    const RenderState& getState() const { return states.back(); }
    SDL_Window* getWindow() const { return window; }

private:
    Render();
    ~Render();
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    RenderState& top() { return states.back(); }
    void uploadMatrices(const RenderState& state);
    void setModelAndColor(const Mat4& model, const Vec4& colour);
    // Binds scratchBuffer and gives it the vertices, unless it holds them
    // already. Everything that writes scratchBuffer goes through here.
    void streamScratch(const Vertex* vertices, size_t count);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int windowMode = WINDOWED;
    Engine::Graphics::BitmapPtr icon;
    GLuint scratchBuffer = 0;
    std::vector<Vertex> scratchContents; // what scratchBuffer holds
    GLuint matricesBuffer = 0;
    GLuint lightBuffer = 0;
    FrameBuffer screenBuffer;
    FrameBuffer interfaceBuffer;
    ShaderBinding defaultImageShader;
    ShaderBinding defaultPrimitiveShader;
    Camera interfaceCamera;
    bool interfaceUsed = false;
    ShaderBinding screenShader;
    int activeUnit = 0;
    std::vector<GLuint> boundTextures;
    std::vector<RenderState> states;
};

} // namespace Engine::Render
