NAME
ROWS
 N obj
 L r1
COLUMNS
 x obj 1 r1 1
 e r1 0 $ empty column
RHS
 r1 4
RANGES
 r1 2
BOUNDS
 UP x 7
 MI x
ENDATA
