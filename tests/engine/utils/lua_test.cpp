// The Lua host: chunks that succeed and fail in every way a script can fail,
// calls of globals and registry references with pushed arguments, native
// functions called back from scripts, values set under dotted paths and in
// the registry, and the text forms of stack values. Every test checks the
// stack height the host leaves behind and the exact log lines. The last
// suite checks that the game executable exports Lua's whole C interface.
#include "engine/utils/lua.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string CHUNK = "[string \"<inline script>\"]:1: ";

// Native functions handed to scripts. They keep no C++ object with a
// destructor in their frames: Lua leaves them with longjmp on an error.
int hostAdd(lua_State* L)
{
    // luaL_checkinteger raises a Lua error when an argument is not an integer. The "bad argument
    // #2 to 'add'" case relies on this.
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}

// luaL_error puts the position of the calling Lua code in front of the message, so the logged line
// starts with CHUNK.
int hostRefuse(lua_State* L) { return luaL_error(L, "host refused %d", 7); }

int hostRaisePointer(lua_State* L)
{
    // The marker is static, so the pointer stays valid after the function returns. A light
    // userdata error value has no string form to log.
    static int marker;
    lua_pushlightuserdata(L, &marker);
    return lua_error(L);
}

// Adds its argument to the counter stored in the registry under "counter".
int hostCount(lua_State* L)
{
    // Expects the registry field "counter" to hold a pointer to an int, stored through
    // setRegistryValue before any script calls count. Returning 0 results discards the fetched
    // value.
    lua_getfield(L, LUA_REGISTRYINDEX, "counter");
    int* counter = static_cast<int*>(lua_touserdata(L, -1));
    *counter += static_cast<int>(luaL_checkinteger(L, 1));
    return 0;
}

class LuaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an opened state. L is the raw handle the tests use alongside the
        // host's own calls.
        ASSERT_TRUE(lua.init());
        L = lua.getState();
        ASSERT_NE(L, nullptr);
    }

    // The height of the raw stack, which most tests check after each host call.
    int top() const { return lua_gettop(L); }

    // The global's value as a type name and text, read with the raw API.
    std::string global(const char* name)
    {
        lua_getglobal(L, name);
        // valueToString reads index -1 without popping it, so the pop restores the height.
        std::string text = lua.valueToString(-1);
        lua_pop(L, 1);
        return text;
    }

    Lua lua;
    lua_State* L = nullptr;
};

TEST(LuaClosed, ClosedHostRefusesWorkAndResets)
{
    LogCapture cap(31);
    Lua lua;
    EXPECT_EQ(lua.getState(), nullptr);
    // Before init every call is refused, and each refusal logs the same "no state" line.
    EXPECT_FALSE(lua.runString("return 1"));
    EXPECT_FALSE(lua.callFunction("print"));
    // A push without a state is not counted as an argument.
    lua.pushInteger(1);
    EXPECT_EQ(lua.getArgumentCount(), 0);
    // Without a state, every index reads as no value.
    EXPECT_EQ(lua.valueToString(1), "[Type: no value]");

    ASSERT_TRUE(lua.init());
    lua.pushInteger(1);
    // The integer pushed first stays on the stack, and the syntax error becomes the fourth log
    // line.
    EXPECT_FALSE(lua.runString("x ="));
    // close drops the state and resets both the status and the argument count, even after a
    // failure.
    lua.close();
    EXPECT_EQ(lua.getState(), nullptr);
    EXPECT_EQ(lua.getStatus(), 0);
    EXPECT_EQ(lua.getArgumentCount(), 0);
    EXPECT_EQ(cap.messages(),
        (Lines { "ERR: <inline script>: Brak stanu Lua", "ERR: <inline script>: Brak stanu Lua",
            "ERR: <inline script>: Brak stanu Lua",
            "ERR: <inline script>: Blad skladni: " + CHUNK + "unexpected symbol near <eof>" }));
}

