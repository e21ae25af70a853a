local t = { 1, 2, x = 'y', [3] = { 4 } }
t.z = #t
for k, v in pairs(t) do t[k] = v end
table.sort({ 3, 1, 2 })
return table.concat({ 'a', 'b' }, ',')
