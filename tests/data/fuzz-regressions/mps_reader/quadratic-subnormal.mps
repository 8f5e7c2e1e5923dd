NAME t
ROWS
 N obj
 L r1
COLUMNS
    x obj 1 r1 1
    y obj 1 r1 1
RHS
    RHS r1 5
QMATRIX
    x y 1e-323
    y x 2e-323
ENDATA
