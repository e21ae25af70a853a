/*
 * Runs the main loop over a stack of application states on SDL. Each frame polls SDL events into
 * the listeners' queues and runs fixed update steps paid from a bank of elapsed time. It then
 * carries out the pops requested during those steps, renders the top state with the overlays above
 * it, and calls the present hook. A push pauses the old top and a pop resumes the new one. Both
 * also bump a screen counter that ties a press/release pair to the screen it began on. The clock,
 * present hook and pointer map can be replaced; their defaults are SDL ticks, nothing and
 * identity.
 */
#include "engine/core/application.h"

#include "engine/debug/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

using Engine::Base::ApplicationState;
using Engine::Core::AppEvent;
using Engine::Core::AppEventListener;

namespace {

uint32_t sdlTicks() { return SDL_GetTicks(); }

void noPresent() { }

// Default pointer map: each window pixel is the same picture pixel, and every point counts as on
// the picture.
bool samePixel(int x, int y, int* pictureX, int* pictureY)
{
    *pictureX = x;
    *pictureY = y;
    return true;
}

} // namespace

Application::Application()
    : presentHook(noPresent)
    , clock(sdlTicks)
    , pointerMap(samePixel)
{
    states.reserve(8);
}

Application::~Application() = default;

bool Application::init()
{
    Log::info(LOG_HERE, "Application.init: Startowanie SDLa...");
    SDL_version compiled;
    SDL_version linked;
    SDL_VERSION(&compiled);
    SDL_GetVersion(&linked);
    Log::info(LOG_HERE, "Application.init: SDL: %d.%d.%d (link %d.%d.%d)", compiled.major, compiled.minor,
        compiled.patch, linked.major, linked.minor, linked.patch);
    Log::info(LOG_HERE, "Application.init: Platforma: %s", SDL_GetPlatform());
    Log::info(LOG_HERE, "Application.init: Info:");
    Log::info(LOG_HERE, "Application.init:     Core : %d", SDL_GetCPUCount());
    Log::info(LOG_HERE, "Application.init:     Cache: %d", SDL_GetCPUCacheLineSize());
    Log::info(LOG_HERE, "Application.init:     RAM  : %d", SDL_GetSystemRAM());
    Log::info(LOG_HERE, "Application.init:     SIMD : %s%s%s%s%s%s%s%s", SDL_HasMMX() ? "MMX " : "",
        SDL_HasSSE() ? "SSE " : "", SDL_HasSSE2() ? "SSE2 " : "", SDL_HasSSE3() ? "SSE3 " : "",
        SDL_HasSSE41() ? "SSE4.1 " : "", SDL_HasSSE42() ? "SSE4.2 " : "", SDL_HasAVX() ? "AVX " : "",
        SDL_HasAVX2() ? "AVX2 " : "");

    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    // Video and audio start together or not at all; on failure SDL's error is logged and false
    // returned.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        Log::error(LOG_HERE, "Application.init: Nie udalo sie wystartowac SDLa: %s", SDL_GetError());
        return false;
    }
    Log::ok(LOG_HERE, "Application.init: Wystartowano SDLa");
    return true;
}

void Application::run()
{
    running = true;
    Log::info(LOG_HERE, "Application.run: Uruchamianie petli glownej");
    // Input the window system queued before the loop begins is thrown away rather than handed to
    // the first state.
    dropQueuedInput();

    // Real time not yet spent on update steps, and the statistics of the
    // second being measured; all in milliseconds.
    uint32_t bank = 0;
    uint32_t updateTime = 0;
    uint32_t renderTime = 0;
    uint32_t steps = 0;
    uint32_t drawnFrames = 0;
    uint32_t period = 0;

    while (running) {
        const uint32_t frameStart = clock();
        pollEvents();

        // Each step takes STEP_MS from the bank. With a bank of 2.5 steps, two steps run and half
        // a step stays for the render and the next frame.
        for (int frameSteps = 1; bank >= STEP_MS; ++frameSteps) {
            bank -= STEP_MS;
            ++steps;
            updateStates();
            carryOutPops();
            // At the cap the modulo keeps only the part below one step, so a bank still holding
            // 7.4 steps drops to 0.4 steps.
            if (frameSteps == MAX_STEPS_PER_FRAME) {
                // After a stall drop the backlog instead of catching up.
                bank %= STEP_MS;
                break;
            }
        }
        // Measured from frameStart, so event polling and the pops count as update time too.
        updateTime += clock() - frameStart;

        // A pop during the steps that emptied the stack ends the loop before anything renders.
        if (states.empty())
            break;

        const uint32_t renderStart = clock();
        ++drawnFrames;
        // After the loop the bank is always below one step; it is passed in seconds for
        // interpolating between steps.
        renderStates(static_cast<float>(bank / 1000.0));
        renderTime += clock() - renderStart;
        presentHook();

        // The whole frame, present included, goes into the bank that pays for the next frame's
        // steps.
        const uint32_t elapsed = clock() - frameStart;
        bank += elapsed;
        period += elapsed;
        // Subtracting 1000 carries the overshoot into the next second. framesPerSecond is the
        // count of frames since the last publish.
        if (period > 1000) {
            period -= 1000;
            // A second without a step (one long frame) stores 0 for the updates.
            averageUpdateTime = steps ? static_cast<float>(updateTime) / steps : 0.0f;
            averageRenderTime = drawnFrames ? static_cast<float>(renderTime) / drawnFrames : 0.0f;
            framesPerSecond = static_cast<float>(drawnFrames);
            updateTime = 0;
            renderTime = 0;
            steps = 0;
            drawnFrames = 0;
        }
    }
    Log::warning(LOG_HERE, "Application.run: Opuszczono petle glowna");
}

