NAME t
ROWS
 N obj
COLUMNS
    x obj 1
    y obj 1
QMATRIX
    x y 1e-323
QMATRIX
    y x 1e-323
ENDATA
