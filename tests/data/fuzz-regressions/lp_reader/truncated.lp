Maximize
 obj: 3 x +
