# One hairpin with a 2x3 interior loop (6-7 / 27-29) and a single-base
# bulge (A12) between its three helical regions.
>interior_bulge
GGCACGACCU GAGCGUUCGC GCCAGGAAGG UGCC
$ regions3
1 34 5
8 26 4
13 22 3
