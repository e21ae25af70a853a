/*
 * Hosts one Lua state for the engine: init opens it, the push methods stage arguments counted in
 * argumentCount, and the run and call methods take them from the stack and leave results there.
 * Every step that can raise a Lua error goes through protectedCall, which pushes one of the small
 * C functions below with its data as light user data and runs it under lua_pcall. Failures set
 * status, and checkStatus logs them using errorText. While status is not LUA_OK, runString and
 * callFunction refuse to run. Values to store reach those C functions as a Value built by its of-
 * helpers.
 */
#include "engine/utils/lua.h"

#include "engine/debug/log.h"
#include "engine/utils/tokenizer.h"

#include <locale>
#include <sstream>
#include <vector>

// A value to store, described with plain members only: it is read inside
// protected calls, where a Lua error unwinds the C++ frames with longjmp.
struct Lua::Value {
    enum Kind { INTEGER, NUMBER, STRING, POINTER, FUNCTION };

    Kind kind = INTEGER;
    lua_Integer integer = 0;
    lua_Number number = 0;
    // Points into the caller's std::string and is never owned, so it holds only while that string
    // lives.
    const char* text = nullptr;
    void* pointer = nullptr;
    lua_CFunction function = nullptr;
    // The registry key, for setRegistryValue.
    const char* key = nullptr;

    // Pushes only the member that kind selects and ignores the others; a FUNCTION goes in as a C
    // closure without upvalues.
    void push(lua_State* L) const
    {
        switch (kind) {
        case INTEGER:
            lua_pushinteger(L, integer);
            break;
        case NUMBER:
            lua_pushnumber(L, number);
            break;
        case STRING:
            lua_pushstring(L, text);
            break;
        case POINTER:
            lua_pushlightuserdata(L, pointer);
            break;
        case FUNCTION:
            lua_pushcclosure(L, function, 0);
            break;
        }
    }

    // Index 1 is the light user data that protectedCall places first, so this works only inside
    // functions run through it.
    static const Value& from(lua_State* L) { return *static_cast<const Value*>(lua_touserdata(L, 1)); }

    // (value) -> registry[key] = value.
    static int storeInRegistry(lua_State* L)
    {
        // The stack holds only the data; the key and then the value are pushed above it and stored
        // into the registry.
        const Value& value = from(L);
        lua_pushstring(L, value.key);
        value.push(L);
        lua_settable(L, LUA_REGISTRYINDEX);
        return 0;
    }

    // (value, table, key) -> table[key] = value.
    static int storeInTable(lua_State* L)
    {
        // protectedCall leaves the data at 1, the table at 2 and the key at 3. The value pushed at
        // 4 makes lua_settable assign table[key] and pop the key and the value.
        from(L).push(L);
        lua_settable(L, 2);
        return 0;
    }

    static Value ofInteger(int v)
    {
        Value value;
        value.kind = INTEGER;
        value.integer = static_cast<lua_Integer>(v);
        return value;
    }
    static Value ofNumber(float v)
    {
        Value value;
        value.kind = NUMBER;
        // Widened from float: 0.1f is stored as about 0.10000000149, which valueToString still
        // prints as 0.1 at six significant digits.
        value.number = static_cast<lua_Number>(v);
        return value;
    }
    static Value ofString(const std::string& v)
    {
        Value value;
        value.kind = STRING;
        // Only the pointer is kept. The string must outlive the push, as it does in the setters
        // that pass their own argument straight through.
        value.text = v.c_str();
        return value;
    }
    static Value ofPointer(void* v)
    {
        Value value;
        value.kind = POINTER;
        value.pointer = v;
        return value;
    }
    static Value ofFunction(lua_CFunction v)
    {
        Value value;
        value.kind = FUNCTION;
        value.function = v;
        return value;
    }
};

