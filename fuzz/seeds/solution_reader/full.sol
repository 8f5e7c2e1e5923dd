# Velquora Solution File Version 1.1
# Objective Value 12.5
# Dual Bound      12
# Gap 4.0%

# Columns 3
x 1
y 2.5e-3
z -inf

# Dual Solution
c1 0.5
c2 -1e+300

# Reduced Costs
x 0
y 1.25
