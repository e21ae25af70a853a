local function counter()
  local n = 0
  return function() n = n + 1 return n end
end
local c = counter()
c() c()
return c(), select('#', 1, 2, 3)
