// External BPL files in the working tree: a hard link (or a copy) of the
// slot's external file in ./Strandweave/BPLfiles under its own name.
#pragma once

// The link; an existing file there is left alone. Returns 1 when attempted,
// 0 when refused (message shown).
int save_BPLfile_link(int slot);
// The copy, written through a temporary file; 1 when attempted, 0 when refused.
int save_BPLfile_copy(int slot);
// Makes ./Strandweave and ./Strandweave/BPLfiles when missing; 1 = both exist.
int mk_dirs_BPLfiles();
