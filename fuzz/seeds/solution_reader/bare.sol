x 1
y	2
#comment

# Dual Solution
c 3