// Headless: the one switch that lets the game world run without a window.
//
// While it is on, the managers make their objects without touching OpenGL:
// a texture is made from its picture's bitmap and keeps its width and height
// but gets no GL name; a shader is not read or compiled (a binding comes
// back without a shader, and a sprite file's shader attribute is ignored); a
// sprite keeps its animations, frames, image sizes, origins and named points
// but uploads no vertices (its vertex buffer stays empty, finalize succeeds).
// Deleting such objects makes no GL call. Nothing may be drawn while it is
// on.
//
// It exists for the simulation's unit tests and benchmarks: their fixtures
// turn it on once, before anything is loaded, and the game never does. Turn
// it on only while no texture, shader or sprite is loaded, since objects made
// in one mode are not fit for the other.
#pragma once

namespace Engine::Render {

class Headless {
public:
    static void set(bool on);
    static bool isOn();
};

} // namespace Engine::Render
