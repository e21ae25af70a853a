// RefCounted: the base of the engine's shared objects (bitmaps, textures,
// images, shaders, sprites).
//
// An object is born with no references. Counted handles (engine/core/handle.h)
// raise the count when they take the object and lower it when they let go;
// when the last one lets go, the object goes back to the manager that made it
// (engine/core/resourcemanager.h), which unlinks and deletes it at once.
// Nothing but the handles, sprite instances and the managers touches the count.
#pragma once

#include <cstdint>

namespace Engine::Core {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    int32_t getRefCount() const { return refCount; }
    // Both return the count after the change.
    int32_t addRef() { return ++refCount; }
    int32_t releaseRef() { return --refCount; }

private:
    int32_t refCount = 0;
};

} // namespace Engine::Core
