// Counting and sharing rules of the handle template and the manager base,
// on a kind of their own so that the rules are seen without any loading.
#include "engine/core/handle.h"
#include "engine/core/resourcemanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Declared here so that the HandleTraits specialisation below can name Probe and ProbeManager
// before their definitions, which come in the second anonymous block.
struct Probe;
class ProbeManager;
using ProbePtr = Engine::Core::Handle<Probe>;

// A kind whose manager reports itself destroyed while a test wants it to,
// and counts what the handles ask of it.
struct Late;
using LatePtr = Engine::Core::Handle<Late>;
class LateManager;

} // namespace

// The same shared traits as the engine's kinds.
template <> struct Engine::Core::HandleTraits<Probe> : Engine::Core::NamedHandleTraits<Probe, ProbeManager> {
};
// Late uses the same named traits as Probe, but through LateManager, whose static getInstance and
// isDestroyed are plain counters and flags. The exit test uses this to see whether handles still
// call the manager once it reports itself destroyed.
template <> struct Engine::Core::HandleTraits<Late> : Engine::Core::NamedHandleTraits<Late, LateManager> {
};

namespace {

// What happened, in order: "free a", "delete a", "refuse a 1", "unlink a".
std::vector<std::string> events;

// Each destruction appends "delete <name>" to events, so the tests can check where deletion falls
// relative to the manager's unlink and free records.
struct Probe : Engine::Core::RefCounted {
    explicit Probe(const std::string& name)
        : name(name)
    {
    }
    ~Probe() override { events.push_back("delete " + name); }
    std::string name;
};

// The manager hooks are private and append to events, so each test sees the order of unlink, free,
// refusal and delete. The base class is a friend so that it can call these hooks and the private
// constructor. Tests reach the one instance through getInstance.
class ProbeManager : public Engine::Core::ResourceManager<ProbeManager, Probe> {
public:
    // A name that is already registered gives a new handle on the existing probe, so the reference
    // count goes up by one. An unknown name is built through allocate and then registered under
    // that name. The allocation-failure test expects allocate to give null once after
    // failAllocations(1); here that becomes a null handle, and no name is added.
    ProbePtr get(const std::string& name)
    {
        if (Probe* found = find(name))
            return ProbePtr(found);
        Probe* probe = allocate([&] { return new Probe(name); });
        if (!probe)
            return nullptr;
        add(probe, name);
        return ProbePtr(probe);
    }
    // The probe is added without a name, so it shows in getAll but cannot be found by
    // ProbePtr(name). The tests use this for objects that must never be shared by name.
    ProbePtr make(const std::string& name)
    {
        Probe* probe = new Probe(name);
        add(probe);
        return ProbePtr(probe);
    }

private:
    friend class Engine::Core::ResourceManager<ProbeManager, Probe>;
    ProbeManager() = default;
    // Records the count at the moment free refuses. A probe held by one handle gives "refuse busy
    // 1".
    void logRefusal(const Probe& probe) const
    {
        events.push_back("refuse " + probe.name + " " + std::to_string(probe.getRefCount()));
    }
    void logUnlink(const std::string& key) const { events.push_back("unlink " + key); }
    // Only logs the free. The "delete" record comes from ~Probe, so the tests expect "free x"
    // before "delete x".
    void release(Probe& probe) { events.push_back("free " + probe.name); }
    // Left empty so that deletion is recorded only once, by the destructor.
    void logDeletion(const Probe&) const { }
};

struct Late : Engine::Core::RefCounted { };

// Counts every getInstance call in requests and reports destroyed from a flag that the test sets.
// Both are static inline so the test can read and reset them without an instance.
class LateManager {
public:
    static LateManager& getInstance()
    {
        // The count goes up before the static local, so the first call, which constructs the
        // instance, is counted too.
        ++requests;
        static LateManager instance;
        return instance;
    }
    static bool isDestroyed() { return destroyed; }
    // Deletes whatever it is given. The bool argument is ignored.
    void free(Late* late, bool) { delete late; }
    LatePtr get(const std::string&) { return LatePtr(new Late); }

    static inline bool destroyed = false;
    static inline int requests = 0;
};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // The manager is a process-wide singleton, so a probe left behind by one test would show up in
    // the next. This check keeps each test responsible for letting go of everything it made.
    void TearDown() override { EXPECT_TRUE(ProbeManager::getInstance().getAll().empty()); }
    ProbeManager& manager() { return ProbeManager::getInstance(); }
};

TEST_F(HandleTest, SharedByNameUntilTheLastHandleLetsGo)
{
    // Two requests for one name give one object: the second finds the first, so the count is 2 and
    // there is one named entry.
    ProbePtr a("tile");
    ProbePtr b("tile");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_EQ(1u, manager().getNamedCount());

    // Dropping one of two handles only lowers the count. Nothing is unlinked or freed yet.
    a.reset();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(1, b->getRefCount());

    b.reset();
    // The last release unlinks the name first, then frees, then deletes. After that a lookup of
    // "tile" finds nothing.
    EXPECT_EQ((std::vector<std::string> { "unlink tile", "free tile", "delete tile" }), events);
    EXPECT_EQ(nullptr, manager().find("tile"));
    EXPECT_EQ(0u, manager().getNamedCount());

    // The name is made anew at the next request.
    ProbePtr again("tile");
    // The name was unlinked, so this request builds a fresh object starting at one reference.
    EXPECT_EQ(1, again->getRefCount());
    EXPECT_TRUE(manager().contains(again.get()));
}

