# The cloverleaf of cloverleaf.bpl with tertiary contacts between the D
# and T loops (18-55, 19-56), the pair 15-48 and the pair 54-58 inside
# the T loop. Negative numbers mark tertiary pairs.
>cloverleaf_tert
GCCAGGUAUG ACGACAUGGA ACGUCACCAG ACUGCAAAUC UGGAGGUGCU GGGUUCAAAU
CCCAGACCUG GCACCA
$ tertiary
1 72 7
10 25 4
27 43 5
49 65 5
-18 55
-19 56
-15 48
-54 58
