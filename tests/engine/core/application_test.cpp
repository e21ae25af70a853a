// The application's state stack, listener registry and main loop, driven with
// fake states that write what happens to them into a shared journal, a fake
// millisecond clock that the present hook moves on by a given time per frame,
// and SDL events pushed into SDL's queue before or during the loop.
#include "engine/core/application.h"
#include "support/logcapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using Engine::Core::AppEvent;
using Engine::Core::AppEventListener;

namespace {

using Lines = std::vector<std::string>;

// One recorder serves every state of a harness, so the journal interleaves all states' calls, and
// the harness's own "present" entries, in the order they happen; alphas and dts keep the raw
// floats for exact checks.
struct Recorder {
    Lines journal;
    std::vector<float> alphas;
    std::vector<float> dts;
};

// Formats an event as type,a,b,c in plain integers, the form every expected string here uses; a
// key down of 'q' with left Shift reads "1,113,1,0".
std::string eventText(const AppEvent& e)
{
    return std::to_string(e.type) + "," + std::to_string(e.a) + "," + std::to_string(e.b) + ","
        + std::to_string(e.c);
}

// A state that journals every call as "<name>.<operation>"; render adds the
// alpha in whole milliseconds. Behaviour is plugged in through the hooks.
class FakeState : public Engine::Base::ApplicationState, public AppEventListener {
public:
    FakeState(Recorder& recorder, std::string name)
        : rec(recorder)
        , name(std::move(name))
    {
    }
    // Journaling the destructor is how the tests see that a pop, a clear or a failed push deleted
    // the state.
    ~FakeState() override { note("delete"); }

    bool init(Application* application) override
    {
        app = application;
        note("init");
        // Registration happens before onInit, so a state whose init fails is already registered,
        // and its clear has to remove it.
        for (int type : listenTypes)
            app->addListener(type, this);
        // Without a hook, init succeeds.
        return onInit ? onInit() : true;
    }
    bool update(float dt) override
    {
        note("update");
        rec.dts.push_back(dt);
        // Events are taken off the queue before they are handled.
        AppEvent event;
        // The whole queue is drained inside the step; onEvent may push states or request pops
        // while the rest of the queue still waits.
        while (pollEvent(event)) {
            note("event " + eventText(event));
            if (onEvent)
                onEvent(event);
        }
        // No hook means false, which stops the update from passing to the state below (see
        // OverlaysAndTheUpdateChain).
        return onUpdate ? onUpdate() : false;
    }
    void render(float alpha) override
    {
        char ms[16];
        // Alpha in whole milliseconds: 0.008 becomes "8", so entries read "A.render 8".
        snprintf(ms, sizeof ms, "%.0f", alpha * 1000.0f);
        note(std::string("render ") + ms);
        rec.alphas.push_back(alpha);
        if (onRender)
            onRender();
    }
    bool isOverlay() override { return overlay; }
    void clear() override
    {
        note("clear");
        // A state cleared without init has no application to unregister from.
        if (app)
            app->removeListener(this);
    }
    void pause() override
    {
        note("pause");
        // Mimics a state that gives up its registrations while it is covered, so events after the
        // pause reach only the state on top.
        if (unregisterOnPause)
            app->removeListener(this);
    }
    void resume() override { note("resume"); }
    std::string getName() override { return name; }

    Application* application() { return app; }

    std::vector<int> listenTypes;
    bool overlay = false;
    bool unregisterOnPause = false;
    std::function<bool()> onInit;
    std::function<bool()> onUpdate;
    std::function<void()> onRender;
    std::function<void(const AppEvent&)> onEvent;

private:
    // Entries read "<name>.<what>", e.g. "A.update".
    void note(const std::string& what) { rec.journal.push_back(name + "." + what); }

    Recorder& rec;
    std::string name;
};

// One application on a fake clock. Each drawn frame ends in the present hook,
// which journals "present", runs `onPresent` with the frame's index, moves the
// clock on by that frame's duration and, after the last duration, quits. The
// events given to `arrive` reach SDL's queue when the first frame begins,
// once the loop runs.
struct Harness {
    Recorder rec;
    // The wrap-round case of StepBank overrides this start.
    uint32_t now = 5000;
    // How far the clock moves after each presented frame; the hook quits after the last one, so by
    // default one duration is one drawn frame.
    std::vector<uint32_t> frames;
    size_t frame = 0;
    std::function<void(size_t)> onPresent;
    std::vector<SDL_Event> arriving;
    Application app;

    explicit Harness(std::vector<uint32_t> durations = { 0 })
        : frames(std::move(durations))
    {
        // The clock doubles as the injection point: the first time the loop reads it, the arriving
        // events go into SDL's queue and the list is emptied.
        app.setClock([this] {
            for (SDL_Event& e : arriving)
                SDL_PushEvent(&e);
            arriving.clear();
            return now;
        });
        app.setPresentHook([this] {
            rec.journal.push_back("present");
            if (onPresent)
                onPresent(frame);
            // Frames past the list move the clock by nothing.
            now += frame < frames.size() ? frames[frame] : 0;
            // The quit comes after presenting, so the frame that quits is still counted and shown.
            if (++frame >= frames.size())
                app.quit();
        });
    }
    // Clears leftover states while rec is still alive, since clear and the destructors write to
    // the journal.
    ~Harness() { app.clear(); }

