"""RNA nucleotide chemistry of the stand-in: atom names, aliases and bonds.

Canonical atom names are the current PDB names (OP1, H5'', HO5', H61, ...).
Tinker-flavour PDB files use older names (O1P, 1H5*, H5T, 1H6, ...); they are
mapped here, and the original names are kept in the files we write.
"""

BASES = ("A", "C", "G", "U")

RESIDUE_NAMES = {"A": "Adenosine", "C": "Cytidine", "G": "Guanosine", "U": "Uridine"}

# Sugar-phosphate atoms shared by every nucleotide; HO5' and HO3' exist only
# at the chain ends (the 5'-OH and 3'-OH hydrogens).
BACKBONE_ATOMS = ("P", "OP1", "OP2", "O5'", "C5'", "H5'", "H5''", "C4'", "H4'",
                  "O4'", "C1'", "H1'", "C3'", "H3'", "C2'", "H2'", "O2'", "HO2'",
                  "O3'", "HO5'", "HO3'")

BASE_ATOMS = {
    "A": ("N9", "C8", "H8", "N7", "C5", "C6", "N6", "H61", "H62", "N1", "C2", "H2",
          "N3", "C4"),
    "G": ("N9", "C8", "H8", "N7", "C5", "C6", "O6", "N1", "H1", "C2", "N2", "H21",
          "H22", "N3", "C4"),
    "C": ("N1", "C6", "H6", "C5", "H5", "C4", "N4", "H41", "H42", "N3", "C2", "O2"),
    "U": ("N1", "C6", "H6", "C5", "H5", "C4", "O4", "N3", "H3", "C2", "O2"),
}

BACKBONE_BONDS = (
    ("P", "OP1"), ("P", "OP2"), ("P", "O5'"), ("O5'", "C5'"), ("C5'", "H5'"),
    ("C5'", "H5''"), ("C5'", "C4'"), ("C4'", "H4'"), ("C4'", "O4'"), ("C4'", "C3'"),
    ("O4'", "C1'"), ("C1'", "H1'"), ("C1'", "C2'"), ("C3'", "H3'"), ("C3'", "C2'"),
    ("C3'", "O3'"), ("C2'", "H2'"), ("C2'", "O2'"), ("O2'", "HO2'"), ("O5'", "HO5'"),
    ("O3'", "HO3'"),
)

_PURINE_RING = (("N9", "C8"), ("C8", "H8"), ("C8", "N7"), ("N7", "C5"), ("C5", "C6"),
                ("C6", "N1"), ("N1", "C2"), ("C2", "N3"), ("N3", "C4"), ("C4", "C5"),
                ("C4", "N9"), ("C1'", "N9"))
_PYRIMIDINE_RING = (("N1", "C6"), ("C6", "H6"), ("C6", "C5"), ("C5", "H5"), ("C5", "C4"),
                    ("C4", "N3"), ("N3", "C2"), ("C2", "N1"), ("C2", "O2"), ("C1'", "N1"))

BASE_BONDS = {
    "A": _PURINE_RING + (("C6", "N6"), ("N6", "H61"), ("N6", "H62"), ("C2", "H2")),
    "G": _PURINE_RING + (("C6", "O6"), ("N1", "H1"), ("C2", "N2"), ("N2", "H21"),
                         ("N2", "H22")),
    "C": _PYRIMIDINE_RING + (("C4", "N4"), ("N4", "H41"), ("N4", "H42")),
    "U": _PYRIMIDINE_RING + (("C4", "O4"), ("N3", "H3")),
}

# Older and Tinker/AMBER spellings, after '*' has become a prime.
ALIASES = {
    "O1P": "OP1", "O2P": "OP2",
    "1H5'": "H5'", "2H5'": "H5''", "H5'1": "H5'", "H5'2": "H5''",
    "H5T": "HO5'", "H3T": "HO3'",
    "1H2'": "H2'", "H2'1": "H2'", "2HO'": "HO2'", "HO'2": "HO2'",
    "1H6": "H61", "2H6": "H62", "1H4": "H41", "2H4": "H42", "1H2": "H21", "2H2": "H22",
}

ION_RESIDUES = {"NA", "NA+", "SOD"}
ION_ATOMS = {"NA", "NA+", "SOD"}


def atom_names(base):
    return BACKBONE_ATOMS + BASE_ATOMS[base]


def bonds(base):
    return BACKBONE_BONDS + BASE_BONDS[base]


def element_of(name):
    """Element symbol of a canonical nucleotide atom name."""
    return name.lstrip("0123456789")[0]


def canonical_name(name, base):
    """Canonical name of a nucleotide atom name, or None when it is not an atom of `base`."""
    n = name.strip().replace("*", "'")
    n = ALIASES.get(n, n)
    return n if n in atom_names(base) else None
