local ok, err = pcall(error, { code = 1 })
assert(not ok)
return xpcall(function() local x = nil; return x.y end, tostring)