    FakeState* make(const std::string& name) { return new FakeState(rec, name); }
    FakeState* push(const std::string& name, std::function<void(FakeState&)> setup = {})
    {
        FakeState* state = make(name);
        // Hooks and listen types are set before pushState, because init reads listenTypes.
        if (setup)
            setup(*state);
        EXPECT_TRUE(app.pushState(state));
        return state;
    }
    Lines& journal() { return rec.journal; }
    void arrive(SDL_Event e) { arriving.push_back(e); }
};

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0)
{
    // Zero-initialised, so the fields the tests leave unset compare the same in every case.
    SDL_Event e {};
    e.type = type;
    // state matches the type, as SDL sets it for real key events.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 which)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event typed(Uint32 type)
{
    SDL_Event e {};
    e.type = type;
    return e;
}

// A press (SDL_MOUSEBUTTONDOWN) or release of a button at (x, y) in window
// pixels, the `clicks`-th in a row as SDL counts them.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 which, Uint8 clicks = 1)
{
    SDL_Event e = typed(type);
    e.button.x = x;
    e.button.y = y;
    e.button.button = which;
    e.button.clicks = clicks;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// An ASSERT in a void helper returns only from the helper; the test goes on, marked as failed.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the events subsystem: the queue works without a display.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Each test starts with an empty queue, whatever an earlier one left behind.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }
};

// The lines run logs at its start and at its end, in LogCapture's level-prefixed form.
const std::string RUN_START = "INFO: Application.run: Uruchamianie petli glownej";
const std::string RUN_END = "WARN: Application.run: Opuszczono petle glowna";

// "<steps>@<alpha ms>" for every drawn frame of the journal.
Lines framesOf(const Lines& journal)
{
    Lines out;
    // A's updates since the last drawing; reset at each render.
    int steps = 0;
    for (const std::string& entry : journal) {
        if (entry == "A.update")
            ++steps;
        else if (entry.rfind("A.render ", 0) == 0) {
            // 9 is the length of "A.render ", which leaves the alpha in milliseconds; two updates
            // and then "A.render 8" give "2@8".
            out.push_back(std::to_string(steps) + "@" + entry.substr(9));
            steps = 0;
        }
    }
    return out;
}

TEST_F(ApplicationTest, StepBank)
{
    // Steps are 16 ms, and frame 0 draws before any time has passed. The stall case traced: 200 ms
    // banked, five steps take 80, 120 remain, and whole steps beyond the fifth are dropped,
    // leaving 120 - 7 * 16 = 8, drawn as 8 ms. With 96: 80 taken, 16 left, dropped to 0.
    struct Case {
        const char* what;
        uint32_t start;
        std::vector<uint32_t> frames;
        Lines expected;
    } cases[] = {
        { "the first frame draws without a step", 5000, { 0, 0 }, { "0@0", "0@0" } },
        { "15 ms run no step", 5000, { 15, 0 }, { "0@0", "0@15" } },
        { "16 ms run one step and leave 0", 5000, { 16, 0 }, { "0@0", "1@0" } },
        { "40 ms run two steps", 5000, { 40, 0 }, { "0@0", "2@8" } },
        { "a 200 ms stall runs 5 steps and leaves 8", 5000, { 200, 0 }, { "0@0", "5@8" } },
        { "a whole step left after the fifth is dropped", 5000, { 96, 0 }, { "0@0", "5@0" } },
        { "the cut remainder carries over", 5000, { 200, 10, 0 }, { "0@0", "5@8", "1@2" } },
        { "short frames add up", 5000, { 15, 1, 0 }, { "0@0", "0@15", "1@0" } },
        { "the clock wrapping round", 0xfffffff0u, { 200, 0 }, { "0@0", "5@8" } },
    };
    for (const Case& c : cases) {
        // One frame per duration, each drawn after the clock has moved by the duration before it.
        Harness h(c.frames);
        // The wrap-round case starts 16 ms before the 32-bit clock passes zero and expects the
        // same 5@8 as a start at 5000.
        h.now = c.start;
        h.push("A");
        h.app.run();
        EXPECT_EQ(framesOf(h.journal()), c.expected) << c.what;
        // Every step gets the fixed 16 ms, whatever the frame took; the bank absorbs the rest.
        for (float dt : h.rec.dts)
            EXPECT_EQ(dt, 0.016f) << c.what;
    }
}

TEST_F(ApplicationTest, AlphaIsTheBankInSeconds)
{
    // The stall of StepBank again: the 8 ms left after five steps is handed to render as 0.008 s
    // and compared exactly as a float.
    Harness h({ 200, 0 });
    h.push("A");
    h.app.run();
    ASSERT_EQ(h.rec.alphas.size(), 2u);
    EXPECT_EQ(h.rec.alphas[0], 0.0f);
    EXPECT_EQ(h.rec.alphas[1], 0.008f);
}

TEST_F(ApplicationTest, RunLogsStartAndEnd)
{
    LogCapture cap(31);
    Harness h({ 0 });
    h.push("A");
    // Drops the push's lines, so only what run logs is compared.
    cap.clear();
    h.app.run();
    EXPECT_EQ(cap.messages(), (Lines { RUN_START, RUN_END }));
    // The one duration gives one frame: drawn at alpha 0, presented, then quit; no step runs,
    // since no time was banked.
    EXPECT_EQ(h.journal(), (Lines { "A.init", "A.render 0", "present" }));
}

TEST_F(ApplicationTest, WindowCloseFinishesTheFrame)
{
    LogCapture cap(31);
    // The 32 ms after frame 0 bank two steps for frame 1.
    Harness h({ 32, 0, 0 });
    h.push("A");
    h.push("B", [](FakeState& s) {
        s.onUpdate = [&s] {
            // The pop is only requested; the journal shows it carried out between the two steps of
            // the frame.
            s.application()->requestPop();
            return false;
        };
    });
    // The quit is queued after frame 0 is shown and read in frame 1, which still steps, pops and
    // draws before the loop ends.
    h.onPresent = [](size_t frame) {
        if (frame == 0)
            push(typed(SDL_QUIT));
    };
    h.journal().clear();
    cap.clear();
    h.app.run();
    // The quitting frame still runs both steps, the pop and the drawing; the
    // pop resumes nothing because the program is on its way out.
    EXPECT_EQ(h.journal(),
        (Lines { "B.render 0", "present", "B.update", "B.clear", "B.delete", "A.update", "A.render 0",
            "present" }));
    // The loop stopped after frame 1, although the durations allowed a third frame.
    EXPECT_FALSE(h.app.isRunning());
    // No resume line for A, matching the missing A.resume in the journal.
    EXPECT_EQ(cap.messages(),
        (Lines { RUN_START,
            "INFO: Application.popState: Zdejmowanie stanu \"B\" ze stosu (aktualnie "
            "2 stanow)",
            "INFO: Application.popState: Czyszczenie...", "INFO: Application.popState: Kasowanie...",
            "OK: Application.popState: Stan zdjety ze stosu", RUN_END }));
}

TEST_F(ApplicationTest, LeftAltF4)
{
    // Only a key down of F4 with left Alt and no other modifier bit quits; lock keys, the right
    // Alt, Ctrl and a release do not.
    struct Case {
        const char* what;
        Uint32 type;
        SDL_Keycode sym;
        Uint16 mod;
        bool quits;
    } cases[] = {
        { "left Alt", SDL_KEYDOWN, SDLK_F4, KMOD_LALT, true },
        { "with Num Lock on", SDL_KEYDOWN, SDLK_F4, KMOD_LALT | KMOD_NUM, false },
        { "with Caps Lock on", SDL_KEYDOWN, SDLK_F4, KMOD_LALT | KMOD_CAPS, false },
        { "right Alt", SDL_KEYDOWN, SDLK_F4, KMOD_RALT, false },
        { "both Alts", SDL_KEYDOWN, SDLK_F4, KMOD_LALT | KMOD_RALT, false },
        { "with Ctrl held", SDL_KEYDOWN, SDLK_F4, KMOD_LALT | KMOD_LCTRL, false },
        { "F4 alone", SDL_KEYDOWN, SDLK_F4, KMOD_NONE, false },
        { "another key", SDL_KEYDOWN, SDLK_F5, KMOD_LALT, false },
        { "released", SDL_KEYUP, SDLK_F4, KMOD_LALT, false },
    };
    for (const Case& c : cases) {
        // Flushed per case, so a key from one case cannot reach the next harness.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Harness h({ 0, 0 });
        h.push("A");
        // A bare listener outside any state: the application fills its queue, and the test reads
        // events directly.
        AppEventListener probe;
        h.app.addListener(c.type == SDL_KEYDOWN ? AppEvent::KEY_DOWN : AppEvent::KEY_UP, &probe);
        h.arrive(keyEvent(c.type, c.sym, c.mod));
        h.app.run();
        // A quit ends the loop after the first frame; otherwise it runs both.
        EXPECT_EQ(h.frame, c.quits ? 1u : 2u) << c.what;
        // Quitting or not, the key reaches the listener once and unchanged.
        ASSERT_EQ(probe.events.size(), 1u) << c.what;
        EXPECT_EQ(eventText(probe.events.front()),
            eventText({ c.type == SDL_KEYDOWN ? AppEvent::KEY_DOWN : AppEvent::KEY_UP, c.sym, c.mod, 0 }))
            << c.what;
        h.app.removeListener(&probe);
    }
}

TEST_F(ApplicationTest, EventTranslation)
{
    // Motion carries xrel, yrel and the button mask (LMASK | RMASK = 5) as a, b and c; the
    // absolute x is not passed on.
    SDL_Event motion = typed(SDL_MOUSEMOTION);
    motion.motion.xrel = -3;
    motion.motion.yrel = 7;
    motion.motion.x = 50;
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    const SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT);
    const SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, 640, 480, SDL_BUTTON_MIDDLE);
    SDL_Event wheel = typed(SDL_MOUSEWHEEL);
    // The horizontal wheel amount is not passed on: the case expects "6,0,-2,0".
    wheel.wheel.x = 4;
    wheel.wheel.y = -2;
    SDL_Event user = typed(SDL_USEREVENT);
    user.user.code = 1;

    // Expected: keys as sym, modifier mask, 0; buttons as x, y, button; the two window events with
    // zeros; the other window events and types listed deliver nothing. Num Lock with Scroll Lock
    // reads 36864, the Uint16 mask widened without sign.
    struct Case {
        const char* what;
        SDL_Event event;
        Lines expected;
    } cases[] = {
        { "key down", keyEvent(SDL_KEYDOWN, 'q', KMOD_LSHIFT), { "1,113,1,0" } },
        { "key auto-repeat", keyEvent(SDL_KEYDOWN, 'q', KMOD_NONE, 1), { "1,113,0,0" } },
        { "key up", keyEvent(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE), { "2,27,0,0" } },
        { "modifier mask zero-extended", keyEvent(SDL_KEYDOWN, 'a', KMOD_SCROLL | KMOD_NUM),
            { "1,97,36864,0" } },
        { "mouse motion", motion, { "3,-3,7,5" } },
        { "button down", down, { "4,100,200,1" } },
        { "button up", up, { "5,640,480,2" } },
        { "wheel", wheel, { "6,0,-2,0" } },
        { "minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), { "7,0,0,0" } },
        { "restored", windowEvent(SDL_WINDOWEVENT_RESTORED), { "8,0,0,0" } },
        { "resized", windowEvent(SDL_WINDOWEVENT_RESIZED), {} },
        { "moved", windowEvent(SDL_WINDOWEVENT_MOVED), {} },
        { "focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {} },
        { "maximised", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), {} },
        { "window close", windowEvent(SDL_WINDOWEVENT_CLOSE), {} },
        { "user event", user, {} },
        { "joystick axis", typed(SDL_JOYAXISMOTION), {} },
        { "finger down", typed(SDL_FINGERDOWN), {} },
        { "keymap changed", typed(SDL_KEYMAPCHANGED), {} },
    };
    for (const Case& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Harness h({ 0, 0 });
        h.push("A");
        AppEventListener probe;
        // Registered for types 0 to 9, so an event missing from got was not translated rather than
        // merely not listened to.
        for (int type = 0; type <= 9; ++type)
            h.app.addListener(type, &probe);
        h.arrive(c.event);
        h.app.run();
        Lines got;
        for (const AppEvent& e : probe.events)
            got.push_back(eventText(e));
        EXPECT_EQ(got, c.expected) << c.what;
        // No case ends the loop early: both frames run.
        EXPECT_EQ(h.frame, 2u) << c.what << ": only a quit ends the loop early";
        h.app.removeListener(&probe);
    }
}