TEST_F(LuaTest, OpensEveryStandardLibraryWithTheCompatibilityParts)
{
    // Counts ten library tables and calls bit32.band, math.pow and math.ldexp, which exist only
    // when the compatibility parts are built in. 12 & 10 is 8 (1100 & 1010 = 1000), 2^10 is 1024,
    // and 1 * 2^3 is 8.
    ASSERT_TRUE(lua.runString("local n = 0 "
                              "for _, name in ipairs({'string', 'table', 'math', 'io', 'os', 'coroutine', "
                              "'debug', 'package', 'utf8', 'bit32'}) do "
                              "  if type(_G[name]) == 'table' then n = n + 1 end "
                              "end "
                              "return n, bit32.band(12, 10), math.pow(2, 10), math.ldexp(1, 3)"));
    ASSERT_EQ(top(), 4);
    EXPECT_EQ(lua_tointeger(L, 1), 10);
    EXPECT_EQ(lua_tointeger(L, 2), 8);
    EXPECT_EQ(lua_tonumber(L, 3), 1024.0);
    EXPECT_EQ(lua_tonumber(L, 4), 8.0);
    // The compatibility macros of the C interface come with the header.
    lua_pushunsigned(L, 7u);
    EXPECT_EQ(lua_tounsigned(L, -1), 7u);
}

TEST_F(LuaTest, ChunkResultsStayOnTheStack)
{
    LogCapture cap(31);
    // runString leaves every returned value on the stack, and nil takes a slot like any other
    // value.
    ASSERT_TRUE(lua.runString("return 1, 'a', nil"));
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(lua.valueToString(2), "[String: \"a\"]");
    // A chunk that returns nothing adds nothing and leaves the earlier results in place.
    EXPECT_TRUE(lua.runString("local x = 1"));
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(lua.getStatus(), 0);
    EXPECT_TRUE(cap.messages().empty());
}

// One case: the chunk, the status getStatus must report, the single log line, and the Lua type of
// the error value left at index 1.
struct FailingChunk {
    const char* code;
    int status;
    std::string line;
    int errorType;
};

TEST_F(LuaTest, FailingChunksLogOneLineKeepTheErrorValueAndBlockTheHost)
{
    const std::string run = "ERR: <inline script>: Problem z wykonaniem: ";
    // The statuses follow Lua 5.3's header: 3 is LUA_ERRSYNTAX, 2 is LUA_ERRRUN and 5 is
    // LUA_ERRGCMM. A number is logged as its text. Any other non-string value is logged as "(error
    // object is a ... value)" unless its __tostring returns a string, including when __tostring
    // raises or returns a non-string. The value itself stays unconverted on the stack.
    const FailingChunk cases[] = {
        { "x = ", 3, "ERR: <inline script>: Blad skladni: " + CHUNK + "unexpected symbol near <eof>",
            LUA_TSTRING },
        { "return (1", 3, "ERR: <inline script>: Blad skladni: " + CHUNK + "')' expected near <eof>",
            LUA_TSTRING },
        { "error('boom')", 2, run + CHUNK + "boom", LUA_TSTRING },
        { "local t return t.x", 2, run + CHUNK + "attempt to index a nil value (local 't')", LUA_TSTRING },
        { "error({ code = 1 })", 2, run + "(error object is a table value)", LUA_TTABLE },
        { "error(nil)", 2, run + "(error object is a nil value)", LUA_TNIL },
        { "error(true)", 2, run + "(error object is a boolean value)", LUA_TBOOLEAN },
        { "error(42)", 2, run + "42", LUA_TNUMBER },
        { "error(2.5)", 2, run + "2.5", LUA_TNUMBER },
        { "error(setmetatable({}, { __tostring = function() return 'custom' end }))", 2, run + "custom",
            LUA_TTABLE },
        { "error(setmetatable({}, { __tostring = function() error('again') end }))", 2,
            run + "(error object is a table value)", LUA_TTABLE },
        { "error(setmetatable({}, { __tostring = function() return {} end }))", 2,
            run + "(error object is a table value)", LUA_TTABLE },
        { "setmetatable({}, { __gc = function() error('gc') end }) collectgarbage()", 5,
            "ERR: <inline script>: Problem z garbage collectorem: error in __gc metamethod (" + CHUNK + "gc)",
            LUA_TSTRING },
    };
    for (const FailingChunk& c : cases) {
        SCOPED_TRACE(c.code);
        // A failure blocks the host, so every case calls init again.
        ASSERT_TRUE(lua.init());
        L = lua.getState();
        LogCapture cap(31);
        EXPECT_FALSE(lua.runString(c.code));
        EXPECT_EQ(lua.getStatus(), c.status);
        // Only the error value is left on the stack.
        ASSERT_EQ(top(), 1);
        EXPECT_EQ(lua_type(L, 1), c.errorType);
        EXPECT_EQ(cap.messages(), Lines { c.line });

        // Blocked: nothing runs and nothing more is logged until init.
        EXPECT_FALSE(lua.runString("ran = true"));
        EXPECT_FALSE(lua.callFunction("print"));
        EXPECT_EQ(top(), 1);
        EXPECT_EQ(cap.messages().size(), 1u);
        lua.close();
    }
    // A fresh init after the loop lifts the block.
    ASSERT_TRUE(lua.init());
    EXPECT_TRUE(lua.runString("return 1"));
}

