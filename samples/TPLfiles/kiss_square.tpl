# Four copies of the kissing-loop hairpin.
# MONO id 3DM-file group first-pairing second-pairing
# Monomer 2 pairs C6 of monomer 1's loop with G8 of its own; monomer 4
# does the same with monomer 3; the second word of monomer 3 moves the
# group 3-4 so that G10 of its loop pairs with C24 of monomer 2's tail.
MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0
MONO 2 kiss_hairpin.3dm 1 1:6-2:8 *0:0-0:0
MONO 3 kiss_hairpin.3dm 2 *0:0-0:0 2:24-3:10
MONO 4 kiss_hairpin.3dm 2 3:6-4:8 0:0-0:0
