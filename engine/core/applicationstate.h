// ApplicationState: one game state on the application's state stack.
//
// A state is created with new by whoever pushes it; from then on the
// Application owns it: pushState calls init (false makes the push fail and the
// state is cleared and deleted at once), the main loop calls update once per
// fixed step and render once per drawn frame, and a pop calls clear and deletes
// it. pause is called before another state is initialised on top of this one,
// resume when that state is popped (with no further pop pending) or its push
// failed. States never delete themselves: they push states, ask for deferred
// pops (Application::requestPop) or end the program (Application::quit).
//
// Concrete states derive first from this class and second from
// Engine::Core::AppEventListener, registering their listener in init/resume
// and unregistering it in clear/pause.
#pragma once

#include <string>

class Application;

namespace Engine::Base {

class ApplicationState {
public:
    virtual ~ApplicationState();

    // Called by Application::pushState before the state goes on the stack;
    // the state keeps `application` in `app`. False makes the push fail.
    virtual bool init(Application* application) = 0;
    // One fixed step; dt is always 0.016 s. True lets the state below update
    // in the same step.
    virtual bool update(float dt) = 0;
    // Draws the state; alpha is the time left in the step bank, in seconds
    // (0 <= alpha < 0.016).
    virtual void render(float alpha) = 0;
    // True makes the main loop draw the states below this one first.
    virtual bool isOverlay();
    // Releases what the state holds and unregisters its listener; called
    // before deletion, also after a failed init.
    virtual void clear() = 0;
    // Another state is about to be initialised on top of this one.
    virtual void pause();
    // The state above was popped (no further pop pending), or a push above failed.
    virtual void resume();
    // The name that pushes and pops write to the log.
    virtual std::string getName() = 0;

protected:
    Application* app = nullptr;
};

} // namespace Engine::Base
