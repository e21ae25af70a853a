// Feeds arbitrary bytes to Lua::runString as a chunk, on a fresh host per
// input. Precompiled chunks must be refused; text chunks are parsed and run
// in a sandbox that keeps a run finite and inside the process: no os, io,
// package, debug or file and chunk loaders (load could still take binary
// chunks), no print, no string pattern matching (its C loops can take
// exponential time where no hook reaches), at most a million instructions
// (a count hook) and 64 MB of Lua memory (an allocator with a budget).
#include "engine/utils/lua.h"
#include "fuzz/fuzzlog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long long MEMORY_LIMIT = 64ll << 20;
constexpr int HOOK_EVERY = 1000;
constexpr int HOOK_CALLS = 1000;

struct Budget {
    lua_Alloc original = nullptr;
    void* original_ud = nullptr;
    long long used = 0;
    int hookCalls = 0;
};

Budget budget;

// Refuses growth past the limit; shrinking and freeing never fail.
void* budgetAlloc(void*, void* ptr, size_t osize, size_t nsize)
{
    const long long old = ptr ? static_cast<long long>(osize) : 0;
    if (static_cast<long long>(nsize) > old
        && budget.used + static_cast<long long>(nsize) - old > MEMORY_LIMIT)
        return nullptr;
    void* block = budget.original(budget.original_ud, ptr, osize, nsize);
    if (block || nsize == 0)
        budget.used += static_cast<long long>(nsize) - old;
    return block;
}

// Once the budget is spent every later hook raises again, so finalizers
// run at close end as quickly.
void countHook(lua_State* L, lua_Debug*)
{
    if (++budget.hookCalls > HOOK_CALLS)
        luaL_error(L, "instruction budget spent");
}

void sandbox(lua_State* L)
{
    for (const char* name :
        { "os", "io", "package", "debug", "require", "dofile", "loadfile", "load", "print" }) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "string");
    for (const char* name : { "find", "match", "gmatch", "gsub" }) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
    budget.original = lua_getallocf(L, &budget.original_ud);
    budget.used = 0;
    budget.hookCalls = 0;
    lua_setallocf(L, budgetAlloc, nullptr);
    lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_EVERY);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietFuzzLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string chunk(reinterpret_cast<const char*>(data), size);
    Lua lua;
    if (!lua.init())
        return 0;
    sandbox(lua.getState());
    const bool ran = lua.runString(chunk);
    // A chunk that starts with the signature byte is a binary one.
    if (ran && !chunk.empty() && chunk[0] == LUA_SIGNATURE[0])
        std::abort();
    lua.close();
    return 0;
}