// A picture of half the window's size that starts at window pixel 100: the
// pointer map of a window letterboxed with a bar of 100 pixels at the left.
bool halfFromX100(int x, int y, int* pictureX, int* pictureY)
{
    *pictureX = (x - 100) / 2;
    *pictureY = y / 2;
    // Left of x 100 is off the picture; the coordinates are written anyway, and toPicture then
    // reports OFF_PICTURE for both, as checked at the end of this test.
    return x >= 100;
}

TEST_F(ApplicationTest, PointerPositionsAndMotionsGoThroughThePointerMap)
{
    // 300, 40 maps to (300 - 100) / 2 = 100 and 40 / 2 = 20.
    const SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 300, 40, SDL_BUTTON_LEFT);
    // At x 99 it is in the bar: the event carries -1, -1 and the right button's 3.
    const SDL_Event inBar = mouseButton(SDL_MOUSEBUTTONUP, 99, 40, SDL_BUTTON_RIGHT);
    SDL_Event motion = typed(SDL_MOUSEMOTION);
    motion.motion.x = 300;
    motion.motion.y = 40;
    // Relative motion is halved too: 8 and -6 give 4 and -3; c is RMASK, 4.
    motion.motion.xrel = 8;
    motion.motion.yrel = -6;
    motion.motion.state = SDL_BUTTON_RMASK;
    // A drag that began in the bar: measured from where it began.
    SDL_Event fromBar = motion;
    // From x 96, in the bar, to 104: still delivered, with xrel 8 halved to 4 and yrel 0.
    fromBar.motion.x = 104;
    fromBar.motion.y = 0;
    fromBar.motion.xrel = 8;
    fromBar.motion.yrel = 0;

    struct Case {
        const char* what;
        SDL_Event event;
        std::string expected;
    } cases[] = {
        { "a button on the picture", down, "4,100,20,1" },
        { "a button in the bar", inBar, "5,-1,-1,3" },
        { "a motion", motion, "3,4,-3,4" },
        { "a motion out of the bar", fromBar, "3,4,0,4" },
    };
    for (const Case& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Harness h({ 0, 0 });
        h.app.setPointerMap(halfFromX100);
        h.push("A");
        AppEventListener probe;
        for (int type : { AppEvent::MOUSE_MOTION, AppEvent::MOUSE_DOWN, AppEvent::MOUSE_UP })
            h.app.addListener(type, &probe);
        h.arrive(c.event);
        h.app.run();
        ASSERT_EQ(probe.events.size(), 1u) << c.what;
        EXPECT_EQ(eventText(probe.events.front()), c.expected) << c.what;
        h.app.removeListener(&probe);
    }

    // toPicture on its own, outside any loop: (140 - 100) / 2 = 20 and 60 / 2 = 30.
    Application app;
    app.setPointerMap(halfFromX100);
    int x = 140;
    int y = 60;
    EXPECT_TRUE(app.toPicture(&x, &y));
    EXPECT_EQ(20, x);
    EXPECT_EQ(30, y);
    x = 20;
    // x 20 falls in the bar: false, and both coordinates become OFF_PICTURE.
    EXPECT_FALSE(app.toPicture(&x, &y));
    EXPECT_EQ(AppEvent::OFF_PICTURE, x);
    EXPECT_EQ(AppEvent::OFF_PICTURE, y);
    // An empty map is the default: the same pixel.
    app.setPointerMap(nullptr);
    x = 20;
    y = 60;
    EXPECT_TRUE(app.toPicture(&x, &y));
    EXPECT_EQ(20, x);
    EXPECT_EQ(60, y);
}

