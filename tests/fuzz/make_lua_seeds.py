#!/usr/bin/env python3
"""Writes the seed chunks of the Lua fuzzer into seeds/lua/."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "lua")

# The header of a Lua 5.3 precompiled chunk (64-bit sizes, double numbers)
# and the start of its main function: what the host must refuse.
BINARY = (b"\x1bLua\x53\x00\x19\x93\r\n\x1a\n" + bytes([4, 8, 4, 8, 8]) + struct.pack("<q", 0x5678)
          + struct.pack("<d", 370.5) + b"\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x02")

SEEDS = {
    "arithmetic.lua": b"local a, b = 7, 3\nreturn a + b, a // b, a % b, a ^ b, 7.5 / 2, 1 << 4, ~5\n",
    "tables.lua": b"local t = { 1, 2, x = 'y', [3] = { 4 } }\nt.z = #t\n"
                  b"for k, v in pairs(t) do t[k] = v end\ntable.sort({ 3, 1, 2 })\nreturn table.concat({ 'a', 'b' }, ',')\n",
    "closures.lua": b"local function counter()\n  local n = 0\n  return function() n = n + 1 return n end\nend\n"
                    b"local c = counter()\nc() c()\nreturn c(), select('#', 1, 2, 3)\n",
    "metatables.lua": b"local mt = { __index = function(t, k) return k .. '!' end, __add = function() return 0 end,\n"
                      b"  __gc = function() end }\nlocal v = setmetatable({}, mt)\nreturn v.key, v + v\n",
    "coroutines.lua": b"local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)\n"
                      b"return co(1), co(5)\n",
    "errors.lua": b"local ok, err = pcall(error, { code = 1 })\nassert(not ok)\n"
                  b"return xpcall(function() local x = nil; return x.y end, tostring)\n",
    "strings.lua": b"return ('%d %s %q'):format(42, 'x', 'a\\nb'), ('abc'):rep(3, '-'), ('abc'):byte(1, -1),\n"
                   b"  utf8.char(261, 322), #('x'):rep(10), string.upper('tulbenki')\n",
    "loop.lua": b"local n = 0\nwhile true do n = n + 1 end\n",
    "syntax.lua": b"function f(a, b\n  return a +\nend\n",
    "binary.luac": BINARY,
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
