// Application: the engine object at the root of the running program.
//
// Starts the windowing library (SDL2), owns the stack of game states, turns
// SDL's input and window events into AppEvents queued for every listener
// registered for their type, and runs the fixed-step main loop: 16 ms update
// steps paid from a bank of real time (at most five per frame), then the
// states are drawn and the frame is ended by the present hook.
//
// Input queued before the loop starts (clicks and keys given while the
// loading picture showed) is dropped: it was aimed at nothing on the screen.
// Window and quit events are kept.
//
// So are the later presses of a double-click that would land on another
// screen than its first press: the buttons of successive windows stand at
// the same places, and the player aimed them all at the first. A press that
// SDL counts as the second (third, ...) of a multi-click and that lies
// within DOUBLE_CLICK_RADIUS window pixels of the series' first press, with
// the same button, is dropped (its release with it) when the screen has
// changed since that first press; SDL's own radius spans a whole menu row,
// hence the place of the first press. The screen changes with every push
// and pop, and whenever a state shows another window of its own and says
// so (screenChanged). Every other press is delivered, whatever its timing.
//
// Three small seams keep the loop free of the renderer and of real time:
//   setPresentHook  what ends each drawn frame; the program entry sets it to
//                   the renderer's present (default: nothing)
//   setClock        the millisecond clock the loop reads (default SDL_GetTicks)
//   setPointerMap   where a window pixel lies in the picture the states draw;
//                   the program entry sets it to the renderer's placement
//                   (default: the same pixel). Every pointer position the
//                   states read goes through it: the positions and motions
//                   of the mouse events, getPointer and toPicture.
//
// Needs SDL2 (video, audio and events) and the log. Everything runs on the
// main thread. States may push, ask for pops and (un)register listeners from
// any of their operations: the stack is walked by position and the registry
// is never walked while state code runs.
#pragma once

#include "engine/core/appevent.h"
#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class Application {
public:
    Application();
    // Frees the stack's storage and the registry; deletes no state (see clear).
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Logs the platform and starts SDL's video and audio parts.
    bool init();
    // The main loop: returns when the running flag is found cleared at the
    // start of a frame, or when the stack is empty after a frame's update steps.
    void run();

    // Takes ownership of `state`; pauses the top state and initialises the new
    // one. On failure the new state is cleared and deleted and the previous top
    // resumed (or, with an empty stack, the running flag cleared).
    bool pushState(Engine::Base::ApplicationState* state);
    // Clears and deletes the top state; false (and nothing done) on an empty stack.
    bool popState();
    // One more pop, carried out at the end of the current update step.
    bool requestPop();
    // Clears the running flag; the frame in progress is still finished.
    void quit();
    // Another window or state now takes the player's clicks; push and pop
    // call it themselves.
    void screenChanged();

    // Registers `listener` for one event type (no check for duplicates).
    void addListener(int type, Engine::Core::AppEventListener* listener);
    // Removes every registration of `listener`.
    void removeListener(Engine::Core::AppEventListener* listener);
    // Appends a copy of `event` to the queue of every listener of its type.
    void sendEvent(const Engine::Core::AppEvent& event);

    void setRelativeMouseMode(bool on);

    // A window position turned into picture pixels in place; false, with
    // both set to AppEvent::OFF_PICTURE, when it lies off the picture.
    bool toPicture(int* x, int* y) const;
    // The pointer's position now (SDL_GetMouseState) in picture pixels, as
    // toPicture gives it; the result is SDL's button mask.
    uint32_t getPointer(int* x, int* y) const;

    // Drops every registration, then pops every state.
    void clear();
    // Shuts SDL down; call after everything that uses SDL has been released.
    void shutdown();

    // Seams. A null function restores the default.
    void setPresentHook(std::function<void()> hook);
    void setClock(std::function<uint32_t()> clock);
    // The picture position of a window position, whether on the picture or
    // off it (then outside the picture's pixels), and whether it is on it.
    using PointerMap = std::function<bool(int x, int y, int* pictureX, int* pictureY)>;
    void setPointerMap(PointerMap map);

    bool isRunning() const { return running; }
    size_t getStateCount() const { return states.size(); }
    int getPendingPops() const { return pendingPops; }
    // Statistics of the last measured second of the main loop.
    float getAverageUpdateTime() const { return averageUpdateTime; }
    float getAverageRenderTime() const { return averageRenderTime; }
    float getFramesPerSecond() const { return framesPerSecond; }

    // How far, in window pixels along x and along y, a later press of a
    // multi-click may lie from its first press to belong to it.
    static constexpr int DOUBLE_CLICK_RADIUS = 5;

private:
    static constexpr uint32_t STEP_MS = 16;
    static constexpr int MAX_STEPS_PER_FRAME = 5;

    // The first press of the last multi-click, where it was made in window
    // pixels and the screen it was made on.
    struct PressSeries {
        int x = 0;
        int y = 0;
        int button = 0; // none yet
        uint32_t screen = 0;
    };

    // Takes the key, mouse and wheel events queued so far off SDL's queue.
    static void dropQueuedInput();
    void pollEvents();
    // Whether a press at (x, y) in window pixels, SDL's `clicks`-th in a row,
    // reaches the listeners (see the top of this file); false marks its
    // button's next release to be dropped as well.
    bool takesPress(int x, int y, int button, int clicks);
    bool takesRelease(int button);
    // The delta (dx, dy) of a motion that ended at (x, y), window pixels, in
    // picture pixels: the difference of the picture positions of its ends.
    void motionInPicture(int x, int y, int dx, int dy, int* pictureDx, int* pictureDy) const;
    void updateStates();
    void renderStates(float alpha);
    void carryOutPops();

    std::vector<Engine::Base::ApplicationState*> states;
    std::map<int, std::vector<Engine::Core::AppEventListener*>> listeners;
    bool running = false;
    float averageUpdateTime = 0.0f; // ms per update step
    float averageRenderTime = 0.0f; // ms per drawn frame
    float framesPerSecond = 0.0f; // frames drawn in the last measured second
    int pendingPops = 0;
    uint32_t screen = 0; // raised by screenChanged
    PressSeries series;
    uint32_t droppedPresses = 0; // bit b: the last press of button b was dropped

    std::function<void()> presentHook;
    std::function<uint32_t()> clock;
    PointerMap pointerMap;
};
