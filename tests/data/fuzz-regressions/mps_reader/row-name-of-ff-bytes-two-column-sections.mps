NAME
ROWS
 N obj
 L L rÿÿÿÿÿÿÿÿÿ>ÿÿÿÿÿÿÿÿÿ&ÿÿÿÿÿÿÿÿÿ1
COLUMNS
 x obj 1 r1 1
 e r1 0 $ rÿÿÿÿÿÿÿÿÿ>ÿÿÿÿÿÿÿÿÿ&ÿÿÿÿÿÿÿÿÿ1
COLUMNS
 x obj 1 r1 1
 e r1 0 $ empty column
RHS
 ENDATA
