# A seven-pair stem with a UUCG loop and single-stranded tails
# of four bases at both ends.
>stem_tails
ACAAGCCGAU CUUCGGAUCG GCAUUA
$ stem7
5 22 7