TEST_F(ApplicationTest, InputQueuedBeforeTheLoopIsDroppedWindowAndQuitEventsAreKept)
{
    const SDL_Event click = mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200, SDL_BUTTON_LEFT);
    SDL_Event motion = typed(SDL_MOUSEMOTION);
    motion.motion.xrel = 5;
    SDL_Event wheel = typed(SDL_MOUSEWHEEL);
    wheel.wheel.y = 1;

    // A menu that quits on Esc and journals its clicks.
    Harness h({ 16, 16, 0 });
    // Durations 16, 16, 0: frame 0 only draws, and frames 1 and 2 run one step each.
    h.push("menu", [](FakeState& s) {
        s.listenTypes = { AppEvent::KEY_DOWN, AppEvent::KEY_UP, AppEvent::MOUSE_MOTION, AppEvent::MOUSE_DOWN,
            AppEvent::MOUSE_UP, AppEvent::MOUSE_WHEEL, AppEvent::WINDOW_MINIMIZED,
            AppEvent::WINDOW_RESTORED };
        s.onEvent = [&s](const AppEvent& e) {
            if (e.type == AppEvent::KEY_DOWN && e.a == SDLK_ESCAPE)
                s.application()->quit();
        };
    });
    // Given while the loading picture showed.
    push(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE));
    // These go straight into SDL's queue before run; the journal shows the Esc, the click and its
    // release, the motion and the wheel dropped and only the two window events kept, which is why
    // the Esc does not quit.
    push(keyEvent(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE));
    push(click);
    push(mouseButton(SDL_MOUSEBUTTONUP, 300, 200, SDL_BUTTON_LEFT));
    push(motion);
    push(wheel);
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    // Given once the menu shows.
    h.onPresent = [&click](size_t frame) {
        // Pushed after frame 0 is shown: the one click the menu receives, after the window events
        // in the same step.
        if (frame == 0)
            push(click);
    };
    h.journal().clear();
    h.app.run();
    EXPECT_EQ(h.journal(),
        (Lines { "menu.render 0", "present", "menu.update", "menu.event 7,0,0,0", "menu.event 8,0,0,0",
            "menu.event 4,300,200,1", "menu.render 0", "present", "menu.update", "menu.render 0",
            "present" }));
    EXPECT_EQ(h.frame, 3u) << "no Esc ended the loop";

    // A window closed during the loading picture still ends the program.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Harness closed({ 16, 16, 0 });
    closed.push("menu");
    // Queued before run like the dropped input, yet the quit ends the loop after frame 0.
    push(typed(SDL_QUIT));
    closed.app.run();
    EXPECT_EQ(closed.frame, 1u);
}

TEST_F(ApplicationTest, StatesDrainTheirOwnQueueInUpdate)
{
    Harness h({ 16, 0 });
    h.push("A", [](FakeState& s) { s.listenTypes = { AppEvent::KEY_DOWN, AppEvent::MOUSE_DOWN }; });
    // arrive holds the events until the loop first reads the clock.
    h.arrive(keyEvent(SDL_KEYDOWN, 'w', KMOD_NONE));
    h.arrive(keyEvent(SDL_KEYUP, 'w', KMOD_NONE)); // not registered: dropped
    // The right button is 3, the c of "A.event 4,3,4,3".
    h.arrive(mouseButton(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_BUTTON_RIGHT));
    h.journal().clear();
    h.app.run();
    // Frame one polls the events; they wait in the queue for the first step.
    EXPECT_EQ(h.journal(),
        (Lines { "A.render 0", "present", "A.update", "A.event 1,119,0,0", "A.event 4,3,4,3", "A.render 0",
            "present" }));
}

TEST_F(ApplicationTest, UnregisteringWhileDrainingIsSafe)
{
    // Esc pushes B, whose push pauses A, which unregisters A while A is still
    // draining its queue: the rest of the queue is handled all the same.
    Harness h({ 16, 0, 0 });
    // A's queue is drained in the one step of frame 1: 'a', then Esc, which pushes B mid-drain;
    // 'b' was already in A's queue and is still handled.
    FakeState* a = h.push("A", [&h](FakeState& s) {
        s.listenTypes = { AppEvent::KEY_DOWN };
        s.unregisterOnPause = true;
        s.onEvent = [&h, &s](const AppEvent& e) {
            if (e.a == SDLK_ESCAPE) {
                FakeState* b = h.make("B");
                b->listenTypes = { AppEvent::KEY_DOWN };
                s.application()->pushState(b);
            }
        };
    });
    h.arrive(keyEvent(SDL_KEYDOWN, 'a', KMOD_NONE));
    h.arrive(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE));
    h.arrive(keyEvent(SDL_KEYDOWN, 'b', KMOD_NONE));
    // 'c' is pushed after frame 1, once B is on top and A has unregistered; frame 2 banks no time
    // and runs no step.
    h.onPresent = [](size_t frame) {
        if (frame == 1)
            push(keyEvent(SDL_KEYDOWN, 'c', KMOD_NONE));
    };
    h.journal().clear();
    h.app.run();
    EXPECT_EQ(h.journal(),
        (Lines { "A.render 0", "present", "A.update", "A.event 1,97,0,0", "A.event 1,27,0,0", "A.pause",
            "B.init", "A.event 1,98,0,0", "B.render 0", "present", "B.render 0", "present" }));
    // The key of the last frame went to B only.
    EXPECT_TRUE(a->events.empty());
    // A stays below B, paused, not popped.
    ASSERT_EQ(h.app.getStateCount(), 2u);
}

