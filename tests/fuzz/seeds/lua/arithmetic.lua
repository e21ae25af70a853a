local a, b = 7, 3
return a + b, a // b, a % b, a ^ b, 7.5 / 2, 1 << 4, ~5