TEST_F(LuaTest, APrecompiledChunkIsRefusedAsASyntaxError)
{
    // string.dump returns bytecode, which starts with the ESC byte of Lua's binary signature.
    ASSERT_TRUE(lua.runString("return string.dump(function() return 1 end)"));
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    const std::string binary(bytes, length);
    ASSERT_EQ('\x1b', binary[0]);
    lua_settop(L, 0);

    LogCapture cap(31);
    // runString loads in text-only mode, so the bytecode fails to load and counts as a syntax
    // error. The message has no position prefix because it comes from the loader, not from the
    // code.
    EXPECT_FALSE(lua.runString(binary));
    EXPECT_EQ(lua.getStatus(), LUA_ERRSYNTAX);
    EXPECT_EQ(cap.messages(),
        Lines { "ERR: <inline script>: Blad skladni: attempt to load a binary chunk (mode is 't')" });
}

// Lets the state allocate only `limit` bytes more than when it was set.
struct Budget {
    // Bytes counted since the budget was installed. The count can drop below zero when blocks
    // allocated before the switch are freed, which only leaves more room.
    long long used = 0;
    long long limit = 0;
};

void* limitedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    Budget* budget = static_cast<Budget*>(ud);
    // When ptr is null, Lua passes a type code in osize rather than a size, so the old size counts
    // as zero.
    const long long old = ptr ? static_cast<long long>(osize) : 0;
    // Lua asks for a free by passing nsize 0 and expects null back.
    if (nsize == 0) {
        budget->used -= old;
        free(ptr);
        return nullptr;
    }
    // Only growth is checked against the limit, because Lua expects a shrink to succeed. With
    // 250000 bytes used and a 262144 limit, growing a block from 1000 to 20000 bytes would reach
    // 269000, so the allocator returns null.
    if (static_cast<long long>(nsize) > old
        && budget->used + static_cast<long long>(nsize) - old > budget->limit)
        return nullptr;
    void* block = realloc(ptr, nsize);
    // The count changes only on success, so a failed realloc leaves it as it was.
    if (block)
        budget->used += static_cast<long long>(nsize) - old;
    return block;
}

TEST_F(LuaTest, RunningOutOfMemoryIsAnErrorLineNotAnAbort)
{
    LogCapture cap(31);
    Budget budget;
    // 256 KiB, far less than the table below needs.
    budget.limit = 256 * 1024;
    lua_setallocf(L, limitedAlloc, &budget);
    // Ten million entries keep the table growing until an allocation fails partway through the
    // chunk.
    EXPECT_FALSE(lua.runString("local t = {} for i = 1, 1e7 do t[i] = i end"));
    EXPECT_EQ(lua.getStatus(), LUA_ERRMEM);
    EXPECT_EQ(top(), 1);

    // A string argument that cannot be made is not pushed.
    ASSERT_TRUE(lua.init());
    L = lua.getState();
    // A zero budget allows no growth at all from here on.
    Budget none;
    lua_setallocf(L, limitedAlloc, &none);
    // The 100-byte string needs a new block, so the push fails, is logged, and sets the status to
    // the memory error.
    lua.pushString(std::string(100, 'x'));
    EXPECT_EQ(lua.getArgumentCount(), 0);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(lua.getStatus(), LUA_ERRMEM);
    EXPECT_EQ(cap.messages(),
        (Lines { "ERR: <inline script>: Problem z alokacja pamieci: not enough memory",
            "ERR: <inline script>: Problem z alokacja pamieci: not enough memory" }));
    lua.close();
}