namespace {

// Chunk name used in error lines; close restores it, and it matches the default in the header.
const char* const CLOSED_CHUNK_NAME = "<inline script>";

// The functions below run inside protected calls; their first argument is
// the light user data handed to Lua::protectedCall. They hold no object with
// a destructor, since an error leaves them with longjmp.

int openLibraries(lua_State* L)
{
    // luaL_openlibs can raise on allocation, which is why init runs it through protectedCall.
    luaL_openlibs(L);
    return 0;
}

// (name) -> the global of that name.
int getGlobal(lua_State* L)
{
    // lua_getglobal may run an __index metamethod of the globals table, which can raise.
    lua_getglobal(L, static_cast<const char*>(lua_touserdata(L, 1)));
    return 1;
}

// (text) -> the text as a Lua string.
int pushText(lua_State* L)
{
    // lua_pushstring copies the text into Lua, so the C++ string is only read here.
    lua_pushstring(L, static_cast<const char*>(lua_touserdata(L, 1)));
    return 1;
}

// (tokens) -> the table that holds the last token and that token, creating
// the missing tables on the way; nothing when a step is neither a table nor
// nil.
int walkPath(lua_State* L)
{
    const std::vector<std::string>& tokens
        = *static_cast<const std::vector<std::string>*>(lua_touserdata(L, 1));
    // Starts from the globals table; each pass replaces the current table with the value of the
    // next step.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    const size_t count = tokens.size();
    // Every token but the last names a table: with "a.b.c" the loop visits a and b, and c becomes
    // the key.
    for (size_t i = 0; i + 1 < count; ++i) {
        lua_pushstring(L, tokens[i].c_str());
        lua_gettable(L, -2);
        const int type = lua_type(L, -1);
        // A nil step gets a fresh table, stored into its parent under the same name; the copy left
        // on top becomes the current table.
        if (type == LUA_TNIL) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 0);
            lua_pushstring(L, tokens[i].c_str());
            lua_pushvalue(L, -2);
            // Index -4 is the parent, with the new table, the name and the table copy above it.
            lua_settable(L, -4);
        } else if (type != LUA_TTABLE) {
            // Returning no results leaves openPath's stack height unchanged, which it reports as
            // false; lua_pcall drops what was pushed here.
            return 0;
        }
        // Drops the parent so only one table stays; after the loop the stack holds the innermost
        // table, then the key.
        lua_remove(L, -2);
    }
    lua_pushstring(L, count > 0 ? tokens[count - 1].c_str() : "");
    return 2;
}

// (unused, value) -> a text for an error value that is not a string: what its
// __tostring gives, a number's digits, or its type.
int describeError(lua_State* L)
{
    // luaL_getmetafield pushes the field only when it is not nil, so the pop belongs to this
    // branch; luaL_tolstring then calls __tostring.
    if (luaL_getmetafield(L, 2, "__tostring") != LUA_TNIL) {
        lua_pop(L, 1);
        luaL_tolstring(L, 2, nullptr);
        return 1;
    }
    // Numbers are converted here because errorText takes only strings directly; 42 becomes "42".
    if (lua_type(L, 2) == LUA_TNUMBER) {
        luaL_tolstring(L, 2, nullptr);
        return 1;
    }
    // Any other value, such as a table without __tostring, is named by its type.
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 2));
    return 1;
}

} // namespace

Lua::~Lua() { close(); }

bool Lua::init()
{
    // Closing first lets init be called again, freeing any earlier state and clearing status.
    close();
    state = luaL_newstate();
    if (!state) {
        Log::error(LOG_HERE, "Nie udalo sie stworzyc state");
        return false;
    }
    const int code = protectedCall(openLibraries, nullptr, 0, 0);
    if (code != LUA_OK) {
        // fail logs and pops the error value before the state is thrown away.
        fail(code);
        close();
        return false;
    }
    return true;
}

void Lua::close()
{
    if (state)
        lua_close(state);
    state = nullptr;
    // Resetting status lifts the refusal to run chunks and call globals that an error leaves
    // behind.
    status = LUA_OK;
    argumentCount = 0;
    chunkName = CLOSED_CHUNK_NAME;
}