TEST_F(HandleTest, CopiesCountAndNullsStayNull)
{
    // Null handles can be copied, compared and reset without reaching the manager, so events stay
    // empty.
    ProbePtr none;
    ProbePtr copy(none);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy == nullptr);
    none.reset();
    none.reset(nullptr);
    EXPECT_TRUE(events.empty());

    ProbePtr held = manager().make("a");
    {
        ProbePtr second(held);
        ProbePtr third;
        third = second;
        // held, second and third share one object, so the count is 3. When the block ends, the two
        // inner handles drop it back to 1.
        EXPECT_EQ(3, held->getRefCount());
    }
    EXPECT_EQ(1, held->getRefCount());
    ProbePtr& alias = held;
    // Self-assignment through a reference, and reset to the pointer already held, must both leave
    // the count at 1 with nothing freed.
    held = alias;
    EXPECT_EQ(1, held->getRefCount());
    held.reset(held.get());
    EXPECT_EQ(1, held->getRefCount());
    EXPECT_TRUE(events.empty());
}

TEST_F(HandleTest, ResetLetsGoOfTheOldBeforeTakingTheNew)
{
    ProbePtr handle = manager().make("old");
    ProbePtr other = manager().make("new");
    // The old object is released before the new one is taken: "old" is freed and deleted, and
    // "new" ends with two references (other and handle).
    handle.reset(other.get());
    EXPECT_EQ((std::vector<std::string> { "free old", "delete old" }), events);
    EXPECT_EQ(2, other->getRefCount());
    // Only "new" is left among the unnamed probes the manager holds.
    EXPECT_EQ(1u, manager().getAll().size());
}

TEST_F(HandleTest, MovesHandTheReferenceOver)
{
    ProbePtr source = manager().make("m");
    // A move leaves the source null and adds no reference, so the count stays 1.
    ProbePtr moved(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(1, moved->getRefCount());

    ProbePtr target = manager().make("t");
    // Move-assigning into target drops the object target held, so "t" is freed and deleted.
    target = std::move(moved);
    EXPECT_EQ((std::vector<std::string> { "free t", "delete t" }), events);
    EXPECT_EQ(1, target->getRefCount());

    // Two handles on one object: the move leaves one reference.
    ProbePtr same(target);
    // The count is 2 before this move. Moving one handle onto another that holds the same object
    // must drop one reference, leaving 1. The self-move after it must change nothing.
    target = std::move(same);
    EXPECT_EQ(1, target->getRefCount());
    ProbePtr& alias = target;
    target = std::move(alias);
    EXPECT_EQ(1, target->getRefCount());
}

TEST_F(HandleTest, FreeRefusesAReferencedObject)
{
    ProbePtr held = manager().make("busy");
    // With one handle still held, free only records a refusal and the probe stays registered. The
    // handle releases it normally when the test ends.
    manager().free(held.get(), true);
    EXPECT_EQ((std::vector<std::string> { "refuse busy 1" }), events);
    EXPECT_TRUE(manager().contains(held.get()));
}

TEST_F(HandleTest, UnlinkKeepsTheOrderOfTheRest)
{
    ProbePtr a = manager().make("a");
    ProbePtr b("b");
    ProbePtr c = manager().make("c");
    // b sits between a and c in the manager's list. Removing it must keep a at index 0 and c at
    // index 1.
    b.reset();
    ASSERT_EQ(2u, manager().getAll().size());
    EXPECT_EQ(a.get(), manager().getAll()[0]);
    EXPECT_EQ(c.get(), manager().getAll()[1]);
}

TEST_F(HandleTest, AllocationFailureGivesNull)
{
    // One failure is armed. The failed request registers no name, so the next request for "x"
    // allocates again and succeeds.
    ProbeManager::failAllocations(1);
    ProbePtr lost("x");
    EXPECT_FALSE(lost);
    EXPECT_EQ(0u, manager().getNamedCount());
    ProbePtr found("x");
    EXPECT_TRUE(found);
}

} // namespace

namespace {

TEST(HandleExitTest, HandlesNeverReachADestroyedManager)
{
    LateManager::destroyed = false;
    LateManager::requests = 0;
    // While the manager is alive, building a named handle calls getInstance at least once.
    // whileAlive stores that count.
    LatePtr early("early");
    ASSERT_TRUE(early);
    Late* kept = early.get();
    const int whileAlive = LateManager::requests;
    EXPECT_GT(whileAlive, 0);

    // As after the manager's destruction at program exit: handles made,
    // asked by name or letting go leave it alone.
    LateManager::destroyed = true;
    // With the flag set, a null handle, a named request and a reset must make no further
    // getInstance call: requests stays at whileAlive, and the named request gives null.
    LatePtr made;
    LatePtr named("late");
    EXPECT_FALSE(named);
    early.reset();
    EXPECT_EQ(LateManager::requests, whileAlive);
    // The reset dropped the reference to 0 but did not free the object, because the manager was
    // not asked. So the test deletes kept itself, after clearing the flag for later tests.
    EXPECT_EQ(kept->getRefCount(), 0);

    LateManager::destroyed = false;
    delete kept;
}

} // namespace