void Application::dropQueuedInput()
{
    // What the window system holds goes to SDL's queue first.
    SDL_PumpEvents();
    // Flushes every SDL event type from key down through mouse wheel (keyboard, text and mouse);
    // quit and window events stay queued.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

void Application::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            // Only minimise and restore reach listeners; other window events are dropped.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                sendEvent({ AppEvent::WINDOW_MINIMIZED, 0, 0, 0 });
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                sendEvent({ AppEvent::WINDOW_RESTORED, 0, 0, 0 });
            break;
        case SDL_KEYDOWN:
            // Exactly left Alt: an active lock key or any other modifier keeps
            // the program running.
            if (event.key.keysym.sym == SDLK_F4 && event.key.keysym.mod == KMOD_LALT)
                running = false;
            // The key is still delivered after Alt+F4. The loop ends once this frame finishes.
            sendEvent({ AppEvent::KEY_DOWN, event.key.keysym.sym, event.key.keysym.mod, 0 });
            break;
        case SDL_KEYUP:
            sendEvent({ AppEvent::KEY_UP, event.key.keysym.sym, event.key.keysym.mod, 0 });
            break;
        case SDL_MOUSEMOTION: {
            int dx = 0;
            int dy = 0;
            // Deltas are measured in the picture, not the window.
            motionInPicture(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel, &dx, &dy);
            sendEvent({ AppEvent::MOUSE_MOTION, dx, dy, static_cast<int32_t>(event.motion.state) });
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int x = event.button.x;
            int y = event.button.y;
            // A press that takesPress holds back marks its button, so takesRelease holds back the
            // matching release too; listeners never get half a pair.
            if (event.type == SDL_MOUSEBUTTONDOWN
                    ? !takesPress(x, y, event.button.button, event.button.clicks)
                    : !takesRelease(event.button.button))
                break;
            // A point off the picture is still sent, with OFF_PICTURE in both coordinates.
            toPicture(&x, &y);
            sendEvent({ event.type == SDL_MOUSEBUTTONDOWN ? AppEvent::MOUSE_DOWN : AppEvent::MOUSE_UP, x, y,
                event.button.button });
            break;
        }
        case SDL_MOUSEWHEEL:
            // Only the vertical wheel amount is passed, in b.
            sendEvent({ AppEvent::MOUSE_WHEEL, 0, event.wheel.y, 0 });
            break;
        default:
            break;
        }
    }
}

bool Application::takesPress(int x, int y, int button, int clicks)
{
    // One bit per button; masking with 31 keeps the shift inside 32 bits for any button number.
    const uint32_t bit = 1u << (button & 31);
    // A press continues the series when SDL reports a second or later click of the same button
    // within the radius of the press that began it.
    const bool again = clicks >= 2 && button == series.button && std::abs(x - series.x) <= DOUBLE_CLICK_RADIUS
        && std::abs(y - series.y) <= DOUBLE_CLICK_RADIUS;
    // A new series records the screen it starts on.
    if (!again)
        series = PressSeries { x, y, button, screen };
    // A continued click is dropped when the screen changed since the series began. For example, if
    // the first click pushed or popped a state, the second click does not reach the new screen.
    // The bit is set so the release is dropped as well.
    if (!again || series.screen == screen) {
        droppedPresses &= ~bit;
        return true;
    }
    droppedPresses |= bit;
    return false;
}