bool Lua::checkStatus()
{
    // LUA_OK and LUA_YIELD lie below LUA_ERRRUN and are not errors; LUA_ERRFILE, the highest code
    // handled, reaches the default branch.
    if (status < LUA_ERRRUN || status > LUA_ERRFILE)
        return true;
    // The error value is only read, so it stays on top for the caller.
    const std::string message = errorText();
    const char* name = chunkName.c_str();
    const char* text = message.c_str();
    switch (status) {
    case LUA_ERRRUN:
        Log::error(LOG_HERE, "%s: Problem z wykonaniem: %s", name, text);
        break;
    case LUA_ERRSYNTAX:
        Log::error(LOG_HERE, "%s: Blad skladni: %s", name, text);
        break;
    case LUA_ERRMEM:
        Log::error(LOG_HERE, "%s: Problem z alokacja pamieci: %s", name, text);
        break;
    case LUA_ERRGCMM:
        Log::error(LOG_HERE, "%s: Problem z garbage collectorem: %s", name, text);
        break;
    case LUA_ERRERR:
        Log::error(LOG_HERE, "%s: Problem obsluga bledu: %s", name, text);
        break;
    default:
        Log::error(LOG_HERE, "%s: Problem z wczytaniem pliku: %s", name, text);
        break;
    }
    return false;
}

void Lua::pushInteger(int value)
{
    // Without a state or stack room nothing is pushed and the count stays.
    if (!ready(1))
        return;
    lua_pushinteger(state, static_cast<lua_Integer>(value));
    // argumentCount is what callFunction and callReference later take from the top of the stack.
    ++argumentCount;
}

void Lua::pushNumber(float value)
{
    if (!ready(1))
        return;
    lua_pushnumber(state, static_cast<lua_Number>(value));
    ++argumentCount;
}

void Lua::pushString(const std::string& value)
{
    // Making a Lua string allocates, and a failed allocation raises.
    if (!ready(2))
        return;
    // pushText takes the text as its data and leaves one Lua string, which becomes the argument.
    const int code = protectedCall(pushText, const_cast<char*>(value.c_str()), 0, 1);
    if (code != LUA_OK) {
        fail(code);
        return;
    }
    ++argumentCount;
}

void Lua::pop()
{
    // An empty stack is left alone, since lua_settop(-2) would go below its bottom.
    if (!state || lua_gettop(state) == 0)
        return;
    // Pops one value without lowering argumentCount; takeArguments makes up for this by capping
    // the count at the stack height.
    lua_settop(state, -2);
}

bool Lua::runString(const std::string& code)
{
    // After any error the chunk is refused until init or close resets status.
    if (status != LUA_OK)
        return false;
    if (!ready(1))
        return false;
    // Text only: Lua does not verify precompiled chunks, and a damaged one
    // can crash the interpreter. A binary chunk is refused as a syntax error.
    status = luaL_loadbufferx(state, code.data(), code.size(), chunkName.c_str(), "t");
    // On a load failure the error message stays on the stack and status keeps the error code.
    if (!checkStatus())
        return false;
    // Calls the compiled chunk without a message handler; all its results stay on the stack.
    status = lua_pcallk(state, 0, LUA_MULTRET, 0, 0, nullptr);
    return checkStatus();
}

bool Lua::runFile(const std::string& path)
{
    // Always fails: scripts are taken only as text, through runString.
    Log::error(LOG_HERE, "Nie udalo sie wczytac pliku \"%s\"", path.c_str());
    return false;
}

bool Lua::callFunction(const std::string& name)
{
    if (status != LUA_OK)
        return false;
    if (!ready(3))
        return false;
    // Counted before the lookup so the function can be placed below exactly these values.
    const int nargs = takeArguments();
    // Looking the global up may run an __index metamethod of the globals.
    const int code = protectedCall(getGlobal, const_cast<char*>(name.c_str()), 0, 1);
    if (code != LUA_OK) {
        // Leave the stack as a failed call would: the error value in place of
        // the arguments.
        lua_rotate(state, -(nargs + 1), 1);
        // Drops the nargs arguments now above the error value: with 2 arguments, [a1 a2 err]
        // becomes [err a1 a2], then [err].
        lua_settop(state, -(nargs + 1));
        status = code;
        return checkStatus();
    }
    return call(nargs);
}

bool Lua::callReference(int reference)
{
    // ready(1) is the room for the function read from the registry.
    if (!ready(1))
        return false;
    const int nargs = takeArguments();
    // lua_rawgeti bypasses metamethods, so this lookup needs no protected call.
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    if (lua_type(state, -1) != LUA_TFUNCTION) {
        // Clears the arguments, the value found and anything below them; status is left unchanged.
        lua_settop(state, 0);
        return false;
    }
    return call(nargs);
}

