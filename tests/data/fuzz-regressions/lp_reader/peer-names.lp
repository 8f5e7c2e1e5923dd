Minimize
 obj: x + [ x ^ 2 ] / 2
Subject To
 INf: x >= 1
 c: B/A + x <= 3
End