TEST_F(ApplicationTest, OverlaysAndTheUpdateChain)
{
    // The rule the cases trace: the top state updates, and each true passes the update one state
    // down, never past the bottom; drawing starts at the highest state that is not an overlay, or
    // at the bottom, and goes upward.
    struct Case {
        const char* what;
        std::vector<bool> overlay; // bottom first
        std::vector<bool> passesOn;
        Lines expected;
    } cases[] = {
        { "menu over the game", { false, true }, { false, false },
            { "B.update", "A.render 0", "B.render 0" } },
        { "plain top state", { false, false }, { false, false }, { "B.update", "B.render 0" } },
        { "only overlays", { true, true }, { false, false }, { "B.update", "A.render 0", "B.render 0" } },
        { "two overlays", { false, true, true }, { false, false, false },
            { "C.update", "A.render 0", "B.render 0", "C.render 0" } },
        { "overlay over the middle", { false, false, true }, { false, false, false },
            { "C.update", "B.render 0", "C.render 0" } },
        { "bottom overlay hidden", { true, false, true }, { false, false, false },
            { "C.update", "B.render 0", "C.render 0" } },
        { "updates pass down", { false, false, false }, { false, true, true },
            { "C.update", "B.update", "A.update", "C.render 0" } },
        { "a false stops the pass", { false, false, false }, { true, false, true },
            { "C.update", "B.update", "C.render 0" } },
        { "never below the bottom", { false, false, false }, { true, true, true },
            { "C.update", "B.update", "A.update", "C.render 0" } },
    };
    for (const Case& c : cases) {
        Harness h({ 16, 0 });
        for (size_t i = 0; i < c.overlay.size(); ++i) {
            const bool overlay = c.overlay[i];
            const bool passesOn = c.passesOn[i];
            // Named A, B, C from the bottom; captured by value because the loop's locals end
            // before run.
            h.push(std::string(1, static_cast<char>('A' + i)), [=](FakeState& s) {
                s.overlay = overlay;
                s.onUpdate = [=] { return passesOn; };
            });
        }
        // Clearing after frame 0's present keeps only frame 1's step, drawing and present.
        h.onPresent = [&h](size_t frame) {
            if (frame == 0)
                h.journal().clear();
        };
        h.app.run();
        Lines expected = c.expected;
        // Frame 1's present, which the harness journals after the draws.
        expected.push_back("present");
        EXPECT_EQ(h.journal(), expected) << c.what;
    }
}

TEST_F(ApplicationTest, StatePushedInAStepWaitsForTheNext)
{
    Harness h({ 32, 0 });
    h.push("A", [&h](FakeState& s) {
        // B is pushed in the first of the two steps of the 32 ms frame; the second step already
        // updates B, and A is paused right at the push.
        s.onUpdate = [&h, &s] {
            if (h.app.getStateCount() == 1)
                s.application()->pushState(h.make("B"));
            return true;
        };
    });
    h.journal().clear();
    h.app.run();
    EXPECT_EQ(h.journal(),
        (Lines {
            "A.render 0", "present", "A.update", "A.pause", "B.init", "B.update", "B.render 0", "present" }));
}

TEST_F(ApplicationTest, TwoPopsResumeOnlyTheStateLeftOnTop)
{
    LogCapture cap(31);
    Harness h({ 16, 0 });
    h.push("A");
    h.push("B");
    h.push("C", [&h](FakeState& s) {
        s.listenTypes = { AppEvent::MOUSE_DOWN, AppEvent::KEY_DOWN };
        s.onUpdate = [&h] {
            // Two requests during one step; both pops run after it, C then B, and only A, left on
            // top, is resumed.
            h.app.requestPop();
            h.app.requestPop();
            // Pending pops are visible during the step: 2.
            h.journal().push_back("C.requested " + std::to_string(h.app.getPendingPops()));
            return false;
        };
    });
    h.journal().clear();
    cap.clear();
    h.app.run();
    EXPECT_EQ(h.journal(),
        (Lines { "C.render 0", "present", "C.update", "C.requested 2", "C.clear", "C.delete", "B.clear",
            "B.delete", "A.resume", "A.render 0", "present" }));
    EXPECT_EQ(h.app.getPendingPops(), 0);
    // C's two registrations are removed in type order, 1 then 4, though it registered MOUSE_DOWN
    // first; B registered nothing and logs no removal.
    EXPECT_EQ(cap.messages(),
        (Lines { RUN_START,
            "INFO: Application.popState: Zdejmowanie stanu \"C\" ze stosu (aktualnie 3 stanow)",
            "INFO: Application.popState: Czyszczenie...",
            "DBG: Application.removeListener: Kasowanie listenera typu 1",
            "DBG: Application.removeListener: Kasowanie listenera typu 4",
            "INFO: Application.popState: Kasowanie...", "OK: Application.popState: Stan zdjety ze stosu",
            "INFO: Application.popState: Zdejmowanie stanu \"B\" ze stosu (aktualnie 2 stanow)",
            "INFO: Application.popState: Czyszczenie...", "INFO: Application.popState: Kasowanie...",
            "INFO: Application.popState: Wznawianie poprzedniego stanu, \"A\"...",
            "OK: Application.popState: Stan zdjety ze stosu", RUN_END }));
}

TEST_F(ApplicationTest, MorePopsThanStatesEmptyTheStackBeforeDrawing)
{
    Harness h({ 16, 0 });
    h.push("A");
    h.push("B", [&h](FakeState& s) {
        s.onUpdate = [&h] {
            // Three requests over two states: the count stops at 2.
            for (int i = 0; i < 3; ++i)
                h.app.requestPop();
            h.journal().push_back("B.requested " + std::to_string(h.app.getPendingPops()));
            return false;
        };
    });
    h.journal().clear();
    h.app.run();
    // The journal ends at A.delete: with the stack empty, nothing draws and the present hook is
    // never reached.
    EXPECT_EQ(h.journal(),
        (Lines { "B.render 0", "present", "B.update", "B.requested 2", "B.clear", "B.delete", "A.clear",
            "A.delete" }));
    EXPECT_EQ(h.app.getStateCount(), 0u);
    // Emptying the stack by pops leaves the running flag set.
    EXPECT_TRUE(h.app.isRunning());

    // The stack is empty: a failed push now ends the program.
    FakeState* failing = h.make("X");
    failing->onInit = [] { return false; };
    // A failed push onto an empty stack leaves nothing to resume and clears the running flag.
    EXPECT_FALSE(h.app.pushState(failing));
    EXPECT_FALSE(h.app.isRunning());
}

