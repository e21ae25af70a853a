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
// The sprite, image, line and polygon draws with the default programs are
// batched (engine/render/batch.h): they wait in one vertex stream that
// carries each draw's placement and tint and reach GL together, in their
// order, through "shader/batch.glsl", which draws what the default programs
// draw. The renderer issues them before anything that would see them
// missing (a change of target or camera, one of its other draws, a texture
// deleted, present); code that reads pixels or changes GL state itself
// calls flush() first. A batched draw that lies wholly outside the view is
// left out (it would not reach a pixel). Without the batch program every
// draw goes to GL on its own, as the batched ones would.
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
#include "engine/graphics/image.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/math/vec4.h"
#include "engine/render/batch.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderstate.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"
#include "engine/render/vertexbuffer.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace Engine::Graphics {
class SpriteInstance;
}

namespace Engine::Render {

class Model;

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
    // Makes the binding's program current and uploads its values, also when
    // the program was current already.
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
    // Drops a shader whose program is about to be deleted from every render
    // state, so that the next setShader makes a program current again even
    // when a new one comes in the same object or at the same address.
    void forgetShader(const Shader* shader);

    // The draws (engine/render/render_draw.cpp). Each binds what it needs
    // and leaves GL_ARRAY_BUFFER bound to the buffer it used. The draws of
    // the renderer's own vertices (quads, lines, polygons) leave the vertex
    // array of those bound for the next one; the others, and present, leave
    // vertex array 0 bound with its attributes disabled. Quads hang from the
    // orientation's position along its direction and against its up, in
    // pixels. Batched draws (see above) touch GL only when they are issued.
    //
    // The instance's current frame, the quad the sprite made for it when it
    // was finalised, with the instance's binding, or the default image
    // program when it has no shader; that program stays the top state's
    // afterwards. With the default program (and no values of its own) it is
    // batched; with another its quad is drawn from the sprite's own vertex
    // buffer.
    void drawSprite(const Engine::Math::Orientation& at, Engine::Graphics::SpriteInstance& sprite);
    // The image's rectangle of its texture, with the top state's program
    // and tint.
    void drawImage(const Engine::Math::Orientation& at, const Engine::Graphics::ImagePtr& image);
    // A frame buffer's colour picture at its pixel size, texture coordinates
    // (0, 0) to (1, 1), with the top state's program and tint.
    void drawFrameBuffer(const Engine::Math::Orientation& at, const FrameBuffer& buffer);
    // A line 4 pixels wide in the applied camera's coordinates, in its own
    // colour; the line width is 1 again afterwards. Like a polygon it leaves
    // the depth test on and the top state as it was.
    void drawLine(const Vec4& from, const Vec4& to, const Vec4& colour);
    // A polygon in the applied camera's coordinates: its closed outline, then
    // a fan from the points' centre over it, each in its own colour. Fills
    // convex polygons and those star-shaped about their centre; nothing for
    // no points.
    void drawPolygon(const std::vector<Vec4>& points, const Vec4& outline, const Vec4& fill);
    // The quads of a finalised vertex buffer (all of them, or vertices first
    // to end - 1) with the caller's program and textures and the top state's
    // tint. A buffer with vertices still pending draws nothing: its GL
    // buffer does not hold them.
    void drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer);
    void drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer, int first, int end);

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
    // A model's triangles placed by the orientation, with the model's own
    // binding (the top state's program when it has none), its material and
    // the top state's light and tint (engine/render/render_model.cpp).
    void drawModel(const Engine::Math::Orientation& at, Model& model);

    // Ends the frame: world picture, then the interface when it was used,
    // into the window; swap; fresh state and cleared buffers. The window is
    // cleared only where the picture leaves bars (or for a screen shader,
    // which blends): at the buffers' size the picture covers all of it.
    void present();

    // Issues the batched draws still waiting and makes the top state's
    // program current in GL again, so that GL holds what the draws so far
    // have drawn and what the renderer's state says.
    void flush();
    // For tests: with false, every draw goes to GL on its own, as without
    // the batch program (what waits is issued first). On by default.
    void setBatching(bool on);

    // The placement of a buffer of c x d pixels in a window of w x h: unscaled
    // at the lower left corner in the windowed mode, else the largest centred
    // rectangle of the buffer's aspect ratio.
    static Placement placePicture(
        int mode, int bufferWidth, int bufferHeight, int windowWidth, int windowHeight);
    // Where a pointer at (x, y) in window pixels lies in the buffers' pixels,
    // both counted from the top left corner, when present() places the
    // buffers by placePicture (whose rectangle counts from the lower left):
    // the picture's pixel shown under it. The position is given for points
    // off the picture as well, outside 0..c-1 x 0..d-1, so that the
    // difference of two positions measures a motion across the bars; the
    // result says whether the point lies on the picture. The identity (and
    // true) while a size is not known (0 or less).
    static bool pictureFromWindow(int mode, int bufferWidth, int bufferHeight, int windowWidth,
        int windowHeight, int x, int y, int* pictureX, int* pictureY);
    // The same for the window and the buffers as they are now
    // (engine/render/render_window.cpp).
    bool toPicture(int x, int y, int* pictureX, int* pictureY) const;

    // The largest side of a window icon. The X server refuses an icon of
    // 2048 x 2048 pixels or more, and the windowing library then ends the
    // program, so init gives a larger icon scaled down.
    static constexpr int MAX_ICON_SIDE = 256;
    // The size an icon of width x height pixels is shown at: its own when no
    // side is above MAX_ICON_SIDE, else scaled down to fit that square with
    // its proportions kept (at least 1 pixel a side).
    static void fitIcon(int width, int height, int* fitWidth, int* fitHeight);

    // Window mode and size after start-up (engine/render/render_window.cpp).
    // Switches to WINDOWED, FULLSCREEN_DESKTOP or FULLSCREEN; false, with the
    // mode unchanged, when the windowing library refuses. The buffers keep
    // their size: present() fits the picture into the window.
    bool setFullscreen(int mode);
    // Resizes the window and both buffers (and the interface camera) to the
    // size, then switches the mode; the picture is drawn at that resolution
    // from then on. False with everything as it was when the buffers cannot
    // be made at that size; false when the mode switch fails.
    bool setResolution(int width, int height, int mode);
    // Between WINDOWED and FULLSCREEN_DESKTOP.
    bool toggleFullscreen();

    // The directional light of the top state: the "Light" block gets the
    // direction towards the light (the argument negated) and the colour, and
    // programs made current while it is on are bound to it. The light of the
    // frame's bottom state outlives present().
    void setLight(const Vec4& direction, const Vec4& colour);
    void setLightOff();
    // Moves the top state's view by the offset (view x translation(-offset))
    // and uploads it; the applied camera is left alone.
    void translateView(const Vec4& offset);
    // A post-process program through which present() draws the world
    // picture, fed "time" (ms since start), "u_model" and "u_color"; a
    // binding without a shader changes nothing.
    void setScreenShader(const ShaderBinding& binding);
    void clearScreenShader();
    // Shortcuts: draw into the screen buffer; the default image program;
    // depth testing on or off.
    void useScreenTarget();
    void useDefaultShader();
    void setDepthTest(bool on);
    // The window's size, both at once.
    void getWindowSize(int* width, int* height) const;
    // The size of the screen buffer.
    void getScreenSize(int* width, int* height) const;
    int getScreenWidth() const;
    int getScreenHeight() const;
    int getMaxTextureSize() const;

    // For tests and tools: the two layers' buffers and the top render state.
    const FrameBuffer& getScreenBuffer() const { return screenBuffer; }
    const FrameBuffer& getInterfaceBuffer() const { return interfaceBuffer; }
    const RenderState& getState() const { return states.back(); }
    SDL_Window* getWindow() const { return window; }
    int getWindowMode() const { return windowMode; }