bool Application::takesRelease(int button)
{
    const uint32_t bit = 1u << (button & 31);
    // Releases of buttons whose press went through pass unchanged.
    if (!(droppedPresses & bit))
        return true;
    // Cleared so that only this one release is swallowed.
    droppedPresses &= ~bit;
    return false;
}

bool Application::toPicture(int* x, int* y) const
{
    // Whatever the map wrote is overwritten when it reports the point off the picture.
    if (pointerMap(*x, *y, x, y))
        return true;
    *x = AppEvent::OFF_PICTURE;
    *y = AppEvent::OFF_PICTURE;
    return false;
}

uint32_t Application::getPointer(int* x, int* y) const
{
    // The button mask comes straight from SDL; only the position is mapped.
    const uint32_t buttons = SDL_GetMouseState(x, y);
    toPicture(x, y);
    return buttons;
}

void Application::motionInPicture(int x, int y, int dx, int dy, int* pictureDx, int* pictureDy) const
{
    // Both ends as the picture has them, on it or off it: the sum of the
    // deltas of a drag is the distance it covered in the picture.
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    // With a map that halves coordinates, a move from window x 10 to 14 maps 5 to 7, a delta of 2.
    pointerMap(x - dx, y - dy, &fromX, &fromY);
    pointerMap(x, y, &toX, &toY);
    *pictureDx = toX - fromX;
    *pictureDy = toY - fromY;
}

void Application::updateStates()
{
    // Walk down by position from the top as it was when the step began: a
    // state pushed during the step lies above it and waits for the next step.
    for (size_t i = states.size(); i-- > 0;) {
        // If an update shrank the stack, positions past its end are skipped rather than read.
        if (i >= states.size())
            continue;
        // An update returning false stops the states below it from updating this step.
        if (!states[i]->update(STEP_MS / 1000.0f))
            break;
    }
}

void Application::renderStates(float alpha)
{
    const size_t count = states.size();
    if (count == 0)
        return;
    size_t first = count - 1;
    // Walks down past overlays to the nearest state that is not one; it is drawn first, then every
    // state above it. The bottom state is drawn even if it is an overlay. For [game, menu
    // (overlay), popup (overlay)], game, menu and popup render in that order.
    while (first > 0 && states[first]->isOverlay())
        --first;
    // count is fixed, so a state pushed while rendering waits for the next frame; a stack that
    // shrank stops the loop early.
    for (size_t i = first; i < count && i < states.size(); ++i)
        states[i]->render(alpha);
}

void Application::carryOutPops()
{
    // Pops one at a time from the top; pendingPops drops only after each pop, which popState
    // reads.
    while (pendingPops > 0) {
        popState();
        --pendingPops;
    }
}

// Takes ownership of state. If init fails, the state is cleared and deleted here, so the caller
// must not use the pointer after false.
bool Application::pushState(ApplicationState* state)
{
    if (!state) {
        Log::error(LOG_HERE, "Application.pushState: Brak stanu do wrzucenia");
        return false;
    }
    Log::info(LOG_HERE, "Application.pushState: Wrzucanie stanu \"%s\" na stos (aktualnie %u stanow)",
        state->getName().c_str(), static_cast<unsigned>(states.size()));
    if (!states.empty()) {
        Log::info(LOG_HERE, "Application.pushState: Pauzowanie poprzedniego stanu, \"%s\"...",
            states.back()->getName().c_str());
        // The old top is paused before the new state's init runs.
        states.back()->pause();
    }

    Log::info(LOG_HERE, "Application.pushState: Inicjalizacja...");
    if (state->init(this)) {
        states.push_back(state);
        // Counted only once the push succeeded.
        screenChanged();
        Log::ok(LOG_HERE, "Application.pushState: Nowy stan wrzucony na stos");
        return true;
    }

    Log::error(LOG_HERE, "Application.pushState: Inicjalizacja nie powiodla sie, czyszczenie nowego stanu");
    state->clear();
    delete state;
    Log::warning(LOG_HERE, "Application.pushState: Przywracanie poprzedniego stanu");
    // A failed first push leaves no state, so the program stops.
    if (states.empty()) {
        Log::warning(LOG_HERE, "Application.pushState: Brak stanow na stosie, zamykanie programu");
        running = false;
    } else {
        // The old top stays on top, so the pause is undone.
        states.back()->resume();
    }
    return false;
}