TEST_F(LuaTest, ArgumentsPushedPastTheStackLimitAreRefused)
{
    LogCapture cap(31);
    int pushed = 0;
    // After each push, an unchanged count means the push was refused, so pushed ends as the number
    // of pushes that succeeded.
    while (pushed < 2000000) {
        lua.pushInteger(pushed);
        if (lua.getArgumentCount() == pushed)
            break;
        ++pushed;
    }
    // Lua's stack limit lies between these bounds, so the loop stops on a refusal and not at its
    // own cap.
    EXPECT_GT(pushed, 100000);
    EXPECT_LT(pushed, 2000000);
    EXPECT_EQ(top(), pushed);
    EXPECT_EQ(lua.getStatus(), LUA_ERRMEM);
    // Only the first refusal is logged.
    EXPECT_EQ(cap.messages(), Lines { "ERR: <inline script>: Problem z alokacja pamieci: stack overflow" });
}

TEST_F(LuaTest, CallFunctionPassesThePushedArgumentsInOrder)
{
    ASSERT_TRUE(lua.runString("function f(a, b) return a * 10 + b end "
                              "function g(...) local t = {} "
                              "  for i = 1, select('#', ...) do t[i] = type((select(i, ...))) end "
                              "  return table.concat(t, ',') end"));
    LogCapture cap(31);
    lua.pushInteger(1);
    lua.pushInteger(2);
    // Only pushes made through the host are counted. callFunction passes exactly those pushes and
    // resets the count.
    EXPECT_EQ(lua.getArgumentCount(), 2);
    ASSERT_TRUE(lua.callFunction("f"));
    EXPECT_EQ(lua.getArgumentCount(), 0);
    ASSERT_EQ(top(), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 12);

    lua.pushNumber(1.5f);
    lua.pushString("x");
    lua.pushInteger(3);
    ASSERT_TRUE(lua.callFunction("g"));
    ASSERT_EQ(top(), 2);
    EXPECT_EQ(lua.valueToString(2), "[String: \"number,string,number\"]");

    // Values below the arguments are not passed.
    lua.pop();
    lua.pushNumber(0.25f);
    ASSERT_TRUE(lua.callFunction("g"));
    EXPECT_EQ(lua.valueToString(-1), "[String: \"number\"]");
    EXPECT_EQ(top(), 2);
    EXPECT_TRUE(cap.messages().empty());
}

TEST_F(LuaTest, ArgumentsPoppedBeforeTheCallAreNotTakenFromBelowTheStack)
{
    ASSERT_TRUE(lua.runString("function count(...) return select('#', ...) end"));
    lua.pushInteger(1);
    lua.pushInteger(2);
    // Pops through the host do not lower the argument count, so it stays 2 on an empty stack. The
    // call then passes no values, since count returns 0, rather than reaching below the stack.
    lua.pop();
    lua.pop();
    lua.pop(); // on an empty stack: nothing
    EXPECT_EQ(lua.getArgumentCount(), 2);
    ASSERT_TRUE(lua.callFunction("count"));
    ASSERT_EQ(top(), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 0);
}

TEST_F(LuaTest, FailedCallsLeaveOnlyTheErrorValue)
{
    struct Case {
        const char* name;
        std::string line;
    };
    const std::string run = "ERR: <inline script>: Problem z wykonaniem: ";
    const Case cases[] = {
        { "missing", run + "attempt to call a nil value" },
        { "number", run + "attempt to call a number value" },
        { "raises", run + CHUNK + "no luck 5" },
        { "strict", run + CHUNK + "undeclared strict" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lua.init());
        L = lua.getState();
        ASSERT_TRUE(lua.runString("number = 4 function raises(a) error('no luck ' .. a) end"));
        // An __index that raises makes the lookup of the undefined name "strict" fail before any
        // call happens.
        if (std::string(c.name) == "strict") {
            ASSERT_TRUE(lua.runString(
                "setmetatable(_G, { __index = function(_, k) error('undeclared ' .. k) end })"));
        }
        // This boolean comes from the raw API, so it is not an argument. After the failure it and
        // the error value remain, giving a height of 2. "raises" receives 5 and "b" and reports
        // "no luck 5".
        lua_pushboolean(L, 1); // stays below the arguments
        LogCapture cap(31);
        lua.pushInteger(5);
        lua.pushString("b");
        EXPECT_FALSE(lua.callFunction(c.name));
        EXPECT_EQ(lua.getStatus(), LUA_ERRRUN);
        EXPECT_EQ(lua.getArgumentCount(), 0);
        ASSERT_EQ(top(), 2);
        EXPECT_EQ(lua_type(L, 1), LUA_TBOOLEAN);
        EXPECT_EQ(cap.messages(), Lines { c.line });
        // After a failure, later calls are refused without a new log line.
        EXPECT_FALSE(lua.callFunction("print"));
        EXPECT_EQ(cap.messages().size(), 1u);
    }
}