private:
    // Attributes 0 (position) and 1 (texture coordinates) of the 64-byte
    // vertices in the buffer bound to GL_ARRAY_BUFFER: all a quad needs.
    static void enableQuadAttributes();
    static void disableQuadAttributes();
    // Draws vertices of scratchBuffer through scratchArray.
    void drawScratch(GLenum mode, GLint first, GLsizei count);
    // Binds a vertex array unless it is the one bound last.
    void useVertexArray(GLuint array);
    Render();
    ~Render();
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    // The log word of a window mode.
    static const char* modeWord(int mode);
    // The steps of init, in order; the failing ones write their lines and
    // return false, leaving what was made so far.
    void logVideoDevices();
    // The window, and the size of its display mode: the buffers' size.
    bool openWindow(
        int width, int height, const std::string& title, int mode, int* bufferWidth, int* bufferHeight);
    // The icon bitmap, given to the window scaled down when it is too large
    // for the window system.
    void setIcon(const std::string& iconPath);
    bool makeContext();
    // What the context offers; sizes the texture-unit cache.
    void logContext();
    bool startGlew();
    // The scratch and uniform buffers and the two frame buffers.
    bool makeBuffers(int bufferWidth, int bufferHeight);
    bool makeBuffer(GLuint* name, const char* what);
    bool makeScratchArray();
    // The line of a GL error left pending, if any.
    static void logPendingError();
    bool loadDefaultShaders();
    // Keeps the heap that the GL driver frees at the end of each frame (up to
    // KEPT_FREE_BYTES) instead of handing it back to the system.
    static void keepFreedMemory();
    static constexpr int KEPT_FREE_BYTES = 64 * 1024 * 1024;
    // The interface camera, vsync, the GL state and the first render state.
    void startFirstFrame(int bufferWidth, int bufferHeight);
    // "image/loading.png" on the interface layer, presented once.
    void showLoadingPicture();
    // Remakes both buffers at the size (setResolution); false, with the old
    // ones kept, when they cannot be made.
    bool resizeBuffers(int width, int height);

    RenderState& top() { return states.back(); }
    // Fills the "Uniforms" block, after issuing the batched draws made under
    // the matrices it held.
    void uploadMatrices(const RenderState& state);
    // Whether the points, placed by the row-major model matrix, all lie
    // beyond one edge of the view of the matrices uploaded last by more than
    // that many pixels of the top state's target: a draw of them, as wide
    // as that on either side, could not reach a pixel, so the batch leaves
    // it out.
    bool beyondView(const Mat4& model, const Vertex* points, size_t count, float pixels) const;
    // Makes the shader's program current in GL (binding its blocks) unless
    // it is already; the top state is left alone.
    void makeProgramCurrent(Shader* shader);
    // The per-unit cache of bindTexture, without issuing the batch first.
    void bindUnit(int unit, GLuint id);
    // The depth test on or off in GL, and remembered for the batch.
    void applyDepthTest(bool on);
    // What a single line or polygon leaves behind that a batched one has to
    // leave too: the depth test on, GL_TEXTURE_2D enabled.
    void leaveAsAPrimitiveDoes();

    // The batch (engine/render/render_batch.cpp).
    // Loads "shader/batch.glsl" and makes the stream; without them every
    // draw goes to GL on its own (a warning says so).
    void startBatch();
    // Whether the draws with the default image program, and the lines and
    // polygons, go into the batch.
    bool batchesImages() const;
    bool batchesPrimitives() const;
    // Issues the waiting runs in order and empties the batch; the batch
    // program stays current in GL.
    void flushBatch();
    // "u_model" and "u_color" of the top state's program, uploaded at every
    // draw: the program may have been given other values since the last one
    // (another binding's apply, a caller's own glUniform).
    void setModelAndColor(const Mat4& model, const Vec4& colour);
    // Binds scratchBuffer and gives it the vertices, unless it holds them
    // already; returns the index of the first of them, for glDrawArrays.
    // Everything that writes scratchBuffer goes through here.
    [[nodiscard]] GLint streamScratch(const Vertex* vertices, size_t count);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int windowMode = WINDOWED;
    Engine::Graphics::BitmapPtr icon;
    GLuint scratchBuffer = 0;
    // The vertex state of scratchBuffer, set up once: attributes 0 and 1 of
    // its 64-byte vertices. It stays bound from one draw of scratchBuffer to
    // the next and gives way to vertex array 0 (its attributes disabled) for
    // the draws of other buffers and at the end of each frame.
    GLuint scratchArray = 0;
    GLuint boundArray = 0; // the vertex array last bound
    std::vector<Vertex> scratchContents; // the vertices written last
    static constexpr size_t SCRATCH_BYTES = 64 * 1024;
    size_t scratchCapacity = 0; // bytes of the buffer's storage
    size_t scratchUsed = 0; // bytes written since it was given storage
    GLint scratchFirst = 0; // where the last vertices start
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
    // The draws' own helpers (engine/render/render_draw.cpp).
    // A quad of the rectangle (x, y, w, h) of a texture of W x H pixels.
    void drawQuad(const Engine::Math::Orientation& at, GLuint texture, float x, float y, float w, float h,
        float textureWidth, float textureHeight);
    std::vector<Vertex> polygonVertices; // drawPolygon's list, kept to reuse its memory
    std::vector<RenderState> states;
    Batch batch;
    ShaderBinding batchShader;
    Mat4 viewProjection = Mat4::identity(); // of the matrices uploaded last, row-major
    // The program GL has current, which may be the batch's while the top
    // state's is a default one; NO_PROGRAM when it is not known.
    static constexpr GLuint NO_PROGRAM = ~0u;
    GLuint glProgram = NO_PROGRAM;
    bool depthTest = false; // what GL_DEPTH_TEST is, as the renderer set it
    bool textures2D = false; // GL_TEXTURE_2D enabled, as a line or polygon leaves it
    bool issuing = false; // flushBatch is running
    bool batching = true; // setBatching
};

} // namespace Engine::Render