TEST_F(ApplicationTest, RequestPopIsHeldAtTheStackSize)
{
    Harness h;
    // On an empty stack the request still returns true but counts nothing.
    EXPECT_TRUE(h.app.requestPop());
    EXPECT_EQ(h.app.getPendingPops(), 0);
    h.push("A");
    EXPECT_TRUE(h.app.requestPop());
    EXPECT_TRUE(h.app.requestPop());
    // Capped at the one state.
    EXPECT_EQ(h.app.getPendingPops(), 1);
    EXPECT_EQ(h.app.getStateCount(), 1u) << "pops wait for the end of a step";
}

TEST_F(ApplicationTest, Push)
{
    // The order the cases trace: pause the state below, init the new one, and on failure clear and
    // delete it, then resume the state below; with none below, the program is shut down.
    struct Case {
        const char* what;
        bool withPrevious;
        bool initResult;
        Lines journal;
        Lines log;
        size_t countAfter;
    } cases[] = {
        { "onto an empty stack", false, true, { "X.init", "X.seen 0" },
            { "INFO: Application.pushState: Wrzucanie stanu \"X\" na stos (aktualnie 0 stanow)",
                "INFO: Application.pushState: Inicjalizacja...",
                "OK: Application.pushState: Nowy stan wrzucony na stos" },
            1 },
        { "failing onto an empty stack", false, false, { "X.init", "X.seen 0", "X.clear", "X.delete" },
            { "INFO: Application.pushState: Wrzucanie stanu \"X\" na stos (aktualnie 0 stanow)",
                "INFO: Application.pushState: Inicjalizacja...",
                "ERR: Application.pushState: Inicjalizacja nie powiodla sie, czyszczenie nowego stanu",
                "WARN: Application.pushState: Przywracanie poprzedniego stanu",
                "WARN: Application.pushState: Brak stanow na stosie, zamykanie programu" },
            0 },
        { "over another state", true, true, { "A.pause", "X.init", "X.seen 1" },
            { "INFO: Application.pushState: Wrzucanie stanu \"X\" na stos (aktualnie 1 stanow)",
                "INFO: Application.pushState: Pauzowanie poprzedniego stanu, \"A\"...",
                "INFO: Application.pushState: Inicjalizacja...",
                "OK: Application.pushState: Nowy stan wrzucony na stos" },
            2 },
        { "failing over another state", true, false,
            { "A.pause", "X.init", "X.seen 1", "X.clear", "X.delete", "A.resume" },
            { "INFO: Application.pushState: Wrzucanie stanu \"X\" na stos (aktualnie 1 stanow)",
                "INFO: Application.pushState: Pauzowanie poprzedniego stanu, \"A\"...",
                "INFO: Application.pushState: Inicjalizacja...",
                "ERR: Application.pushState: Inicjalizacja nie powiodla sie, czyszczenie nowego stanu",
                "WARN: Application.pushState: Przywracanie poprzedniego stanu" },
            1 },
    };
    for (const Case& c : cases) {
        LogCapture cap(31);
        Harness h;
        if (c.withPrevious)
            h.push("A");
        h.journal().clear();
        cap.clear();
        FakeState* x = h.make("X");
        const bool initResult = c.initResult;
        // During init the new state is not on the stack yet.
        x->onInit = [&h, initResult] {
            h.journal().push_back("X.seen " + std::to_string(h.app.getStateCount()));
            return initResult;
        };
        EXPECT_EQ(h.app.pushState(x), c.initResult) << c.what;
        EXPECT_EQ(h.journal(), c.journal) << c.what;
        EXPECT_EQ(cap.messages(), c.log) << c.what;
        // A failed push leaves the stack as it was.
        EXPECT_EQ(h.app.getStateCount(), c.countAfter) << c.what;
    }
}

TEST_F(ApplicationTest, PopOnAnEmptyStackDoesNothing)
{
    LogCapture cap(31);
    Application app;
    // False, and not a single log line.
    EXPECT_FALSE(app.popState());
    EXPECT_TRUE(cap.messages().empty());
}

TEST_F(ApplicationTest, Registry)
{
    LogCapture cap(31);
    Application app;
    AppEventListener first, second, stranger;
    app.addListener(AppEvent::MOUSE_DOWN, &first);
    app.addListener(AppEvent::KEY_DOWN, &first);
    app.addListener(AppEvent::KEY_DOWN, &second);
    app.addListener(AppEvent::KEY_DOWN, &first); // twice: each event arrives twice

    // Each registration gets its own copy: first holds two KEY_DOWN copies and one MOUSE_DOWN, in
    // sending order.
    app.sendEvent({ AppEvent::KEY_DOWN, 'x', 0, 0 });
    app.sendEvent({ AppEvent::KEY_UP, 'x', 0, 0 }); // nobody listens: dropped
    app.sendEvent({ AppEvent::MOUSE_DOWN, 1, 2, 1 });
    EXPECT_EQ(first.events.size(), 3u);
    EXPECT_EQ(second.events.size(), 1u);
    AppEvent e;
    ASSERT_TRUE(first.pollEvent(e));
    EXPECT_EQ(e, (AppEvent { AppEvent::KEY_DOWN, 'x', 0, 0 }));
    ASSERT_TRUE(first.pollEvent(e));
    EXPECT_EQ(e, (AppEvent { AppEvent::KEY_DOWN, 'x', 0, 0 }));
    ASSERT_TRUE(first.pollEvent(e));
    EXPECT_EQ(e, (AppEvent { AppEvent::MOUSE_DOWN, 1, 2, 1 }));
    EXPECT_FALSE(first.pollEvent(e));

    cap.clear();
    // One line per registration removed, the KEY_DOWN ones first though MOUSE_DOWN was added
    // first; removing again, or removing a stranger, logs nothing.
    app.removeListener(&first);
    app.removeListener(&first); // gone already: no line
    app.removeListener(&stranger); // never registered: no line
    EXPECT_EQ(cap.messages(),
        (Lines { "DBG: Application.removeListener: Kasowanie listenera typu 1",
            "DBG: Application.removeListener: Kasowanie listenera typu 1",
            "DBG: Application.removeListener: Kasowanie listenera typu 4" }));
    app.sendEvent({ AppEvent::KEY_DOWN, 'y', 0, 0 });
    app.sendEvent({ AppEvent::MOUSE_DOWN, 1, 2, 1 });
    // first's queue was already drained by pollEvent, and it receives nothing new.
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events.size(), 2u);
}