void Lua::defineFunction(const std::string& name, const std::string& body)
{
    // Name and body are joined as given: "f" and "return 1" give "function f() return 1 end".
    // Because it runs through runString, it also refuses after an error.
    runString("function " + name + "() " + body + " end");
}

bool Lua::isFunction(const std::string& name)
{
    if (!ready(3))
        return false;
    bool result = false;
    const int code = protectedCall(getGlobal, const_cast<char*>(name.c_str()), 0, 1);
    if (code != LUA_OK) {
        status = code;
        // Sets status and logs the error, so later runString and callFunction calls refuse; the
        // settop below removes the error value.
        checkStatus();
    } else {
        result = lua_type(state, -1) == LUA_TFUNCTION;
    }
    // Emptying the stack also drops any pushed arguments, so their count is cleared with it.
    lua_settop(state, 0);
    argumentCount = 0;
    return result;
}

void Lua::setRegistryValue(const std::string& key, int value) { setRegistry(key, Value::ofInteger(value)); }
void Lua::setRegistryValue(const std::string& key, float value) { setRegistry(key, Value::ofNumber(value)); }
void Lua::setRegistryValue(const std::string& key, const std::string& value)
{
    setRegistry(key, Value::ofString(value));
}
void Lua::setRegistryValue(const std::string& key, void* value) { setRegistry(key, Value::ofPointer(value)); }

void Lua::setValue(const std::string& path, int value) { set(path, Value::ofInteger(value)); }
void Lua::setValue(const std::string& path, float value) { set(path, Value::ofNumber(value)); }
void Lua::setValue(const std::string& path, const std::string& value) { set(path, Value::ofString(value)); }
void Lua::setValue(const std::string& path, void* value) { set(path, Value::ofPointer(value)); }
void Lua::setValue(const std::string& path, lua_CFunction value) { set(path, Value::ofFunction(value)); }

bool Lua::openPath(const std::string& path)
{
    if (!ready(3))
        return false;
    // Splits at "." and skips empty steps, so "a..b" gives the same tokens as "a.b", and ".a" the
    // same as "a".
    Tokenizer tokenizer(path, ".", true);
    std::vector<std::string> tokens;
    for (unsigned i = 0; i < tokenizer.count(); ++i)
        tokens.push_back(tokenizer.get(i));
    Log::debug(LOG_HERE, "[%s : %d]", path.c_str(), static_cast<int>(tokens.size()));
    // The height before the walk tells a success (two more values) from a refused step (none).
    const int top = lua_gettop(state);
    // LUA_MULTRET keeps however many values walkPath returns: two or none.
    const int code = protectedCall(walkPath, &tokens, 0, LUA_MULTRET);
    if (code != LUA_OK) {
        fail(code);
        return false;
    }
    return lua_gettop(state) == top + 2;
}

std::string Lua::valueToString(int index)
{
    int type = LUA_TNONE;
    if (state) {
        const int top = lua_gettop(state);
        // Pseudo-indices below LUA_REGISTRYINDEX and indices past the top count as invalid and
        // fall to the type-name branch.
        const bool valid = (index > 0 && index <= top)
            || (index < 0 && index > LUA_REGISTRYINDEX && -index <= top) || index == LUA_REGISTRYINDEX;
        if (valid)
            type = lua_type(state, index);
    }
    switch (type) {
    case LUA_TBOOLEAN:
        return std::string("[Boolean: ") + (lua_toboolean(state, index) ? "true" : "false") + "]";
    case LUA_TNUMBER: {
        std::ostringstream out;
        // The classic locale keeps a full stop as the decimal mark.
        out.imbue(std::locale::classic());
        out << lua_tonumberx(state, index, nullptr);
        return "[Number: " + out.str() + "]";
    }
    case LUA_TSTRING: {
        size_t length = 0;
        // The length is taken so that strings with embedded NULs are copied whole.
        const char* text = lua_tolstring(state, index, &length);
        return "[String: \"" + std::string(text, length) + "\"]";
    }
    case LUA_TTABLE:
        return "[Table]";
    // Also covers an invalid index or a missing state, where type stays LUA_TNONE and its name is
    // "no value".
    default:
        // lua_typename needs no state.
        return std::string("[Type: ") + lua_typename(state, type) + "]";
    }
}