bool Application::popState()
{
    if (states.empty())
        return false;

    ApplicationState* top = states.back();
    Log::info(LOG_HERE, "Application.popState: Zdejmowanie stanu \"%s\" ze stosu (aktualnie %u stanow)",
        top->getName().c_str(), static_cast<unsigned>(states.size()));
    Log::info(LOG_HERE, "Application.popState: Czyszczenie...");
    top->clear();

    Log::info(LOG_HERE, "Application.popState: Kasowanie...");
    // Taken off by identity: whatever clear did to the stack, this is the
    // state that goes.
    auto found = std::find(states.rbegin(), states.rend(), top);
    // std::next(found).base() turns the reverse iterator into a forward one at the same element.
    if (found != states.rend())
        states.erase(std::next(found).base());
    // Deleted only after clear and removal from the stack.
    delete top;
    screenChanged();

    // Resumes only for the last pop of a batch (pendingPops 1 inside carryOutPops, 0 for a direct
    // call), so a state about to go as well is not resumed first. Nothing is resumed once running
    // is false.
    if (running && !states.empty() && pendingPops <= 1) {
        Log::info(LOG_HERE, "Application.popState: Wznawianie poprzedniego stanu, \"%s\"...",
            states.back()->getName().c_str());
        states.back()->resume();
    }
    Log::ok(LOG_HERE, "Application.popState: Stan zdjety ze stosu");
    return true;
}

// Deferred: carryOutPops performs the pops after the current update step. The count is capped at
// the stack size, so three requests with two states pop two.
bool Application::requestPop()
{
    ++pendingPops;
    if (pendingPops > static_cast<int>(states.size()))
        pendingPops = static_cast<int>(states.size());
    return true;
}

void Application::quit() { running = false; }

// Bumped on every successful push and pop; takesPress compares it to tell screens apart.
void Application::screenChanged() { ++screen; }

// Duplicates are not checked: a listener added twice for a type gets each event twice, and
// removeListener takes out every copy.
void Application::addListener(int type, AppEventListener* listener) { listeners[type].push_back(listener); }

void Application::removeListener(AppEventListener* listener)
{
    for (auto& entry : listeners) {
        std::vector<AppEventListener*>& list = entry.second;
        for (size_t i = 0; i < list.size();) {
            if (list[i] != listener) {
                ++i;
                continue;
            }
            // i stays put after the erase because the next entry slides into its place.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            Log::debug(LOG_HERE, "Application.removeListener: Kasowanie listenera typu %d", entry.first);
        }
    }
}

void Application::sendEvent(const AppEvent& event)
{
    // Events of a type with no listeners are dropped.
    auto found = listeners.find(event.type);
    if (found == listeners.end())
        return;
    const std::vector<AppEventListener*>& list = found->second;
    // Each listener gets its own copy at the back of its queue.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->events.push_back(event);
}

void Application::setRelativeMouseMode(bool on)
{
    const SDL_bool wanted = on ? SDL_TRUE : SDL_FALSE;
    // SDL is called only when the mode actually changes.
    if (SDL_GetRelativeMouseMode() != wanted)
        SDL_SetRelativeMouseMode(wanted);
}

void Application::clear()
{
    // Emptied first, so the removeListener calls of the states' clear below
    // find nothing.
    listeners.clear();
    Log::debug(LOG_HERE, "Application.run: Zrzucanie stanow ze stosu...");
    // Pops until the stack is empty; when running is already false, no state is resumed in
    // between.
    while (popState()) { }
    // Pops requested before clear have nothing left to act on.
    pendingPops = 0;
    Log::debug(LOG_HERE, "Application.run: Zrzucono stany ze stosu");
}

void Application::shutdown()
{
    Log::info(LOG_HERE, "Application.run: Zamykanie SDLa...");
    SDL_Quit();
    Log::ok(LOG_HERE, "Application.run: Zamknieto SDLa");
}

void Application::setPresentHook(std::function<void()> hook)
{
    // An empty function falls back to the default, so presentHook can always be called.
    presentHook = hook ? std::move(hook) : std::function<void()>(noPresent);
}

// An empty map falls back to the identity map.
void Application::setPointerMap(PointerMap map) { pointerMap = map ? std::move(map) : PointerMap(samePixel); }

void Application::setClock(std::function<uint32_t()> newClock)
{
    // An empty clock falls back to SDL ticks, so run always has a time source.
    clock = newClock ? std::move(newClock) : std::function<uint32_t()>(sdlTicks);
}