TEST_F(ApplicationTest, ClearDropsRegistrationsAndPopsEverything)
{
    LogCapture cap(31);
    Harness h;
    h.push("A", [](FakeState& s) { s.listenTypes = { AppEvent::KEY_DOWN }; });
    h.push("B", [](FakeState& s) { s.listenTypes = { AppEvent::KEY_DOWN }; });
    AppEventListener probe;
    // probe belongs to no state, yet clear drops its registration too.
    h.app.addListener(AppEvent::KEY_DOWN, &probe);
    h.journal().clear();
    cap.clear();
    h.app.clear();
    EXPECT_EQ(h.journal(), (Lines { "B.clear", "B.delete", "A.clear", "A.delete" }));
    // Popped top first, with no resume in between, since each state below is popped as well.
    EXPECT_EQ(cap.messages(),
        (Lines { "DBG: Application.run: Zrzucanie stanow ze stosu...",
            "INFO: Application.popState: Zdejmowanie stanu \"B\" ze stosu (aktualnie 2 stanow)",
            "INFO: Application.popState: Czyszczenie...", "INFO: Application.popState: Kasowanie...",
            "OK: Application.popState: Stan zdjety ze stosu",
            "INFO: Application.popState: Zdejmowanie stanu \"A\" ze stosu (aktualnie 1 stanow)",
            "INFO: Application.popState: Czyszczenie...", "INFO: Application.popState: Kasowanie...",
            "OK: Application.popState: Stan zdjety ze stosu",
            "DBG: Application.run: Zrzucono stany ze stosu" }));
    EXPECT_EQ(h.app.getStateCount(), 0u);
    h.app.sendEvent({ AppEvent::KEY_DOWN, 'k', 0, 0 });
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(ApplicationTest, ClearAfterAnEndedRunResumesNothing)
{
    // Window close: the loop ends with the running flag clear and states left.
    Harness h({ 0, 0 });
    h.push("A");
    h.push("B");
    push(typed(SDL_QUIT));
    h.app.run();
    h.journal().clear();
    h.app.clear();
    // After the quit the states are still stacked; clear pops both without resuming A.
    EXPECT_EQ(h.journal(), (Lines { "B.clear", "B.delete", "A.clear", "A.delete" }));
}

TEST_F(ApplicationTest, StatisticsOncePerSecond)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> frames;
        // Expected averages: update time per step, render time per frame, and the number of frames
        // counted in the measured second.
        float update, render, frames_;
    } cases[] = {
        // Per frame: 3 ms per step, 2 ms of drawing, 11 ms of present. The
        // bank reaches 16 ms in frame three; from then on one step a frame.
        // 13 + 13 + 61 * 16 = 1002 > 1000 after 63 frames.
        { "steady frames", std::vector<uint32_t>(70, 11), 3.0f, 2.0f, 63.0f },
        // One 1500 ms frame: a second without an update step.
        { "one long frame", { 1498, 0 }, 0.0f, 2.0f, 1.0f },
        // 1000 ms exactly is not past the second: it is measured with the
        // next frame (5 steps of 3 ms, two frames of 2 ms).
        { "exactly one second", { 998, 0 }, 3.0f, 2.0f, 2.0f },
    };
    for (const Case& c : cases) {
        Harness h(c.frames);
        h.push("A", [&h](FakeState& s) {
            // Each step and each draw moves the fake clock, so the measured times are whole: 3 ms
            // and 2 ms.
            s.onUpdate = [&h] {
                h.now += 3;
                return false;
            };
            s.onRender = [&h] { h.now += 2; };
        });
        h.app.run();
        // Compared exactly as floats; each case's figures come out whole.
        EXPECT_EQ(h.app.getAverageUpdateTime(), c.update) << c.what;
        EXPECT_EQ(h.app.getAverageRenderTime(), c.render) << c.what;
        EXPECT_EQ(h.app.getFramesPerSecond(), c.frames_) << c.what;
    }
}

TEST_F(ApplicationTest, SeamsFallBackToTheirDefaults)
{
    // A bare application: no harness, so no fake clock and no quitting present hook.
    Application app;
    app.setClock(nullptr);
    app.setPresentHook(nullptr);
    Recorder rec;
    FakeState* a = new FakeState(rec, "A");
    // With an empty present, this render hook is what ends the run.
    a->onRender = [&app] { app.quit(); };
    ASSERT_TRUE(app.pushState(a));
    app.run(); // SDL_GetTicks and an empty present: one frame, then the quit
    // No "present" entry: the default hook journals nothing.
    EXPECT_EQ(rec.journal, (Lines { "A.init", "A.render 0" }));
    app.clear();
}

// Shorthands: down(x, y, clicks) with SDL's click count within a series, and up for a left release
// with no count.
SDL_Event down(int x, int y, Uint8 clicks, Uint8 which = SDL_BUTTON_LEFT)
{
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, which, clicks);
}
SDL_Event up(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, 0); }

