# Four copies of the kissing-loop hairpin.
# MONO id 3DM-file group first-pairing second-pairing
# Monomer 2 pairs G7 of monomer 1 with its C12; monomer 4 does the same
# with monomer 3; the second word of monomer 3 moves the group 3-4 so
# that its U6 pairs with A13 of monomer 2.
MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0
MONO 2 kiss_hairpin.3dm 1 1:7-2:12 *0:0-0:0
MONO 3 kiss_hairpin.3dm 2 *0:0-0:0 2:13-3:6
MONO 4 kiss_hairpin.3dm 2 3:7-4:12 0:0-0:0
