// Lua: a small host for Lua 5.3 scripts.
//
// Wraps one Lua state with every standard library (bit32 and the other 5.2
// compatibility parts included), runs text chunks, calls global functions and
// registry references with the arguments pushed before, sets values under
// dotted paths of nested tables ("a.b.c", creating the tables on the way) and
// turns Lua errors into error lines of the log. After an error the host keeps
// its status and refuses to run chunks or call globals until the next init.
//
// Everything that can raise a Lua error (metamethods, allocation) runs inside
// a protected call, so a script error is a log line, never an abort; error
// values that are not strings are described by their __tostring or their
// type. This is the one header through which the engine includes Lua's C
// headers, so all of it sees the same compatibility switches. Needs the log
// and the tokenizer; the executable links the Lua library whole.
#pragma once

#ifndef LUA_COMPAT_5_2
#define LUA_COMPAT_5_2
#endif
#include <lua.hpp>

#include <string>

class Lua {
public:
    Lua() = default;
    // Closes the state.
    ~Lua();
    Lua(const Lua&) = delete;
    Lua& operator=(const Lua&) = delete;

    // Closes any state, then opens a fresh one with every standard library.
    bool init();
    void close();
    // Logs the error line of the status with the error value on top of the
    // stack (which stays there); false for an error status.
    bool checkStatus();

    // Arguments for the next call, in call order.
    void pushInteger(int value);
    void pushNumber(float value);
    void pushString(const std::string& value);
    // Removes the top value (a result, usually); the argument count stays.
    void pop();

    // Runs the text chunk; its results stay on the stack. A precompiled
    // (binary) chunk is refused with the syntax-error line.
    bool runString(const std::string& code);
    // Scripts are not read from files: logs an error and returns false.
    bool runFile(const std::string& path);
    // Calls the global with the pushed arguments; results stay on the stack,
    // or the error value after a failure.
    bool callFunction(const std::string& name);
    // Calls the function in the registry slot with the pushed arguments.
    // Runs even after an earlier error. When the slot holds no function the
    // whole stack is emptied.
    bool callReference(int reference);
    // Runs "function <name>() <body> end".
    void defineFunction(const std::string& name, const std::string& body);
    // Whether the global is a function; empties the whole stack.
    bool isFunction(const std::string& name);

    // registry[key] = value.
    void setRegistryValue(const std::string& key, int value);
    void setRegistryValue(const std::string& key, float value);
    void setRegistryValue(const std::string& key, const std::string& value);
    void setRegistryValue(const std::string& key, void* value);

    // Sets the global path "a.b.c" to the value, creating the tables a and
    // a.b when missing. Nothing happens when a step of the path holds
    // something other than a table or nil.
    void setValue(const std::string& path, int value);
    void setValue(const std::string& path, float value);
    void setValue(const std::string& path, const std::string& value);
    void setValue(const std::string& path, void* value);
    void setValue(const std::string& path, lua_CFunction value);

    // Walks the tables of the path but its last step, creating missing ones,
    // and leaves the innermost table and the last step (the key) on the
    // stack. False, with the stack unchanged, when a step is neither a table
    // nor nil or a metamethod raises.
    bool openPath(const std::string& path);

    // "[Boolean: true]", "[Number: 0.1]", "[String: "text"]", "[Table]" or
    // "[Type: <type name>]" for the value at the index.
    std::string valueToString(int index);
    // Logs every value of the stack as debug lines.
    void debugStackDump();

    // The raw state (null while closed), for code that uses Lua's own API.
    lua_State* getState() const { return state; }
    int getStatus() const { return status; }
    int getArgumentCount() const { return argumentCount; }

private:
    struct Value;

    // False, after logging, when no state is open or the stack cannot take
    // that many more values.
    bool ready(int slots);
    // Runs fn under lua_pcall with data as its first argument (light user
    // data) followed by the nargs values on top of the stack, which it takes.
    // Returns the call's status; the results or the error value are left.
    int protectedCall(lua_CFunction fn, void* data, int nargs, int nresults);
    // Records a failed status, logs it and pops the error value.
    void fail(int code);
    // Text of the value on top of the stack for an error line.
    std::string errorText();
    void setRegistry(const std::string& key, const Value& value);
    void set(const std::string& path, const Value& value);
    // The pushed arguments that are really on the stack; clears the count.
    int takeArguments();
    // Moves the function on top below the nargs arguments and calls it.
    bool call(int nargs);

    lua_State* state = nullptr;
    int status = 0;
    int argumentCount = 0;
    std::string chunkName = "<inline script>";
};