void Lua::debugStackDump()
{
    Log::debug(LOG_HERE, "Lua.debugStackDump:");
    if (!state)
        return;
    const int top = lua_gettop(state);
    // Index 1 is the bottom of the stack.
    for (int i = 1; i <= top; ++i)
        Log::debug(LOG_HERE, "  [%2d] %s ", i, valueToString(i).c_str());
}

bool Lua::ready(int slots)
{
    if (!state) {
        Log::error(LOG_HERE, "%s: Brak stanu Lua", chunkName.c_str());
        return false;
    }
    // A stack that cannot grow that far is treated as a memory error, and it blocks later runs
    // like one.
    if (!lua_checkstack(state, slots)) {
        status = LUA_ERRMEM;
        Log::error(LOG_HERE, "%s: Problem z alokacja pamieci: %s", chunkName.c_str(), "stack overflow");
        return false;
    }
    return true;
}

int Lua::protectedCall(lua_CFunction fn, void* data, int nargs, int nresults)
{
    lua_pushcclosure(state, fn, 0);
    lua_pushlightuserdata(state, data);
    // With nargs 2, the stack [t k fn data] becomes [fn data t k] after the top four are rotated
    // by two, so fn sees data at 1 and the arguments after it.
    lua_rotate(state, -(nargs + 2), 2);
    // No message handler: on failure the error value alone replaces the function and its
    // arguments.
    return lua_pcallk(state, nargs + 1, nresults, 0, 0, nullptr);
}

void Lua::fail(int code)
{
    status = code;
    checkStatus();
    // Pops the one error value that a failed protectedCall leaves on top.
    lua_settop(state, -2);
}

std::string Lua::errorText()
{
    if (!state || lua_gettop(state) == 0)
        return "(no error object)";
    const int type = lua_type(state, -1);
    if (type == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        return std::string(text, length);
    }
    // Fallback text, kept when the stack cannot grow or the conversion fails.
    std::string text = std::string("(error object is a ") + lua_typename(state, type) + " value)";
    // Converting runs __tostring and allocates; both may raise.
    if (!lua_checkstack(state, 3))
        return text;
    // A copy is converted so that the original stays on top for the caller.
    lua_pushvalue(state, -1);
    // describeError sees the copy at index 2, after its unused data at 1.
    if (protectedCall(describeError, nullptr, 1, 1) == LUA_OK && lua_type(state, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* converted = lua_tolstring(state, -1, &length);
        text.assign(converted, length);
    }
    // Pops the converted text or the conversion's own error, leaving the original error value on
    // top.
    lua_settop(state, -2);
    return text;
}

void Lua::setRegistry(const std::string& key, const Value& value)
{
    if (!ready(2))
        return;
    // The key goes into a copy, so the caller's Value is not changed; key points into the key
    // argument, which lives through the call.
    Value stored = value;
    stored.key = key.c_str();
    const int code = protectedCall(Value::storeInRegistry, &stored, 0, 0);
    if (code != LUA_OK)
        fail(code);
}

void Lua::set(const std::string& path, const Value& value)
{
    if (!openPath(path))
        return;
    // openPath left the table and the key; room is needed for the function, the data and the
    // value.
    if (!ready(3)) {
        // Drops the table and the key that openPath pushed.
        lua_settop(state, -3);
        return;
    }
    // Takes the table and the key; __newindex metamethods may raise.
    const int code = protectedCall(Value::storeInTable, const_cast<Value*>(&value), 2, 0);
    if (code != LUA_OK)
        fail(code);
}

int Lua::takeArguments()
{
    const int onStack = lua_gettop(state);
    // Capped at the stack height: three pushes followed by a pop on an empty stack give 2.
    const int nargs = argumentCount < onStack ? argumentCount : onStack;
    argumentCount = 0;
    return nargs;
}

bool Lua::call(int nargs)
{
    // With nargs 2, [a1 a2 f] becomes [f a1 a2], the order lua_pcall expects.
    lua_rotate(state, -(nargs + 1), 1);
    // Results stay on the stack; on failure the error value does.
    status = lua_pcallk(state, nargs, LUA_MULTRET, 0, 0, nullptr);
    return checkStatus();
}