TEST_F(LuaTest, DefineFunctionWrapsTheBody)
{
    LogCapture cap(31);
    // The syntax error for the unclosed "(" is reported near 'end', which shows that
    // defineFunction puts the body inside a function that is closed by end.
    lua.defineFunction("seven", "return 7");
    ASSERT_TRUE(lua.callFunction("seven"));
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    lua.defineFunction("broken", "return (");
    EXPECT_EQ(lua.getStatus(), LUA_ERRSYNTAX);
    EXPECT_EQ(cap.messages(),
        Lines { "ERR: <inline script>: Blad skladni: " + CHUNK + "unexpected symbol near 'end'" });
}

TEST_F(LuaTest, IsFunctionLooksAtTheGlobalAndEmptiesTheStack)
{
    LogCapture cap(31);
    ASSERT_TRUE(lua.runString("n = 1 function f() end"));
    for (const char* name : { "f", "print", "n", "missing" }) {
        SCOPED_TRACE(name);
        // One raw push and one host push. isFunction empties the whole stack and resets the count
        // whatever its answer.
        lua_pushinteger(L, 1);
        lua.pushInteger(2);
        const bool function = std::string(name) == "f" || std::string(name) == "print";
        EXPECT_EQ(lua.isFunction(name), function);
        EXPECT_EQ(top(), 0);
        EXPECT_EQ(lua.getArgumentCount(), 0);
    }
    EXPECT_TRUE(cap.messages().empty());

    ASSERT_TRUE(
        lua.runString("setmetatable(_G, { __index = function(_, k) error('undeclared ' .. k) end })"));
    // With the raising __index, the lookup itself fails. isFunction returns false, logs a run
    // error and still empties the stack.
    EXPECT_FALSE(lua.isFunction("missing"));
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(lua.getStatus(), LUA_ERRRUN);
    EXPECT_EQ(cap.messages(),
        Lines { "ERR: <inline script>: Problem z wykonaniem: " + CHUNK + "undeclared missing" });
}

TEST_F(LuaTest, CallReferenceCallsTheRegistrySlot)
{
    ASSERT_TRUE(lua.runString("return function(a, b) return a - b end"));
    // luaL_ref pops the top value and returns the registry slot that now holds it.
    const int subtract = luaL_ref(L, LUA_REGISTRYINDEX);
    ASSERT_TRUE(lua.runString("return function() error('bad reference') end"));
    const int raises = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushinteger(L, 3);
    // A slot that holds a number, not a function.
    const int number = luaL_ref(L, LUA_REGISTRYINDEX);
    ASSERT_EQ(top(), 0);

    LogCapture cap(31);
    lua.pushInteger(5);
    lua.pushInteger(3);
    ASSERT_TRUE(lua.callReference(subtract));
    ASSERT_EQ(top(), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 2);
    EXPECT_EQ(lua.getArgumentCount(), 0);

    // No function in the slot: the whole stack goes.
    for (int reference : { number, LUA_NOREF, LUA_REFNIL, 12345 }) {
        // LUA_NOREF and LUA_REFNIL are luaL's special reference values, and 12345 is a slot never
        // assigned. None of them logs anything.
        lua.pushInteger(1);
        EXPECT_FALSE(lua.callReference(reference));
        EXPECT_EQ(top(), 0);
        EXPECT_EQ(lua.getArgumentCount(), 0);
    }
    EXPECT_TRUE(cap.messages().empty());

    // A call that raises is reported as a failure, and a failed host still
    // calls references.
    EXPECT_FALSE(lua.callReference(raises));
    // The error value stays on the stack as the only value.
    EXPECT_EQ(top(), 1);
    EXPECT_EQ(lua.getStatus(), LUA_ERRRUN);
    lua.pushInteger(9);
    lua.pushInteger(4);
    // Unlike callFunction, callReference still runs after a failure: 9 - 4 is 5, pushed above the
    // error value.
    EXPECT_TRUE(lua.callReference(subtract));
    EXPECT_EQ(lua_tointeger(L, -1), 5);
    EXPECT_EQ(top(), 2);
    EXPECT_EQ(
        cap.messages(), Lines { "ERR: <inline script>: Problem z wykonaniem: " + CHUNK + "bad reference" });
}

