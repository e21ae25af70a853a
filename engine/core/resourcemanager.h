// ResourceManager: what the managers of shared objects have in common
// (BitmapManager, TextureManager, ImageManager, ShaderManager, SpriteManager).
//
// A manager lists every live object it made, in the order of making, and keys
// by name those made by name; neither list holds a reference. It hands out
// counted handles (engine/core/handle.h) and deletes an object as soon as the
// last handle lets go (free). What each kind loads, and the lines it writes,
// belong to the derived manager, which provides (reachable from this base):
//   void logRefusal(const T& object) const;     count still above zero
//   void logUnlink(const std::string& key) const;   name erased (may be empty)
//   void release(T& object);                    what the object owns outside the heap
//   void logDeletion(const T& object) const;    just before the delete
//
// Lifetime: each manager is a function-local static, made on first use and
// destroyed at program exit; its destructor releases the two lists but
// deletes none of the objects, which go with the process. Handles make their
// manager when they are constructed (HandleTraits::attach), so static objects
// holding handles are destroyed before it. A handle can still let go after
// the manager is gone (one kept in a container that was made before the
// manager, for instance); the destroyed flag, a plain static that stays valid
// to the very end, tells such a handle to leave its object alone rather than
// reach a destroyed manager. A manager that is never destroyed would also be
// safe, but would delete objects during exit, after the GL context is gone.
#pragma once

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace Engine::Core {

template <class Derived, class T> class ResourceManager {
public:
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    static Derived& getInstance()
    {
        static Derived instance;
        return instance;
    }
    // True once the manager has been destroyed at program exit.
    static bool isDestroyed() { return destroyed; }

    // Deletes an object whose count has dropped to zero or below; refuses
    // (with a line) one that is still referenced. Handles pass unlink true;
    // false deletes without touching the lists, which is only sound for an
    // object that neither list holds.
    void free(T* object, bool unlink)
    {
        if (!object)
            return;
        Derived& self = static_cast<Derived&>(*this);
        if (object->getRefCount() > 0) {
            self.logRefusal(*object);
            return;
        }
        if (unlink) {
            for (auto it = named.begin(); it != named.end(); ++it) {
                if (it->second == object) {
                    self.logUnlink(it->first);
                    named.erase(it);
                    break;
                }
            }
            auto at = std::find(all.begin(), all.end(), object);
            if (at != all.end())
                all.erase(at);
        }
        self.release(*object);
        self.logDeletion(*object);
        delete object;
    }

    // The listed object made under that exact name, or null.
    T* find(const std::string& name) const
    {
        auto it = named.find(name);
        return it == named.end() ? nullptr : it->second;
    }
    bool contains(const T* object) const { return std::find(all.begin(), all.end(), object) != all.end(); }
    // Every live object the manager made, in the order of making.
    const std::vector<T*>& getAll() const { return all; }
    size_t getNamedCount() const { return named.size(); }

    // Test seam: the next `count` objects fail to be made as if memory had run out.
    static void failAllocations(int count) { failing = count; }

protected:
    ResourceManager() = default;
    ~ResourceManager() { destroyed = true; }

    // Runs make() (which news the object); null when memory ran out.
    template <class Make> static T* allocate(Make make)
    {
        try {
            if (failing > 0) {
                --failing;
                throw std::bad_alloc();
            }
            return make();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    void add(T* object) { all.push_back(object); }
    void add(T* object, const std::string& name)
    {
        all.push_back(object);
        named[name] = object;
    }

    // Deletes an object that failed to load and was never listed.
    static void discard(T* object) { delete object; }

private:
    std::vector<T*> all;
    std::map<std::string, T*> named;
    static inline bool destroyed = false;
    static inline int failing = 0;
};

} // namespace Engine::Core
