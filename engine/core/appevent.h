// AppEvent: one input or window event as the application hands it to its
// listeners.
//
// A plain record of four signed 32-bit integers {type, a, b, c}. The meaning
// of a, b and c depends on the type (see the enum). Built by Application::run
// from the windowing library's events; pointer positions and motions are in
// the pixels of the picture the states draw (Application::setPointerMap).
// Needs nothing else.
#pragma once

#include <cstdint>

namespace Engine::Core {

struct AppEvent {
    enum Type : int32_t {
        KEY_DOWN = 1, // a: key symbol, b: modifier mask (16 bits, zero-extended)
        KEY_UP = 2, // a: key symbol, b: modifier mask
        MOUSE_MOTION = 3, // a, b: relative motion in picture pixels, c: button state mask
        MOUSE_DOWN = 4, // a, b: position in picture pixels, c: button (1 left, 2 middle, 3 right)
        MOUSE_UP = 5, // a, b: position, c: button
        MOUSE_WHEEL = 6, // b: vertical wheel amount
        WINDOW_MINIMIZED = 7, // no data
        WINDOW_RESTORED = 8, // no data
    };

    // The position (both a and b) of a pointer that lies off the picture, in
    // the bars round it: left of and above every widget.
    static constexpr int32_t OFF_PICTURE = -1;

    int32_t type;
    int32_t a;
    int32_t b;
    int32_t c;
};

inline bool operator==(const AppEvent& l, const AppEvent& r)
{
    return l.type == r.type && l.a == r.a && l.b == r.b && l.c == r.c;
}
inline bool operator!=(const AppEvent& l, const AppEvent& r) { return !(l == r); }

} // namespace Engine::Core
