# Three base-pair lists for one sequence: both hairpins, the first
# hairpin alone, and the open chain.
>two_hairpins
GGGAGCUUCG GCUCCCAAAA GCGCGAAAGC GC
$ both
21 32 4
1 16 6
$ first
1 16 6
$ open
