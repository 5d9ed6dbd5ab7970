# H-type pseudoknot: stem 1 (2-6/16-20) and stem 2 (9-14/28-33), whose
# 5' strand lies in the loop of stem 1; loops of 2, 1 and 7 bases.
>pseudoknot
GGCUCCAACG GUCAAGGAGC AUAAAGAUGA CCGU
$ htype
2 20 5
9 33 6
