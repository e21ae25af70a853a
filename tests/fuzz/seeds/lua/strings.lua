return ('%d %s %q'):format(42, 'x', 'a\nb'), ('abc'):rep(3, '-'), ('abc'):byte(1, -1),
  utf8.char(261, 322), #('x'):rep(10), string.upper('tulbenki')
