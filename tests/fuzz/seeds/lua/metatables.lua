local mt = { __index = function(t, k) return k .. '!' end, __add = function() return 0 end,
  __gc = function() end }
local v = setmetatable({}, mt)
return v.key, v + v
