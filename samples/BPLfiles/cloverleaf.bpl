# A tRNA-like cloverleaf of 76 bases: acceptor stem (1-7/66-72), D arm
# (10-25), anticodon arm (27-43), variable loop (44-48), T arm (49-65) and
# the 3' tail ACCA. The four stems meet in one four-way junction.
>cloverleaf
GCCAGGUAUG ACGACAUGGA ACGUCACCAG ACUGCAAAUC UGGAGGUGCU GGGUUCAAAU
CCCAGACCUG GCACCA
$ cloverleaf
1 72 7
10 25 4
27 43 5
49 65 5
