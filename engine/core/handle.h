// Handle: a counted reference to a shared object (Bitmap, Texture, Image,
// Shader; sprites have their own instance type built on the same count).
//
// A handle holds one reference to its object or nothing. Copying a handle
// takes another reference, moving one hands the reference over, and a handle
// that lets go of the last reference passes the object to its manager, which
// unlinks and deletes it at once. The handle types are aliases of this
// template: BitmapPtr, ImagePtr (Engine::Graphics), TexturePtr, ShaderPtr
// (Engine::Render).
//
// What a handle needs of its kind's manager comes through HandleTraits<T>:
//   static void attach();                 makes the manager if it does not exist
//   static void release(T* object);       gives an unreferenced object back
//   static Handle<T> get(const std::string& name);   (only kinds loaded by name)
// Every engine kind takes these from one template below, ManagedHandleTraits
// (or NamedHandleTraits for the kinds loaded by name): the object's header
// specialises HandleTraits<T> as one of them with the manager only declared
// and declares the instantiation extern, and the manager's source file
// instantiates it, so a handle can be used wherever the object's own header
// is seen.
//
// Every handle constructor calls attach(), so the manager of a kind is
// complete before any handle of that kind is, and a handle that is itself a
// static object (or a member of one) is destroyed before its manager at
// program exit. A handle that still lets go, or is made, after its manager
// was destroyed (see resourcemanager.h) never reaches the dead manager: the
// shared traits leave its object to the end of the process.
#pragma once

#include "engine/core/refcounted.h"

#include <cstddef>
#include <string>
#include <utility>

namespace Engine::Core {

template <class T> struct HandleTraits;

template <class T> class Handle {
public:
    Handle() { HandleTraits<T>::attach(); }
    Handle(std::nullptr_t)
        : Handle()
    {
    }
    // Takes one reference to an object the caller already has.
    explicit Handle(T* object)
        : Handle()
    {
        reset(object);
    }
    // Asks the kind's manager for the object of that name: loads it or shares
    // the one already loaded. Null when loading failed.
    explicit Handle(const std::string& name)
        : Handle(HandleTraits<T>::get(name))
    {
    }
    Handle(const Handle& other)
        : Handle()
    {
        reset(other.object);
    }
    Handle(Handle&& other) noexcept
        : object(other.object)
    {
        other.object = nullptr;
    }
    ~Handle() { reset(); }

    Handle& operator=(const Handle& other)
    {
        reset(other.object);
        return *this;
    }
    Handle& operator=(Handle&& other)
    {
        if (this != &other) {
            T* taken = other.object;
            other.object = nullptr;
            reset(taken);
            // The reference came with the move: drop the one reset added.
            // Ours is still held, so this never reaches zero.
            if (taken)
                taken->releaseRef();
        }
        return *this;
    }

    // Lets go of the current object, then takes the new one (or nothing).
    // Re-pointing a handle at the object it holds changes nothing.
    void reset(T* next = nullptr)
    {
        if (object && object == next)
            return;
        if (object) {
            T* old = object;
            object = nullptr;
            if (old->releaseRef() <= 0)
                HandleTraits<T>::release(old);
        }
        object = next;
        if (object)
            object->addRef();
    }

    T* get() const { return object; }
    T& operator*() const { return *object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.object == b.object; }
    friend bool operator!=(const Handle& a, const Handle& b) { return a.object != b.object; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.object == nullptr; }
    friend bool operator!=(const Handle& a, std::nullptr_t) { return a.object != nullptr; }
    friend bool operator==(std::nullptr_t, const Handle& a) { return a.object == nullptr; }
    friend bool operator!=(std::nullptr_t, const Handle& a) { return a.object != nullptr; }

private:
    T* object = nullptr;
};

// The traits of a kind whose manager is a ResourceManager. Each member asks
// Manager::isDestroyed() first and leaves a manager destroyed at program
// exit alone.
template <class T, class Manager> struct ManagedHandleTraits {
    // Makes the manager if it does not exist yet.
    static void attach();
    // Hands an object whose count dropped to zero to the manager, which
    // unlinks and deletes it.
    static void release(T* object);
};

// The traits of a kind whose handles are also made from a name.
template <class T, class Manager> struct NamedHandleTraits : ManagedHandleTraits<T, Manager> {
    // The manager's object of that name, loaded or shared; null when loading
    // failed or the manager is gone.
    static Handle<T> get(const std::string& name);
};

// Defined out of line, so that an extern instantiation in the object's
// header keeps them from being instantiated where the manager is unknown.
template <class T, class Manager> void ManagedHandleTraits<T, Manager>::attach()
{
    if (!Manager::isDestroyed())
        Manager::getInstance();
}

template <class T, class Manager> void ManagedHandleTraits<T, Manager>::release(T* object)
{
    if (!Manager::isDestroyed())
        Manager::getInstance().free(object, true);
}

template <class T, class Manager> Handle<T> NamedHandleTraits<T, Manager>::get(const std::string& name)
{
    if (Manager::isDestroyed())
        return nullptr;
    return Manager::getInstance().get(name);
}

} // namespace Engine::Core
