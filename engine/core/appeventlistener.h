// AppEventListener: the receiving end of application events.
//
// Holds a first-in-first-out queue of AppEvent values. The Application appends
// to it for every event type the listener was registered for
// (Application::addListener); the owner drains it in its own update, taking
// each event off the queue before handling it (pollEvent), so whatever the
// handling does to the registry cannot disturb the drain.
//
// The destructor does not unregister: the owner calls
// Application::removeListener before it goes away (states do it in clear).
#pragma once

#include "engine/core/appevent.h"

#include <deque>

namespace Engine::Core {

class AppEventListener {
public:
    virtual ~AppEventListener();

    // Takes the front event off the queue into `event`; false when the queue is empty.
    bool pollEvent(AppEvent& event);

    // Appended to at the back by the Application, drained from the front by the owner.
    std::deque<AppEvent> events;
};

} // namespace Engine::Core