TEST_F(ApplicationTest, TheLaterPressesOfADoubleClickDoNotReachAScreenItsFirstPressChanged)
{
    // State A takes presses and releases. A press above y 100 shows another
    // window of A (as a menu button does), one from y 300 on pushes a state
    // B that takes them from then on; the others change nothing.
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> frames; // each arrives in a frame of its own, one step each
        Lines delivered;
    } cases[] = {
        { "a double-click that shows another window: the second press and its release go",
            { { down(100, 50, 1), up(100, 50) }, {}, { down(100, 50, 2), up(100, 50) } },
            { "A.event 4,100,50,1", "A.event 5,100,50,1" } },
        { "a double-click that changes nothing: both",
            { { down(100, 150, 1), up(100, 150) }, { down(100, 150, 2), up(100, 150) } },
            { "A.event 4,100,150,1", "A.event 5,100,150,1", "A.event 4,100,150,1", "A.event 5,100,150,1" } },
        { "a press 5 pixels from the first belongs to it", { { down(100, 50, 1) }, { down(105, 45, 2) } },
            { "A.event 4,100,50,1" } },
        { "the next row down, 32 pixels away, is a click of its own",
            { { down(100, 50, 1) }, { down(100, 82, 2) } }, { "A.event 4,100,50,1", "A.event 4,100,82,1" } },
        { "a triple-click: the third press goes too",
            { { down(100, 50, 1) }, { down(100, 50, 2) }, { down(100, 50, 3) } }, { "A.event 4,100,50,1" } },
        { "a new click by SDL's count arrives whatever its timing",
            { { down(100, 50, 1) }, { down(100, 50, 1) } }, { "A.event 4,100,50,1", "A.event 4,100,50,1" } },
        { "another button is another click", { { down(100, 50, 1) }, { down(100, 50, 2, SDL_BUTTON_RIGHT) } },
            { "A.event 4,100,50,1", "A.event 4,100,50,3" } },
        { "both presses in one frame: the first has changed nothing yet",
            { { down(100, 50, 1), down(100, 50, 2) } }, { "A.event 4,100,50,1", "A.event 4,100,50,1" } },
        { "a series begun after the change arrives whole",
            { { down(100, 50, 1) }, { down(300, 150, 1) }, { down(300, 150, 2) } },
            { "A.event 4,100,50,1", "A.event 4,300,150,1", "A.event 4,300,150,1" } },
        { "a push: the state pushed gets no part of the double-click",
            { { down(100, 300, 1) }, { down(100, 300, 2), up(100, 300) } }, { "A.event 4,100,300,1" } },
    };
    // The rule the cases trace: once a press has shown another window or pushed a state, the later
    // presses of its series (SDL count above 1, same button, near the first) are held back with
    // their releases; a count of 1, another button, a press 32 pixels away, or one queued in the
    // same frame still arrives.
    for (const Case& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // One 16 ms frame per list and one more, so each list's events, pushed after a present,
        // are handled in the next frame's single step.
        Harness h(std::vector<uint32_t>(c.frames.size() + 1, 16));
        h.push("A", [&h](FakeState& s) {
            s.listenTypes = { AppEvent::MOUSE_DOWN, AppEvent::MOUSE_UP };
            s.unregisterOnPause = true;
            s.onEvent = [&h, &s](const AppEvent& e) {
                if (e.type != AppEvent::MOUSE_DOWN)
                    return;
                // e.b is the press's y.
                if (e.b < 100)
                    s.application()->screenChanged();
                if (e.b >= 300) {
                    FakeState* b = h.make("B");
                    b->listenTypes = { AppEvent::MOUSE_DOWN, AppEvent::MOUSE_UP };
                    // Pushed mid-drain; with unregisterOnPause, A stops receiving from then on.
                    s.application()->pushState(b);
                }
            };
        });
        h.onPresent = [&](size_t frame) {
            if (frame < c.frames.size())
                for (const SDL_Event& e : c.frames[frame])
                    push(e);
        };
        h.app.run();
        Lines delivered;
        // Only deliveries count; updates, renders and presents are left out.
        for (const std::string& entry : h.journal())
            if (entry.find(".event ") != std::string::npos)
                delivered.push_back(entry);
        EXPECT_EQ(delivered, c.delivered) << c.what;
    }
}

// Application::init starts SDL itself, so these run outside the fixture.
class ApplicationInitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL_VIDEODRIVER is saved here so that TearDown can put the environment back for later
        // tests.
        const char* driver = getenv("SDL_VIDEODRIVER");
        hadDriver = driver != nullptr;
        if (hadDriver)
            oldDriver = driver;
    }
    void TearDown() override
    {
        if (hadDriver)
            setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        // Init started SDL itself, so each test shuts it down whatever app.init did.
        SDL_Quit();
    }

    // Builds the expected start-up lines from the same SDL queries, so the comparison holds on any
    // machine; the SIMD line lists only the features this CPU reports, each followed by a space.
    static Lines platformLines()
    {
        SDL_version compiled, linked;
        SDL_VERSION(&compiled);
        SDL_GetVersion(&linked);
        char buf[256];
        Lines lines = { "INFO: Application.init: Startowanie SDLa..." };
        snprintf(buf, sizeof buf, "INFO: Application.init: SDL: %d.%d.%d (link %d.%d.%d)", compiled.major,
            compiled.minor, compiled.patch, linked.major, linked.minor, linked.patch);
        lines.push_back(buf);
        lines.push_back(std::string("INFO: Application.init: Platforma: ") + SDL_GetPlatform());
        lines.push_back("INFO: Application.init: Info:");
        lines.push_back("INFO: Application.init:     Core : " + std::to_string(SDL_GetCPUCount()));
        lines.push_back("INFO: Application.init:     Cache: " + std::to_string(SDL_GetCPUCacheLineSize()));
        lines.push_back("INFO: Application.init:     RAM  : " + std::to_string(SDL_GetSystemRAM()));
        std::string simd = "INFO: Application.init:     SIMD : ";
        const std::pair<SDL_bool (*)(), const char*> features[] = {
            { SDL_HasMMX, "MMX " },
            { SDL_HasSSE, "SSE " },
            { SDL_HasSSE2, "SSE2 " },
            { SDL_HasSSE3, "SSE3 " },
            { SDL_HasSSE41, "SSE4.1 " },
            { SDL_HasSSE42, "SSE4.2 " },
            { SDL_HasAVX, "AVX " },
            { SDL_HasAVX2, "AVX2 " },
        };
        for (const auto& f : features)
            if (f.first())
                simd += f.second;
        lines.push_back(simd);
        return lines;
    }

    bool hadDriver = false;
    std::string oldDriver;
};

TEST_F(ApplicationInitTest, StartsVideoAndAudioAndShutsDown)
{
    // The dummy driver starts video without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogCapture cap(31);
    Application app;
    ASSERT_TRUE(app.init());
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // The test expects init to have set this hint.
    EXPECT_STREQ(SDL_GetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING"), "1");
    app.shutdown();
    // shutdown leaves no SDL subsystem running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    Lines expected = platformLines();
    expected.push_back("OK: Application.init: Wystartowano SDLa");
    expected.push_back("INFO: Application.run: Zamykanie SDLa...");
    expected.push_back("OK: Application.run: Zamknieto SDLa");
    EXPECT_EQ(cap.messages(), expected);
}

TEST_F(ApplicationInitTest, ReportsSdlFailing)
{
    // An unknown driver makes init fail after the platform lines, with SDL's own error appended to
    // the error line.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    LogCapture cap(31);
    Application app;
    EXPECT_FALSE(app.init());
    Lines expected = platformLines();
    expected.push_back(
        std::string("ERR: Application.init: Nie udalo sie wystartowac SDLa: ") + SDL_GetError());
    EXPECT_EQ(cap.messages(), expected);
}

} // namespace