TEST_F(LuaTest, ScriptsCallNativeFunctionsSetThroughTheHost)
{
    int counter = 0;
    // The native function is stored as a Lua function under the dotted path, and the host table is
    // created for it.
    lua.setValue("host.add", hostAdd);
    lua.setValue("host.refuse", hostRefuse);
    lua.setValue("host.raisePointer", hostRaisePointer);
    lua.setValue("count", hostCount);
    // Stores the pointer that hostCount reads. count(2) and count(3) add up to 5.
    lua.setRegistryValue("counter", static_cast<void*>(&counter));
    ASSERT_EQ(top(), 0);

    ASSERT_TRUE(lua.runString("count(2) count(3) return host.add(2, 3)"));
    EXPECT_EQ(lua_tointeger(L, -1), 5);
    EXPECT_EQ(counter, 5);
    lua_settop(L, 0);

    struct Case {
        const char* code;
        std::string message;
    };
    const Case cases[] = {
        { "host.refuse()", CHUNK + "host refused 7" },
        { "host.add(1, 'x')", CHUNK + "bad argument #2 to 'add' (number expected, got string)" },
        { "host.raisePointer()", "(error object is a userdata value)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // init clears the block left by the previous case's failure, and the natives are set again
        // after it.
        ASSERT_TRUE(lua.init());
        L = lua.getState();
        lua.setValue("host.add", hostAdd);
        lua.setValue("host.refuse", hostRefuse);
        lua.setValue("host.raisePointer", hostRaisePointer);
        LogCapture cap(31);
        EXPECT_FALSE(lua.runString(c.code));
        EXPECT_EQ(top(), 1);
        // hostAdd's message names 'add', the field it was stored under.
        EXPECT_EQ(cap.messages(), Lines { "ERR: <inline script>: Problem z wykonaniem: " + c.message });
    }
}

TEST_F(LuaTest, SetValueStoresEveryKindUnderNestedPaths)
{
    int object = 0;
    LogCapture cap(31);
    lua.setValue("n", 42);
    lua.setValue("x", 1.5f);
    lua.setValue("s", std::string("tekst"));
    lua.setValue("p", static_cast<void*>(&object));
    // The intermediate tables a and a.b are created on demand, and the next path reuses them.
    lua.setValue("a.b.c", 5);
    lua.setValue("a.b.d", 6);
    // Empty segments from leading, repeated and trailing dots are skipped, so this value lands at
    // a.b.e.
    lua.setValue("..a...b.e.", 7);
    // The empty path stores the value under the empty-string global key, _G[''].
    lua.setValue("", 8);
    EXPECT_EQ(top(), 0);

    // math.type confirms that 42 stays an integer.
    ASSERT_TRUE(lua.runString("return math.type(n), x, s, type(p), a.b.c, a.b.d, a.b.e, _G['']"));
    EXPECT_EQ(lua.valueToString(1), "[String: \"integer\"]");
    EXPECT_EQ(lua.valueToString(2), "[Number: 1.5]");
    EXPECT_EQ(lua.valueToString(3), "[String: \"tekst\"]");
    EXPECT_EQ(lua.valueToString(4), "[String: \"userdata\"]");
    EXPECT_EQ(lua_tointeger(L, 5), 5);
    EXPECT_EQ(lua_tointeger(L, 6), 6);
    EXPECT_EQ(lua_tointeger(L, 7), 7);
    EXPECT_EQ(lua_tointeger(L, 8), 8);
    lua_settop(L, 0);
    lua_getglobal(L, "p");
    EXPECT_EQ(lua_touserdata(L, -1), &object);
    lua_settop(L, 0);
    // Each setValue logs its path with the number of non-empty segments: "a.b.c" has 3,
    // "..a...b.e." has 3 and "" has 0.
    EXPECT_EQ(cap.messages(),
        (Lines { "DBG: [n : 1]", "DBG: [x : 1]", "DBG: [s : 1]", "DBG: [p : 1]", "DBG: [a.b.c : 3]",
            "DBG: [a.b.d : 3]", "DBG: [..a...b.e. : 3]", "DBG: [ : 0]" }));
}

TEST_F(LuaTest, SetValueThroughSomethingOtherThanATableChangesNothing)
{
    ASSERT_TRUE(lua.runString("a = 3 s = 'text'"));
    lua_pushinteger(L, 1);
    LogCapture cap(31);
    // a holds a number, not a table, so nothing is stored and the status stays 0. The log line and
    // the raw push both remain.
    lua.setValue("a.b", 1.5f);
    lua.setValue("s.len.x", 1);
    EXPECT_EQ(top(), 1);
    EXPECT_EQ(lua.getStatus(), 0);
    EXPECT_EQ(global("a"), "[Number: 3]");
    EXPECT_EQ(global("s"), "[String: \"text\"]");
    EXPECT_EQ(cap.messages(), (Lines { "DBG: [a.b : 2]", "DBG: [s.len.x : 3]" }));
}

TEST_F(LuaTest, SetValueIntoATableWhoseMetamethodsRaise)
{
    ASSERT_TRUE(lua.runString("ro = setmetatable({}, { __newindex = function() error('read only') end, "
                              "  __index = function() error('no reading') end })"));
    const std::string run = "ERR: <inline script>: Problem z wykonaniem: " + CHUNK;
    struct Case {
        const char* path;
        Lines lines;
    };
    // For ro.x, the final store calls __newindex and raises. For ro.sub.x, reading ro.sub calls
    // __index and raises before any store. Both cases leave the raw push and report a run error.
    const Case cases[] = {
        { "ro.x", { "DBG: [ro.x : 2]", run + "read only" } },
        { "ro.sub.x", { "DBG: [ro.sub.x : 3]", run + "no reading" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture cap(31);
        lua_pushinteger(L, 1);
        lua.setValue(c.path, 1);
        EXPECT_EQ(top(), 1);
        EXPECT_EQ(lua.getStatus(), LUA_ERRRUN);
        EXPECT_EQ(cap.messages(), c.lines);
        lua_settop(L, 0);
    }
}

TEST_F(LuaTest, OpenPathLeavesTheTableAndTheKey)
{
    // The missing tables ui and ui.colors are created. The innermost table and the last key are
    // left on the stack, ready for a store.
    ASSERT_TRUE(lua.openPath("ui.colors.red"));
    ASSERT_EQ(top(), 2);
    EXPECT_EQ(lua_type(L, 1), LUA_TTABLE);
    EXPECT_EQ(lua.valueToString(2), "[String: \"red\"]");
    lua_settop(L, 0);
    ASSERT_TRUE(lua.runString("return type(ui.colors)"));
    EXPECT_EQ(lua.valueToString(1), "[String: \"table\"]");
}

TEST_F(LuaTest, SetRegistryValueStoresEveryKind)
{
    int object = 0;
    lua.setRegistryValue("i", 3);
    lua.setRegistryValue("f", 0.5f);
    lua.setRegistryValue("s", std::string("wartosc"));
    lua.setRegistryValue("p", static_cast<void*>(&object));
    EXPECT_EQ(top(), 0);
    lua_getfield(L, LUA_REGISTRYINDEX, "i");
    lua_getfield(L, LUA_REGISTRYINDEX, "f");
    lua_getfield(L, LUA_REGISTRYINDEX, "s");
    lua_getfield(L, LUA_REGISTRYINDEX, "p");
    // The value keeps its integer subtype in the registry, yet valueToString shows it as a Number
    // just like a float.
    EXPECT_TRUE(lua_isinteger(L, 1));
    EXPECT_EQ(lua.valueToString(1), "[Number: 3]");
    EXPECT_EQ(lua.valueToString(2), "[Number: 0.5]");
    EXPECT_EQ(lua.valueToString(3), "[String: \"wartosc\"]");
    EXPECT_EQ(lua_touserdata(L, 4), &object);
}

TEST_F(LuaTest, ValueToStringAndTheStackDump)
{
    int object = 0;
    lua_pushboolean(L, 1);
    lua_pushboolean(L, 0);
    lua_pushnumber(L, 0.1);
    lua_pushinteger(L, 3);
    lua_pushnumber(L, 1234567.0);
    lua_pushstring(L, "a b");
    lua_createtable(L, 0, 0);
    lua_pushnil(L);
    lua_pushcclosure(L, hostAdd, 0);
    lua_pushlightuserdata(L, &object);
    // Numbers are written with six significant digits, so 1234567.0 shows as 1.23457e+06, while
    // 0.1 and the integer 3 print plainly.
    const Lines expected
        = { "[Boolean: true]", "[Boolean: false]", "[Number: 0.1]", "[Number: 3]", "[Number: 1.23457e+06]",
              "[String: \"a b\"]", "[Table]", "[Type: nil]", "[Type: function]", "[Type: userdata]" };
    Lines lines = { "DBG: Lua.debugStackDump:" };
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(lua.valueToString(i), expected[i - 1]);
        char line[64];
        // Each dump line holds the index right-aligned in two columns, the value text and a
        // trailing space.
        snprintf(line, sizeof line, "DBG:   [%2d] %s ", i, expected[i - 1].c_str());
        lines.push_back(line);
    }
    // Negative indices count from the top, so -10 is the bottom of ten values.
    EXPECT_EQ(lua.valueToString(-10), "[Boolean: true]");
    EXPECT_EQ(lua.valueToString(LUA_REGISTRYINDEX), "[Table]");
    // Zero, past the top, below the bottom and far out of range all read as no value rather than
    // raising.
    for (int index : { 0, 11, -11, 1000000 })
        EXPECT_EQ(lua.valueToString(index), "[Type: no value]");
    EXPECT_EQ(top(), 10);

    LogCapture cap(31);
    lua.debugStackDump();
    EXPECT_EQ(cap.messages(), lines);
    EXPECT_EQ(top(), 10);
}

TEST_F(LuaTest, RunFileReadsNothing)
{
    LogCapture cap(31);
    // runFile returns false and logs one line without changing the stack height or the status.
    EXPECT_FALSE(lua.runFile("skrypt.lua"));
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(lua.getStatus(), 0);
    EXPECT_EQ(cap.messages(), Lines { "ERR: Nie udalo sie wczytac pliku \"skrypt.lua\"" });
}

// Names of the symbols that `command` lists as defined code ("T").
std::set<std::string> definedFunctions(const std::string& command)
{
    std::set<std::string> names;
    // popen runs the command through the shell. If it cannot start, the result is an empty set,
    // and the exact counts below then fail.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        char address[128], type[8], name[256];
        // nm prints the address, the type letter and the name. Lines without three fields are
        // skipped, and only "T" (code in the text section) is kept.
        if (sscanf(line, "%127s %7s %255s", address, type, name) == 3 && std::string(type) == "T")
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

bool isLuaInterface(const std::string& name)
{
    // rfind(prefix, 0) == 0 is a starts-with test. "luaL_" does not match "lua_" because its
    // fourth character is 'L'.
    return name.rfind("lua_", 0) == 0 || name.rfind("luaL_", 0) == 0 || name.rfind("luaopen_", 0) == 0;
}

TEST(LuaExports, TheExecutableExportsTheWholeLuaInterface)
{
    std::set<std::string> archive;
    for (const std::string& name :
        definedFunctions("nm --defined-only '" TULBENKI_LUA_ARCHIVE "' 2>/dev/null"))
        if (isLuaInterface(name))
            archive.insert(name);
    // -D reads the dynamic symbol table, which holds the symbols exported to scripts and modules
    // that link at run time.
    std::set<std::string> exported
        = definedFunctions("nm -D --defined-only '" TULBENKI_EXECUTABLE "' 2>/dev/null");

    int core = 0, auxiliary = 0, openers = 0;
    for (const std::string& name : archive) {
        core += name.rfind("lua_", 0) == 0;
        auxiliary += name.rfind("luaL_", 0) == 0;
        openers += name.rfind("luaopen_", 0) == 0;
        EXPECT_TRUE(exported.count(name)) << name << " is not exported";
    }
    // Exact counts make the test fail when nm finds nothing, instead of passing over an empty set.
    EXPECT_EQ(core, 91);
    EXPECT_EQ(auxiliary, 44);
    EXPECT_EQ(openers, 11);
    // These names, including the bit32 and utf8 openers, are also checked directly against the
    // exports.
    for (const char* name : { "lua_absindex", "lua_yieldk", "luaL_addlstring", "luaL_where", "luaopen_base",
             "luaopen_bit32", "luaopen_coroutine", "luaopen_debug", "luaopen_io", "luaopen_math",
             "luaopen_os", "luaopen_package", "luaopen_string", "luaopen_table", "luaopen_utf8" })
        EXPECT_TRUE(exported.count(name)) << name;
}

} // namespace
