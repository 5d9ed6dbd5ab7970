# A six-pair hairpin closed by a GNRA tetraloop (GAAA).
>hairpin
GGACUCGAAA GAGUCC
$ stem6
1 16 6
