// Fixed-layout records of the model: the byte images stored in 3DM, tecto and
// reference-data files (i386 little-endian: int, float and pointers 4 bytes,
// short 2). Every size and offset is checked at compile time below. Pointer
// slots are 4-byte placeholders (`ptr32`): their stored values mean nothing;
// the arrays they stand for live in containers of the in-memory records.
#pragma once

#include <cstddef>
#include <cstdint>

using ptr32 = std::uint32_t;  // placeholder of a 4-byte pointer in an image

// One adjustable display value behind a scale: six shorts.
struct scale_param_rec {
    // The upper bound is stored first, so a positional initialiser gives max, then min, then
    // value. All six fields are 16-bit, so a number outside -32768..32767 has to be brought into
    // range before it is stored here.
    std::int16_t max;
    std::int16_t min;
    std::int16_t value;
    std::int16_t saved;  // restored on Reset
    std::int16_t step;
    std::int16_t decimals;
};

// A run of consecutive nucleotides with a colour.
struct color_segment_rec {
    // The ends are shorts, while pair_rec keeps its bases in 32-bit words: a nucleotide number
    // above 32767 fits a pair but not a segment. The two ends (4 bytes) and three 12-byte scales
    // give the 40-byte stride of the segment arrays further down.
    std::int16_t first;
    std::int16_t last;
    scale_param_rec red, green, blue;
};

// One base pair. Lists count from 1; entry 0 of the secondary list is the
// virtual pair (0, len+1) closing the exterior loop.
struct pair_rec {
    // With len = 50 the virtual entry 0 reads base5 = 0, base3 = 51. Both lie outside the chain
    // 1..50, so code that uses the bases to index per-nucleotide data has to handle entry 0 apart
    // from the real pairs.
    std::int32_t base5;
    std::int32_t base3;
    // Stored one too high so that a zeroed record means unset: table row 0 is written as 1 and row
    // 6 as 7. Test for 0 first, then subtract 1; subtracting straight away turns unset into row
    // -1.
    std::int32_t eqlen;  // row of the equilibrium-length table + 1, 0 = unset
    // This and the next three flags are shorts, 8 bytes together, which brings noshow to offset 20
    // without padding. Widening or removing one of them shifts the rest of the record.
    std::int16_t compact;
    std::int16_t inactive;
    std::int16_t voided;
    std::int16_t compaction_added;  // 1 = added by the compaction, which alone removes it
    std::int32_t noshow;
    std::int32_t picked;
};

// Region reference as stored in the 4-byte region words (stack_reg1, region
// stacking lists): (stem << 16) | (region index + 1); 0 = none.
inline std::int32_t region_ref(int stem, int region) { return (stem << 16) | (region + 1); }
// Takes the high half: region_ref(3, 0) is (3 << 16) | 1 = 196609, and 196609 >> 16 gives 3 again.
// The reference 0 also yields stem 0, which is a real index (the exterior loop), so test for 0
// before using the result.
inline int region_ref_stem(std::int32_t ref) { return ref >> 16; }
// Undoes the + 1 of region_ref: 196609 & 0xffff is 1, hence index 0. The + 1 keeps region 0 of
// stem 0, stored as 1, apart from "none", for which this returns -1. A region index may not exceed
// 65534, since index + 1 must fit in 16 bits or it changes the stem half.
inline int region_ref_index(std::int32_t ref) { return (ref & 0xffff) - 1; }

// A run of directly stacked pairs of one stem.
struct region_rec {
    // The last pair comes before the first, as in stem_rec. Filling or reading the record in the
    // order (first, last) swaps the ends of the run, and as both are ints the compiler accepts it.
    std::int32_t last_pair;
    std::int32_t first_pair;
    std::int32_t stacked_prev;
    std::int32_t stacked_next;
    // The digits in names such as unused16, word244 or reserved228 are the byte offset of the
    // field within its record. These fillers are part of the stored image; dropping one moves what
    // follows it.
    std::int32_t unused16;
    std::int32_t stem;
};

// Element of loop_param_rec::cord. The type codes are not contiguous (2 and 3 are not listed), so
// a table indexed by type needs six slots, and a switch should not assume that a code above 1
// means 4.
struct cord_rec {
    std::int32_t type;  // 0 strand run, 1 inner stem pair, 4 stacked inner stems, 5 pseudoknot group
    float len;          // 2D units
    std::int32_t nelements;
    std::int32_t stem_index;
};

// Element of loop_param_rec::spkcord. Only the first nmembers entries of members are meaningful,
// and nmembers may not exceed 20. The angle is a float in radians, whereas the pk_angle_ fields of
// stem_rec hold whole degrees, so a value moved between them needs converting: 90 there is about
// 1.5708 here.
struct pk_cord_rec {
    std::int32_t s1;
    std::int32_t s2;
    std::int32_t nob;
    float len2D;
    float len3D;
    float ob_factor;
    float angle;  // radians
    std::int32_t unused28[2];
    std::int32_t nmembers;
    std::int32_t members[20];
};

// Refers to a stem through its place in another stem's incl list. Inserting, removing or
// reordering entries of incl changes what a stored place denotes, so such an edit has to update
// these entries too.
struct pk_list_entry {
    std::int32_t place;  // place in the stem's incl
    std::int32_t stem;
};

// 2D layout parameters of the loop a stem closes.
struct loop_param_rec {
    std::int32_t nob;
    std::int32_t ncb;
    std::int32_t nrob;
    float ob_angle;
    float cb_angle;
    float rob_angle;
    // The arrays that follow have different capacities: pk_len holds 40 floats, but pk_dir has 20
    // rows and pk_list 20 entries. An index that is valid for pk_len can therefore run past the
    // other two.
    std::int32_t npk;
    float pk_len[40];
    float pk_dir[20][2];
    pk_list_entry pk_list[20];
    float close_len;
    float close_angle;
    std::int32_t close_b5;
    std::int32_t close_b3;
    float radius;
    std::int32_t straight;
    // Number of used entries in cord, at most 30. The array has a fixed size inside the record, so
    // a further cord has nowhere to go: slot 30 would overlap nspkcord, which starts right behind
    // it at offset 1016.
    std::int32_t ncord;
    cord_rec cord[30];
    std::int32_t nspkcord;
    pk_cord_rec spkcord[20];
};

// One stem; stem 0 is the exterior loop.
struct stem_rec {
    std::int32_t last_pair;
    std::int32_t first_pair;
    std::int32_t pk_ext_fwd;
    std::int32_t pk_ext_bwd;
    std::int32_t nbr5;
    std::int32_t nbr3;
    // Counts the used entries of incl, at most 20. Index 20 would already fall on pk_second at
    // offset 108, since incl covers bytes 28 to 107.
    std::int32_t nincl;
    std::int32_t incl[20];
    std::int32_t pk_second;
    std::int32_t pk_partner;
    std::int32_t pk_place;
    std::int32_t stack_link;
    std::int32_t stack_side;
    std::int32_t stack_inner;
    std::int32_t stack_reversed;
    std::int32_t pk_cord_type;
    // Whole degrees, so a fraction is lost on storing. Trigonometric functions from <cmath> take
    // radians, so multiply by pi/180 first.
    std::int32_t pk_angle_x, pk_angle_y, pk_angle_z, pk_angle_v;  // degrees
    float ob_factor;
    // Length of the region array that the slot below stands for. The count keeps its meaning in a
    // stored image although the slot's value does not, so use the count, not a test of the slot
    // against 0, to decide whether regions exist.
    std::int32_t nregions;
    ptr32 regions_p;
    scale_param_rec color[3];
    scale_param_rec color_saved[3];
    std::int32_t hidden;
    std::int32_t word244;
    // Embedded by value, which makes up 3420 of the record's 3672 bytes. Any capacity change
    // inside loop_param_rec therefore resizes each stem and moves parent.
    loop_param_rec loop;
    std::int32_t parent;
};

// One atom of a nucleotide.
struct atom_rec {
    char name[8];
    float pos[3];   // Å
    float vel[3];
    // For a C1' at (10, 0, 5) and an atom at (11, 2, 5) this is (1, 2, 0); for the C1' itself it
    // is zero. Shifting the whole nucleotide leaves rel unchanged, but rotating it or moving a
    // single atom makes rel stale until it is recomputed from pos.
    float rel[3];   // pos minus the C1' atom's pos
    float xloc[3];  // in another nucleotide's frame
    float loc[3];   // in the nucleotide's own frame
    // Keeps serial at offset 92: the name and five float triples end at 8 + 5 x 12 = 68, and 24
    // more bytes reach 92.
    std::uint8_t reserved68[24];
    std::int32_t serial;
};

// Magnitude bound of every coordinate and other float a model holds; a
// file with a larger one is damaged.
constexpr float MAX_MODEL_FLOAT = 1e6f;
// Also part of the stored layout, not just a limit: 50 atoms of 96 bytes fill 4800 bytes from
// offset 24, which puts triad_atom at 4824. It must also stay at or below 100, because hbond_rec
// packs an atom index into two decimal digits.
constexpr int MAX_NUC_ATOMS = 50;
// Sets the length of nuc_rec::role. 49 shorts take 98 bytes, so the array starting at 5092 ends
// where backbone begins, at 5190; another value breaks the size check of nuc_rec.
constexpr int NUM_ROLES = 49;

// One nucleotide; also the form of the reference nucleotides.
struct nuc_rec {
    // Fifteen characters plus the single base letter make 16 bytes, so atom_count falls on a
    // 4-byte boundary with no hidden padding. A name written with a terminator can have 14
    // characters at most; a longer one would put its terminator into base.
    char form_name[15];
    char base;
    // Says how many slots of atoms are in use, 0 to 50. The record has the full 5204 bytes
    // whatever the count, so nucleotides can be stored back to back and located by index x 5204; a
    // count read from a file has to be checked against MAX_NUC_ATOMS before it bounds a loop.
    std::int32_t atom_count;
    std::int32_t shown;
    atom_rec atoms[MAX_NUC_ATOMS];
    std::int32_t triad_atom[3];
    float reset_triad[3][3];
    float rel_triad[3][3];
    float axes[3][3];
    float rel_triad2[3][3];
    float edge_dir[3][3];
    float edge_len[3];
    float triad_dist[3];
    std::uint8_t reserved5040[4];
    std::int16_t mark1;
    std::int16_t mark2;
    std::int16_t paired;
    std::int16_t tpaired;
    std::uint8_t reserved5052[2];
    std::int16_t hidden_first;
    std::int16_t hidden_last;
    std::int16_t sugar_ring[5];
    std::int16_t base_ring[11];
    // Shorts need only 2-byte alignment, so without this filler the compiler would place role at
    // 5090 instead of 5092.
    std::uint8_t reserved5090[2];
    std::int16_t role[NUM_ROLES];
    std::int16_t backbone[6];
    std::uint8_t reserved5202[2];
};

// The text has 32 bytes including its terminator. The format's three separators leave 28
// characters for two numbers and two atom names, so formatting should be bounded by the size of
// the array.
struct hbond_rec {
    char text[32];  // "%d:%s-%d:%s"
    // Atom 7 of nucleotide 12 is stored as 1207; 1207 / 100 gives back 12 and 1207 % 100 gives 7.
    // This works because an atom index stays below MAX_NUC_ATOMS, hence below 100. Once
    // nucleotides are renumbered, this word, acceptor and the text all need rewriting.
    std::int32_t donor;     // nucleotide x 100 + atom index
    std::int32_t acceptor;  // nucleotide x 100 + atom index
    std::int32_t box_word;
    std::int32_t dashed;
    std::int32_t voided;
};

// A named torsion of one nucleotide. The value is in degrees, so a result of atan2 or acos has to
// be converted before it is stored.
struct dihedral_rec {
    char text[32];
    std::int32_t nucleotide;
    char angle[12];
    float value;  // degrees
    std::int32_t voided;
};

// The record does not say which of the two kinds it holds; the list it sits in decides. 65537 in a
// region list means region 0 of stem 1, since 65537 = (1 << 16) | 1, while in a stem list it would
// be read as a stem index. Entries must not be copied from one kind of list to the other.
struct stack_pair_rec {
    std::int32_t first;   // stem index or region reference
    std::int32_t second;
};

// Here a count stands directly before the array it governs, the reverse of branch_rec and
// seg_group_rec. Capacities differ from list to list (200, 10, 5, 200 and 100), so each list needs
// its own bound when filled.
struct subset_rec {
    std::int32_t isolated;
    std::int32_t reserved4[2];
    float com[3];
    std::int32_t nsegments;
    color_segment_rec segments[200];
    std::int32_t nuser_segments;
    color_segment_rec user_segments[10];
    std::int32_t npicked_segments;
    color_segment_rec picked_segments[5];
    std::int32_t npairs;
    std::int32_t pairs[200];
    std::int32_t ntpairs;
    std::int32_t tpairs[100];
};

// The counts follow their arrays: ncolors belongs to colors (at most 20) and npicked to picked (at
// most 10). Writing one entry too many into colors overwrites ncolors itself, at offset 804.
struct branch_rec {
    std::int32_t reserved0;
    color_segment_rec colors[20];
    std::int32_t ncolors;
    color_segment_rec picked[10];
    std::int32_t npicked;
};

// One rotated segment with its own value scale and three colour scales. The ends are shorts as in
// color_segment_rec, but the layouts differ after offset 4, so one record cannot be read as the
// other.
struct rot_segment_rec {
    std::int16_t first;
    std::int16_t last;
    scale_param_rec value;
    scale_param_rec color[3];
    std::int32_t axis;
    std::int32_t counters[28];
    std::int32_t style;
    float midpoint[3];
    float com[3];
    std::int32_t prerefine;
};

// The used stems come first and count follows the 20 slots, at offset 80. Check count against 20
// before appending, as the next slot would be count itself.
struct stem_group_rec {
    std::int32_t stem[20];
    std::int32_t count;
};

struct seg_group_rec {
    color_segment_rec member[20];
    std::int32_t count;
};

// Angles are in degrees, while the two 16-float matrices hold rotation results directly. Changing
// the angles alone does not alter rot or model, so the stored forms have to be brought into step
// by whoever edits one of them.
struct view_2d_rec {
    float centre[3];
    float scale[3];
    float rot[16];
    float model[16];
    float user_t[2];
    float n;         // zoom margin
    float angle[3];  // degrees
};

// Live settings and the values to go back to sit side by side: rot, user_t and n have a _home
// twin, speed and amplitude a _reset twin. Code that resets the view copies from the twin, so
// overwriting a twin loses the state to return to.
struct view_3d_rec {
    float centre[3];
    float scale[3];
    float com[3];
    float rot[16];
    float rot_home[16];
    float model[16];
    float user_t[3];
    float user_t_home[3];
    float angle[3];  // degrees
    scale_param_rec depth_range;
    float n;
    float n_home;
    scale_param_rec depth_centre;
    scale_param_rec depth_cue;
    std::int32_t autorot_mode;
    std::int32_t autorot_saved;
    char axis;
    // The compiler would leave these three bytes anyway, as the float after the char needs a
    // 4-byte boundary. Naming them makes them ordinary members, which value initialisation sets to
    // zero, so written images do not carry stray bytes there.
    char axis_pad[3];
    float speed;  // degrees per tick
    float speed_reset;
    float amplitude;  // degrees
    float amplitude_reset;
};

// One base-pair list as read from a BPL file.
struct bpl_rec {
    char name[36];
    // The four counts run in the order pairs, saved pairs, tpairs, saved tpairs, matching the four
    // slots below. The slot values mean nothing in a stored record, so the counts are what gives
    // the length of each list.
    std::int32_t npairs;
    std::int32_t npairs_saved;
    std::int32_t ntpairs;
    std::int32_t ntpairs_saved;
    ptr32 pairs_p, pairs_saved_p, tpairs_p, tpairs_saved_p;
};

// The frame image: one base-pair list of a model slot.
struct frame_rec {
    // The record takes 282504 bytes, about 276 KiB, because its lists are embedded at full
    // capacity. Prefer heap storage to local variables, and pass it by reference: a copy by value
    // moves the whole image.
    std::int32_t reserved0;
    std::int16_t level;   // 0 molecule, 1 branch, 2 subset
    // Value 1 is not among the listed codes, so compare with 0 or 2 instead of treating the field
    // as a true/false flag.
    std::int16_t source;  // 0 BPL file, 2 PDB file
    char file_name[152];
    char name[52];
    ptr32 sequence_p;
    ptr32 sequence_orig_p;
    std::int32_t len;
    std::int32_t len_orig;
    std::int32_t reserved228;
    // Thirty records of 1212 bytes fill 36360 bytes from offset 232 and end at 36592. An index
    // must stay in 0..29.
    branch_rec branch_colors[30];
    std::int32_t reserved36592[2];
    std::int32_t cur_branch;
    char label[52];
    ptr32 pairs_saved_p;
    ptr32 pairs_p;
    std::int32_t reserved36664;
    ptr32 xy_block_saved_p;
    ptr32 xy_block_p;
    // Kept apart from npairs, which counts the pairs in use. Compare the count with the capacity
    // before adding a pair; the array itself lives outside this record, so nothing in the layout
    // limits it.
    std::int32_t pair_cap;
    std::int32_t npairs_saved;
    std::int32_t npairs;
    std::int32_t reserved36688;
    std::int32_t tpair_cap;
    ptr32 tpairs_saved_p;
    ptr32 tpairs_p;
    std::int32_t ntpairs_saved;
    std::int32_t ntpairs;
    // Used entries of hbonds, at most 100. A full list ends at 41916, exactly where ndihedrals
    // lies, so an unchecked append would change the count of the next list.
    std::int32_t nhbonds;
    hbond_rec hbonds[100];
    std::int32_t ndihedrals;
    dihedral_rec dihedrals[100];
    std::uint8_t reserved47520[52];
    // Comes before the live list, and its count nstem_stack_saved likewise comes before
    // nstem_stack; the region stacking lists repeat this order. Array and count have to be copied
    // together when one list replaces the other, or the count describes the wrong entries.
    stack_pair_rec stem_stack_saved[50];
    stack_pair_rec stem_stack[50];
    std::int32_t nstem_stack_saved;
    std::int32_t nstem_stack;
    std::uint8_t reserved48380[52];
    stack_pair_rec reg_stack_saved[50];
    stack_pair_rec reg_stack[50];
    std::int32_t nreg_stack_saved;
    std::int32_t nreg_stack;
    ptr32 stems_p;
    std::int32_t nstems;
    ptr32 xy_saved_p;
    ptr32 xy_p;
    ptr32 basepos_p[3];
    ptr32 basevel_p[3];
    ptr32 nucs_p;
    std::int32_t has_3D;
    view_2d_rec view2d;
    view_3d_rec view3d;
    std::int32_t has_2D;

    // pick state and edit lists
    std::int32_t pick1;
    std::int32_t pick2;
    std::int32_t keep_picking;
    std::int32_t base_pick;
    std::int32_t bp_add_mode;
    std::int32_t bp_pick;
    std::int32_t bp_delete_mode;
    std::int32_t bp_inactivate_mode;
    std::int32_t bp_activate_mode;
    std::int32_t npicks;
    std::int32_t npending_pairs;
    std::int32_t last_base;
    std::int32_t picked_pair;
    // Edits wait here, separate from the pair list, with npending_pairs counting them up to 50.
    // That count is declared ahead of the array, with two other words in between, unlike the lists
    // whose count follows at once.
    pair_rec pending_pairs[50];
    std::int32_t stem_stack_mode;
    std::int32_t stack_stem1;
    std::int32_t picked_stem;
    std::int32_t stem_pick;
    std::int32_t stem_stack_pick;
    std::int32_t stem_pick_state;
    std::int32_t branch_stem;
    stack_pair_rec pending_stem_stack[50];
    std::int32_t npending_stem_stack;
    std::int32_t stem_length_pick;
    std::int32_t stem_length_stem;
    std::int32_t branch_pick;
    std::int32_t branch_sel;
    std::int32_t branch_isolate;
    std::int32_t reg_stack_mode;
    // Decode with region_ref_stem and region_ref_index; 0 means that no region is set. Comparing
    // it directly with a stem number gives a wrong answer, because the stem sits in the upper 16
    // bits.
    std::int32_t stack_reg1;  // region reference
    std::int32_t stack_reg2;  // region reference
    std::int32_t stem_group_pick;
    std::int32_t reg_stack_pick;
    std::int32_t reg_pick_state;
    std::int32_t reserved51732;
    stack_pair_rec pending_reg_stack[50];
    std::int32_t npending_reg_stack;
    std::int32_t bp_edit_active;
    std::int32_t tbp_pick;
    std::int32_t tbp_add_mode;
    std::int32_t tbp_delete_mode;
    std::int32_t tbp_inactivate_mode;
    std::int32_t tbp_activate_mode;
    std::int32_t picked_tpair;
    std::int32_t npending_tpairs;
    std::int32_t tbp_edit_active;
    pair_rec pending_tpairs[50];
    std::int32_t seg_mode;
    std::int32_t seg_pick;
    std::int32_t bp_align_pick;
    std::int32_t seg_state;
    std::int32_t seg_delete_mode;
    std::int32_t seg_color_mode;
    // First of seven segment lists with the same shape: 20 segments of 40 bytes followed by their
    // count, 804 bytes in all. They can share one routine that takes an array and its count, with
    // 20 as the common limit.
    color_segment_rec user_segments[20];
    std::int32_t nuser_segments;
    color_segment_rec picked_segments[20];
    std::int32_t npicked_segments;
    color_segment_rec insert_segments[20];
    std::int32_t ninsert_segments;
    color_segment_rec segment_list4[20];
    std::int32_t nsegment_list4;
    color_segment_rec replace_segments[20];
    std::int32_t nreplace_segments;
    color_segment_rec segment_list6[20];
    std::int32_t nsegment_list6;
    color_segment_rec remake_segments[20];
    std::int32_t nremake_segments;
    std::uint8_t reserved59228[804];
    std::int32_t insert_pick;
    std::int32_t remake_pick;
    std::int32_t replace_pick;
    std::int32_t pick_word60044;
    std::int32_t segment_pick5;
    std::int32_t draw_word60052[2];
    std::int32_t subset_pick;
    std::int32_t nsubsets;
    // Twenty subsets of 9844 bytes take 196880 bytes, the bulk of the frame. Changing a capacity
    // inside subset_rec is multiplied by 20 here and moves the fields that follow.
    subset_rec subset_list[20];
    // Only a placeholder, so after loading an image the current subset cannot be recovered by
    // following this value.
    ptr32 cur_subset_p;
    std::uint8_t bg_head[24];
    std::int32_t nbelly_groups;
    // Has room for 245 segments, far more than the 20 of the other segment lists in this record,
    // so a bound taken from those lists would cut it short.
    color_segment_rec bg_segments[245];
    std::uint8_t bg_tail[16];
    std::int32_t seq_edit_mode;
    std::int32_t seq_edit_pick;
    std::int32_t seq_insert_point;
    std::int32_t seq_delete_point;
    std::int32_t ss_helicity_pick;
    // A short in a run of 32-bit words; reserved266818 fills the other half so that points_mode
    // starts at 266820. Reading compacted as a 32-bit int would mix the filler into the value.
    std::int16_t compacted;
    std::int16_t reserved266818;
    std::int32_t points_mode;
    std::int32_t color_stem_pick;
    std::int32_t hide_stem_pick;
    std::int32_t branch_select_pick;
    std::int32_t bb_distance_pick;
    std::int32_t bb_dihedral_pick;
    std::int32_t bb_dihedral_mode;
    // Holds at most 29 numbers, since one of the 30 slots is needed for the closing zero. To show
    // nucleotides 4 and 9 the list is 4, 9, 0; removing an entry must close the gap, because a
    // zero in the middle ends the list early.
    std::int32_t nuc_display_list[30];  // zero-terminated nucleotide numbers
    std::int32_t nuc_display_pick;
    std::int32_t atom_pick;
    std::int32_t hbond_pick;
    std::int32_t hb_add_mode;
    std::int32_t hb_delete_mode;
    std::int32_t hb_browse_one;
    std::int32_t browse_index;
    std::int32_t last_atom;
    std::int32_t picked_atom[2];
    std::int32_t aa_distance_pick;
    std::int32_t com_pick;
    // Its count npending_hbonds does not follow at once: natoms_picked comes first, at 269616, and
    // the count is at 269620. Reading the word right behind the array as the count gives the wrong
    // number.
    hbond_rec pending_hbonds[50];
    std::int32_t natoms_picked;
    std::int32_t npending_hbonds;
    std::int32_t nhb_void;
    std::int32_t reserved269628[2];
    std::int32_t dhc_mode1;
    std::int32_t dhc_mode2;
    std::int32_t dhc_motif_pick;
    std::int32_t dhc_mode4;
    std::int32_t dhc_mode5;
    std::int32_t dhc_mode6;
    char dhc_text[20];
    dihedral_rec pending_dihedrals[50];
    std::int32_t npending_dihedrals;
    std::int32_t dhc_word;
    std::int32_t stem_pick3D;
    std::int32_t draw_word272492;
    std::int32_t rot_base_active;
    std::int32_t rot_base;
    rot_segment_rec rot_segments[20];
    std::int32_t nrot_segments;
    // Same type and capacity as rot_segments, but a separate list with its own count,
    // nrot_segments_b. The two counts may differ, so a loop over one list must not use the
    // other's.
    rot_segment_rec rot_segments_b[20];
    std::int32_t nrot_segments_b;
    std::int32_t rot_seg_word2;
    std::int32_t rot_seg_pick;
    std::int32_t rot_seg_word3;
    std::int32_t rot_seg_mode;
    std::int32_t pk_stack_pick;
    std::int32_t reserved280532;
    std::int32_t stem_group_mode;
    stem_group_rec stem_group;
    std::int32_t seg_group_mode;
    std::int32_t seg_group_stack;
    std::int32_t seg_group_add_pick;
    std::int32_t seg_group_del_pick;
    std::int32_t seg_group_axis_pick;
    seg_group_rec seg_group;
    std::int32_t seg_group_stack_type;

    // display settings, 3D work arrays, refinement and alignment state
    ptr32 spline_pts_p;
    std::int32_t reserved281456;
    std::int32_t nuc_markers_mode;
    std::int32_t nucs_mode;
    std::int32_t hydrogens_mode;
    std::int32_t filled_rings;
    std::int32_t splinefit;
    std::int32_t helixfill;
    std::int32_t show_obonds;
    std::int32_t show_cbonds;
    std::int32_t show_hbonds;
    std::int32_t hide_tcbonds;
    std::int32_t range_words[5];
    // Kept as raw bytes. To read wider values out of them, copy with memcpy instead of casting the
    // pointer, which would break the C++ aliasing rules.
    std::uint8_t base_rot_axes[56];
    std::int32_t show_context;
    std::int32_t isolate_context;
    float rot_base_centre[3];
    std::int32_t rot_base_first;
    std::int32_t rot_base_last;
    std::int32_t reserved281604;
    std::int32_t dhc_render;
    scale_param_rec backbone_color[3];
    scale_param_rec backbone_width;
    scale_param_rec cbond_width;
    scale_param_rec nbond_width;
    std::int32_t base_vectors;
    std::int32_t bg_pick;
    ptr32 nuc_pts_p;
    ptr32 nuc_aux_p;
    std::int32_t reserved281700[2];
    ptr32 pair_aux_p;
    ptr32 tpair_aux_p;
    ptr32 nuc_vecs_p[3];
    float base_vector_scale;
    std::int32_t alloc_lists;
    std::int32_t reserved281736[2];
    std::int32_t movie_mode;
    std::int32_t movie_bp_step;
    std::int32_t movie_stem_step;
    std::int32_t movie_word;  // abort request of a paused rebuild
    std::int32_t reserved281760;
    std::int32_t ss_refine_shown;
    std::int32_t ss_refine_word;
    std::int32_t ss_step;
    std::int32_t ss_skip;
    std::int32_t ss_movie;
    std::int32_t ss_quit;
    std::int32_t ss_simultaneous;
    std::int32_t loop_refine_shown;
    std::int32_t loop_step;
    std::int32_t loop_skip;
    std::int32_t loop_movie;
    std::int32_t loop_quit;
    std::int32_t loop_word;
    std::int32_t nloops;
    std::int32_t loop_word2;
    ptr32 loops_p;
    std::int32_t reserved281828[2];
    std::int32_t pick_word281836;
    std::int32_t reserved281840[2];
    float hconk;
    float hconk_reset;
    float tconk;
    float tconk_reset;
    std::int32_t aligned;
    std::int32_t align_kind;
    std::int32_t align_seg_pick;
    std::int32_t align_seg_set;
    // Element (row r, column c) is at index 4 x c + r, so row 1 of column 3 is index 13. This is
    // the order glMultMatrixf and glLoadMatrixf expect; code that thinks in rows has to transpose.
    float align_matrix[16];  // column-major
    float align_centre[3];
    // Two shorts, unlike the 32-bit align_ words above, so a nucleotide number put here is limited
    // to 32767.
    std::int16_t align_segment[2];
    std::uint8_t reserved281960[36];
    std::int32_t bp_align_mode;
    std::int32_t bp_align_set;
    std::int32_t bp_align_pair;
    std::int32_t nuc_show_mode;
    std::int32_t spline_atom;  // 0 C1', 1 C3', 2 P
    std::int32_t ab_model;
    // Last field: 484 bytes from 282020 bring the record to 282504. A text stored with its
    // terminator can have up to 483 characters.
    char comment[484];
};

// A pairing of two tecto monomers: nucleotide nuc_b of monomer mono_a (which
// stays) pairs with nucleotide nuc_d of monomer mono_c (which moves).
struct pairing_word {
    // The flag is negative: 0 lets the pairing be applied and 1 suppresses it. The two bytes
    // behind it keep the following ints on 4-byte boundaries and the size at 20.
    std::int16_t no_align;  // 1 = the word began with '*': not applied
    std::uint8_t reserved2[2];
    std::int32_t mono_a;
    std::int32_t mono_c;
    std::int32_t nuc_b;
    std::int32_t nuc_d;
};

// One monomer of a tecto assembly (frame `k` of slot C for record k).
struct mono_rec {
    // Both pairing words are embedded, so a monomer has a constant 68 bytes. They are separate
    // instructions: word1 ties this monomer to another, word2 moves a group, and each carries its
    // own no_align flag.
    std::int32_t id;
    // Leaves 19 characters for the name, as the terminator takes the last byte. A longer name has
    // to be rejected or shortened before it is copied in, otherwise it runs into group.
    char file[20];  // 3DM file name, NUL-terminated
    std::int32_t group;
    pairing_word word1;  // pairs this monomer with another
    pairing_word word2;  // moves a whole group
};

// Header of a tecto model file.
struct tecto_hdr_rec {
    // The terminator counts towards the 52 bytes, so 51 characters are usable. The count then
    // starts at 52 with no padding.
    char name[52];  // NUL-terminated
    std::int32_t count;
};

// ---- layout checks -------------------------------------------------------
#define SW_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)

// The records use no member wider than 4 bytes, so their alignment is at most 4 and the layout is
// the same in 32-bit and 64-bit builds. A real pointer, size_t or double would change that and
// trip these checks.
static_assert(sizeof(scale_param_rec) == 12);
static_assert(sizeof(color_segment_rec) == 40);
SW_AT(color_segment_rec, red, 4);
SW_AT(color_segment_rec, green, 16);
SW_AT(color_segment_rec, blue, 28);

// The size alone would not notice two fields of equal width changing places, which is why offsets
// are checked too. When a check fails, restore the record rather than edit the number: the number
// describes data already stored in files.
static_assert(sizeof(pair_rec) == 28);
SW_AT(pair_rec, eqlen, 8);
SW_AT(pair_rec, compact, 12);
SW_AT(pair_rec, inactive, 14);
SW_AT(pair_rec, voided, 16);
SW_AT(pair_rec, noshow, 20);
SW_AT(pair_rec, picked, 24);

static_assert(sizeof(region_rec) == 24);
SW_AT(region_rec, stem, 20);

static_assert(sizeof(cord_rec) == 16);
static_assert(sizeof(pk_cord_rec) == 120);
SW_AT(pk_cord_rec, angle, 24);
SW_AT(pk_cord_rec, nmembers, 36);
SW_AT(pk_cord_rec, members, 40);

// The sum is 536 bytes up to cord, 30 x 16 = 480 for the cords, 4 for nspkcord and 20 x 120 = 2400
// for spkcord: 3420.
static_assert(sizeof(loop_param_rec) == 3420);
SW_AT(loop_param_rec, npk, 24);
SW_AT(loop_param_rec, pk_len, 28);
SW_AT(loop_param_rec, pk_dir, 188);
SW_AT(loop_param_rec, pk_list, 348);
SW_AT(loop_param_rec, close_len, 508);
SW_AT(loop_param_rec, close_angle, 512);
SW_AT(loop_param_rec, close_b5, 516);
SW_AT(loop_param_rec, close_b3, 520);
SW_AT(loop_param_rec, radius, 524);
SW_AT(loop_param_rec, straight, 528);
SW_AT(loop_param_rec, ncord, 532);
SW_AT(loop_param_rec, cord, 536);
SW_AT(loop_param_rec, nspkcord, 1016);
SW_AT(loop_param_rec, spkcord, 1020);

static_assert(sizeof(stem_rec) == 3672);
SW_AT(stem_rec, nbr5, 16);
SW_AT(stem_rec, nincl, 24);
SW_AT(stem_rec, incl, 28);
SW_AT(stem_rec, pk_second, 108);
SW_AT(stem_rec, pk_partner, 112);
SW_AT(stem_rec, pk_place, 116);
// stack_side and stack_inner get their places, 124 and 128, from the declaration order between
// this offset and the next one checked.
SW_AT(stem_rec, stack_link, 120);
SW_AT(stem_rec, stack_reversed, 132);
SW_AT(stem_rec, pk_cord_type, 136);
SW_AT(stem_rec, pk_angle_x, 140);
SW_AT(stem_rec, pk_angle_v, 152);
SW_AT(stem_rec, ob_factor, 156);
SW_AT(stem_rec, nregions, 160);
SW_AT(stem_rec, regions_p, 164);
SW_AT(stem_rec, color, 168);
SW_AT(stem_rec, color_saved, 204);
SW_AT(stem_rec, hidden, 240);
SW_AT(stem_rec, loop, 248);
SW_AT(stem_rec, parent, 3668);

static_assert(sizeof(atom_rec) == 96);
SW_AT(atom_rec, pos, 8);
SW_AT(atom_rec, vel, 20);
SW_AT(atom_rec, rel, 32);
SW_AT(atom_rec, xloc, 44);
SW_AT(atom_rec, loc, 56);
SW_AT(atom_rec, serial, 92);

// The atoms end at 4824, the int and float block runs to 5040, and the rest is mainly shorts. The
// odd-looking offsets from 5044 on are possible because shorts need only even addresses.
static_assert(sizeof(nuc_rec) == 5204);
SW_AT(nuc_rec, base, 15);
SW_AT(nuc_rec, atom_count, 16);
SW_AT(nuc_rec, shown, 20);
SW_AT(nuc_rec, atoms, 24);
SW_AT(nuc_rec, triad_atom, 4824);
SW_AT(nuc_rec, reset_triad, 4836);
SW_AT(nuc_rec, rel_triad, 4872);
SW_AT(nuc_rec, axes, 4908);
SW_AT(nuc_rec, rel_triad2, 4944);
SW_AT(nuc_rec, edge_dir, 4980);
SW_AT(nuc_rec, edge_len, 5016);
SW_AT(nuc_rec, triad_dist, 5028);
SW_AT(nuc_rec, mark1, 5044);
SW_AT(nuc_rec, paired, 5048);
SW_AT(nuc_rec, tpaired, 5050);
SW_AT(nuc_rec, hidden_first, 5054);
SW_AT(nuc_rec, hidden_last, 5056);
SW_AT(nuc_rec, sugar_ring, 5058);
SW_AT(nuc_rec, base_ring, 5068);
SW_AT(nuc_rec, role, 5092);
SW_AT(nuc_rec, backbone, 5190);

static_assert(sizeof(hbond_rec) == 52);
SW_AT(hbond_rec, donor, 32);
SW_AT(hbond_rec, acceptor, 36);
SW_AT(hbond_rec, dashed, 44);
SW_AT(hbond_rec, voided, 48);
static_assert(sizeof(dihedral_rec) == 56);
SW_AT(dihedral_rec, nucleotide, 32);
SW_AT(dihedral_rec, angle, 36);
SW_AT(dihedral_rec, value, 48);
SW_AT(dihedral_rec, voided, 52);
static_assert(sizeof(stack_pair_rec) == 8);

// Working back from the end: 100 tpairs take the last 400 bytes from 9444, and 200 pairs take 800
// bytes from 8640.
static_assert(sizeof(subset_rec) == 9844);
SW_AT(subset_rec, com, 12);
SW_AT(subset_rec, nsegments, 24);
SW_AT(subset_rec, segments, 28);
SW_AT(subset_rec, nuser_segments, 8028);
SW_AT(subset_rec, user_segments, 8032);
SW_AT(subset_rec, npicked_segments, 8432);
SW_AT(subset_rec, picked_segments, 8436);
SW_AT(subset_rec, npairs, 8636);
SW_AT(subset_rec, pairs, 8640);
SW_AT(subset_rec, ntpairs, 9440);
SW_AT(subset_rec, tpairs, 9444);

static_assert(sizeof(branch_rec) == 1212);
SW_AT(branch_rec, colors, 4);
SW_AT(branch_rec, ncolors, 804);
SW_AT(branch_rec, picked, 808);
SW_AT(branch_rec, npicked, 1208);

static_assert(sizeof(rot_segment_rec) == 200);
SW_AT(rot_segment_rec, value, 4);
SW_AT(rot_segment_rec, color, 16);
SW_AT(rot_segment_rec, axis, 52);
SW_AT(rot_segment_rec, counters, 56);
SW_AT(rot_segment_rec, style, 168);
SW_AT(rot_segment_rec, midpoint, 172);
SW_AT(rot_segment_rec, com, 184);
SW_AT(rot_segment_rec, prerefine, 196);

static_assert(sizeof(stem_group_rec) == 84);
static_assert(sizeof(seg_group_rec) == 804);
SW_AT(seg_group_rec, count, 800);

static_assert(sizeof(view_2d_rec) == 176);
SW_AT(view_2d_rec, rot, 24);
SW_AT(view_2d_rec, model, 88);
SW_AT(view_2d_rec, user_t, 152);
SW_AT(view_2d_rec, n, 160);
SW_AT(view_2d_rec, angle, 164);

static_assert(sizeof(view_3d_rec) == 336);
SW_AT(view_3d_rec, com, 24);
SW_AT(view_3d_rec, rot, 36);
SW_AT(view_3d_rec, rot_home, 100);
SW_AT(view_3d_rec, model, 164);
SW_AT(view_3d_rec, user_t, 228);
SW_AT(view_3d_rec, user_t_home, 240);
SW_AT(view_3d_rec, angle, 252);
SW_AT(view_3d_rec, depth_range, 264);
SW_AT(view_3d_rec, n, 276);
SW_AT(view_3d_rec, n_home, 280);
SW_AT(view_3d_rec, depth_centre, 284);
SW_AT(view_3d_rec, depth_cue, 296);
SW_AT(view_3d_rec, autorot_mode, 308);
SW_AT(view_3d_rec, autorot_saved, 312);
SW_AT(view_3d_rec, axis, 316);
SW_AT(view_3d_rec, speed, 320);
SW_AT(view_3d_rec, speed_reset, 324);
SW_AT(view_3d_rec, amplitude, 328);
SW_AT(view_3d_rec, amplitude_reset, 332);

static_assert(sizeof(bpl_rec) == 68);
SW_AT(bpl_rec, npairs, 36);
SW_AT(bpl_rec, pairs_p, 52);

// If a nested record grows, the first failing offset below shows where the frame starts to shift;
// the failures after it are usually consequences of the same change.
static_assert(sizeof(frame_rec) == 282504);
SW_AT(frame_rec, level, 4);
SW_AT(frame_rec, source, 6);
SW_AT(frame_rec, file_name, 8);
SW_AT(frame_rec, name, 160);
SW_AT(frame_rec, sequence_p, 212);
SW_AT(frame_rec, sequence_orig_p, 216);
SW_AT(frame_rec, len, 220);
SW_AT(frame_rec, len_orig, 224);
SW_AT(frame_rec, branch_colors, 232);
SW_AT(frame_rec, cur_branch, 36600);
SW_AT(frame_rec, label, 36604);
SW_AT(frame_rec, pairs_saved_p, 36656);
SW_AT(frame_rec, pairs_p, 36660);
SW_AT(frame_rec, xy_block_saved_p, 36668);
SW_AT(frame_rec, xy_block_p, 36672);
SW_AT(frame_rec, pair_cap, 36676);
SW_AT(frame_rec, npairs_saved, 36680);
SW_AT(frame_rec, npairs, 36684);
SW_AT(frame_rec, tpair_cap, 36692);
SW_AT(frame_rec, tpairs_saved_p, 36696);
SW_AT(frame_rec, tpairs_p, 36700);
SW_AT(frame_rec, ntpairs_saved, 36704);
SW_AT(frame_rec, ntpairs, 36708);
SW_AT(frame_rec, nhbonds, 36712);
SW_AT(frame_rec, hbonds, 36716);
SW_AT(frame_rec, ndihedrals, 41916);
SW_AT(frame_rec, dihedrals, 41920);
SW_AT(frame_rec, stem_stack_saved, 47572);
SW_AT(frame_rec, stem_stack, 47972);
SW_AT(frame_rec, nstem_stack_saved, 48372);
SW_AT(frame_rec, nstem_stack, 48376);
SW_AT(frame_rec, reg_stack_saved, 48432);
SW_AT(frame_rec, reg_stack, 48832);
SW_AT(frame_rec, nreg_stack_saved, 49232);
SW_AT(frame_rec, nreg_stack, 49236);
SW_AT(frame_rec, stems_p, 49240);
SW_AT(frame_rec, nstems, 49244);
SW_AT(frame_rec, xy_saved_p, 49248);
SW_AT(frame_rec, xy_p, 49252);
SW_AT(frame_rec, basepos_p, 49256);
SW_AT(frame_rec, basevel_p, 49268);
SW_AT(frame_rec, nucs_p, 49280);
SW_AT(frame_rec, has_3D, 49284);
SW_AT(frame_rec, view2d, 49288);
SW_AT(frame_rec, view3d, 49464);
SW_AT(frame_rec, has_2D, 49800);
SW_AT(frame_rec, pick1, 49804);
SW_AT(frame_rec, pick2, 49808);
SW_AT(frame_rec, keep_picking, 49812);
SW_AT(frame_rec, base_pick, 49816);
SW_AT(frame_rec, bp_add_mode, 49820);
SW_AT(frame_rec, bp_pick, 49824);
SW_AT(frame_rec, bp_delete_mode, 49828);
SW_AT(frame_rec, bp_inactivate_mode, 49832);
SW_AT(frame_rec, bp_activate_mode, 49836);
SW_AT(frame_rec, npicks, 49840);
SW_AT(frame_rec, npending_pairs, 49844);
SW_AT(frame_rec, last_base, 49848);
SW_AT(frame_rec, picked_pair, 49852);
SW_AT(frame_rec, pending_pairs, 49856);
SW_AT(frame_rec, stem_stack_mode, 51256);
SW_AT(frame_rec, stack_stem1, 51260);
SW_AT(frame_rec, picked_stem, 51264);
SW_AT(frame_rec, stem_pick, 51268);
SW_AT(frame_rec, stem_stack_pick, 51272);
SW_AT(frame_rec, stem_pick_state, 51276);
SW_AT(frame_rec, branch_stem, 51280);
SW_AT(frame_rec, pending_stem_stack, 51284);
SW_AT(frame_rec, npending_stem_stack, 51684);
SW_AT(frame_rec, stem_length_pick, 51688);
SW_AT(frame_rec, stem_length_stem, 51692);
SW_AT(frame_rec, branch_pick, 51696);
SW_AT(frame_rec, branch_sel, 51700);
SW_AT(frame_rec, branch_isolate, 51704);
SW_AT(frame_rec, reg_stack_mode, 51708);
SW_AT(frame_rec, stack_reg1, 51712);
SW_AT(frame_rec, stack_reg2, 51716);
SW_AT(frame_rec, stem_group_pick, 51720);
SW_AT(frame_rec, reg_stack_pick, 51724);
SW_AT(frame_rec, reg_pick_state, 51728);
SW_AT(frame_rec, pending_reg_stack, 51736);
SW_AT(frame_rec, npending_reg_stack, 52136);
SW_AT(frame_rec, bp_edit_active, 52140);
SW_AT(frame_rec, tbp_pick, 52144);
SW_AT(frame_rec, tbp_add_mode, 52148);
SW_AT(frame_rec, tbp_delete_mode, 52152);
SW_AT(frame_rec, tbp_inactivate_mode, 52156);
SW_AT(frame_rec, tbp_activate_mode, 52160);
SW_AT(frame_rec, picked_tpair, 52164);
SW_AT(frame_rec, npending_tpairs, 52168);
SW_AT(frame_rec, tbp_edit_active, 52172);
SW_AT(frame_rec, pending_tpairs, 52176);
SW_AT(frame_rec, seg_mode, 53576);
SW_AT(frame_rec, seg_pick, 53580);
SW_AT(frame_rec, bp_align_pick, 53584);
SW_AT(frame_rec, seg_state, 53588);
SW_AT(frame_rec, seg_delete_mode, 53592);
SW_AT(frame_rec, seg_color_mode, 53596);
SW_AT(frame_rec, user_segments, 53600);
SW_AT(frame_rec, nuser_segments, 54400);
SW_AT(frame_rec, picked_segments, 54404);
SW_AT(frame_rec, npicked_segments, 55204);
SW_AT(frame_rec, insert_segments, 55208);
SW_AT(frame_rec, ninsert_segments, 56008);
SW_AT(frame_rec, segment_list4, 56012);
SW_AT(frame_rec, nsegment_list4, 56812);
SW_AT(frame_rec, replace_segments, 56816);
SW_AT(frame_rec, nreplace_segments, 57616);
SW_AT(frame_rec, segment_list6, 57620);
SW_AT(frame_rec, nsegment_list6, 58420);
SW_AT(frame_rec, remake_segments, 58424);
SW_AT(frame_rec, nremake_segments, 59224);
SW_AT(frame_rec, insert_pick, 60032);
SW_AT(frame_rec, remake_pick, 60036);
SW_AT(frame_rec, replace_pick, 60040);
SW_AT(frame_rec, pick_word60044, 60044);
SW_AT(frame_rec, segment_pick5, 60048);
SW_AT(frame_rec, draw_word60052, 60052);
SW_AT(frame_rec, subset_pick, 60060);
SW_AT(frame_rec, nsubsets, 60064);
SW_AT(frame_rec, subset_list, 60068);
// Checks the product above it: 60068 + 20 x 9844 = 256948, so a wrong subset size or count shows
// up here.
SW_AT(frame_rec, cur_subset_p, 256948);
SW_AT(frame_rec, bg_head, 256952);
SW_AT(frame_rec, nbelly_groups, 256976);
SW_AT(frame_rec, bg_segments, 256980);
SW_AT(frame_rec, seq_edit_mode, 266796);
SW_AT(frame_rec, seq_edit_pick, 266800);
SW_AT(frame_rec, seq_insert_point, 266804);
SW_AT(frame_rec, seq_delete_point, 266808);
SW_AT(frame_rec, ss_helicity_pick, 266812);
SW_AT(frame_rec, compacted, 266816);
SW_AT(frame_rec, points_mode, 266820);
SW_AT(frame_rec, color_stem_pick, 266824);
SW_AT(frame_rec, hide_stem_pick, 266828);
SW_AT(frame_rec, branch_select_pick, 266832);
SW_AT(frame_rec, bb_distance_pick, 266836);
SW_AT(frame_rec, bb_dihedral_pick, 266840);
SW_AT(frame_rec, bb_dihedral_mode, 266844);
SW_AT(frame_rec, nuc_display_list, 266848);
SW_AT(frame_rec, nuc_display_pick, 266968);
SW_AT(frame_rec, atom_pick, 266972);
SW_AT(frame_rec, hbond_pick, 266976);
SW_AT(frame_rec, hb_add_mode, 266980);
SW_AT(frame_rec, hb_delete_mode, 266984);
SW_AT(frame_rec, hb_browse_one, 266988);
SW_AT(frame_rec, browse_index, 266992);
SW_AT(frame_rec, last_atom, 266996);
SW_AT(frame_rec, picked_atom, 267000);
SW_AT(frame_rec, aa_distance_pick, 267008);
SW_AT(frame_rec, com_pick, 267012);
SW_AT(frame_rec, pending_hbonds, 267016);
SW_AT(frame_rec, natoms_picked, 269616);
SW_AT(frame_rec, npending_hbonds, 269620);
SW_AT(frame_rec, nhb_void, 269624);
SW_AT(frame_rec, dhc_mode1, 269636);
SW_AT(frame_rec, dhc_mode2, 269640);
SW_AT(frame_rec, dhc_motif_pick, 269644);
SW_AT(frame_rec, dhc_mode4, 269648);
SW_AT(frame_rec, dhc_mode5, 269652);
SW_AT(frame_rec, dhc_mode6, 269656);
SW_AT(frame_rec, dhc_text, 269660);
SW_AT(frame_rec, pending_dihedrals, 269680);
SW_AT(frame_rec, npending_dihedrals, 272480);
SW_AT(frame_rec, dhc_word, 272484);
SW_AT(frame_rec, stem_pick3D, 272488);
SW_AT(frame_rec, draw_word272492, 272492);
SW_AT(frame_rec, rot_base_active, 272496);
SW_AT(frame_rec, rot_base, 272500);
SW_AT(frame_rec, rot_segments, 272504);
SW_AT(frame_rec, nrot_segments, 276504);
SW_AT(frame_rec, rot_segments_b, 276508);
SW_AT(frame_rec, nrot_segments_b, 280508);
SW_AT(frame_rec, rot_seg_pick, 280516);
SW_AT(frame_rec, rot_seg_mode, 280524);
SW_AT(frame_rec, pk_stack_pick, 280528);
SW_AT(frame_rec, stem_group_mode, 280536);
SW_AT(frame_rec, stem_group, 280540);
SW_AT(frame_rec, seg_group_mode, 280624);
SW_AT(frame_rec, seg_group_stack, 280628);
SW_AT(frame_rec, seg_group_add_pick, 280632);
SW_AT(frame_rec, seg_group_del_pick, 280636);
SW_AT(frame_rec, seg_group_axis_pick, 280640);
SW_AT(frame_rec, seg_group, 280644);
SW_AT(frame_rec, seg_group_stack_type, 281448);
SW_AT(frame_rec, spline_pts_p, 281452);
SW_AT(frame_rec, nuc_markers_mode, 281460);
SW_AT(frame_rec, nucs_mode, 281464);
SW_AT(frame_rec, hydrogens_mode, 281468);
SW_AT(frame_rec, filled_rings, 281472);
SW_AT(frame_rec, splinefit, 281476);
SW_AT(frame_rec, helixfill, 281480);
SW_AT(frame_rec, show_obonds, 281484);
SW_AT(frame_rec, show_cbonds, 281488);
SW_AT(frame_rec, show_hbonds, 281492);
SW_AT(frame_rec, hide_tcbonds, 281496);
SW_AT(frame_rec, range_words, 281500);
SW_AT(frame_rec, base_rot_axes, 281520);
SW_AT(frame_rec, show_context, 281576);
SW_AT(frame_rec, isolate_context, 281580);
SW_AT(frame_rec, rot_base_centre, 281584);
SW_AT(frame_rec, rot_base_first, 281596);
SW_AT(frame_rec, rot_base_last, 281600);
SW_AT(frame_rec, dhc_render, 281608);
SW_AT(frame_rec, backbone_color, 281612);
SW_AT(frame_rec, backbone_width, 281648);
SW_AT(frame_rec, cbond_width, 281660);
SW_AT(frame_rec, nbond_width, 281672);
SW_AT(frame_rec, base_vectors, 281684);
SW_AT(frame_rec, bg_pick, 281688);
SW_AT(frame_rec, nuc_pts_p, 281692);
SW_AT(frame_rec, nuc_aux_p, 281696);
SW_AT(frame_rec, pair_aux_p, 281708);
SW_AT(frame_rec, tpair_aux_p, 281712);
SW_AT(frame_rec, nuc_vecs_p, 281716);
SW_AT(frame_rec, base_vector_scale, 281728);
SW_AT(frame_rec, alloc_lists, 281732);
SW_AT(frame_rec, movie_mode, 281744);
SW_AT(frame_rec, movie_bp_step, 281748);
SW_AT(frame_rec, movie_stem_step, 281752);
SW_AT(frame_rec, movie_word, 281756);
SW_AT(frame_rec, ss_refine_shown, 281764);
SW_AT(frame_rec, ss_refine_word, 281768);
SW_AT(frame_rec, ss_step, 281772);
SW_AT(frame_rec, ss_skip, 281776);
SW_AT(frame_rec, ss_movie, 281780);
SW_AT(frame_rec, ss_quit, 281784);
SW_AT(frame_rec, ss_simultaneous, 281788);
SW_AT(frame_rec, loop_refine_shown, 281792);
SW_AT(frame_rec, loop_step, 281796);
SW_AT(frame_rec, loop_skip, 281800);
SW_AT(frame_rec, loop_movie, 281804);
SW_AT(frame_rec, loop_quit, 281808);
SW_AT(frame_rec, loop_word, 281812);
SW_AT(frame_rec, nloops, 281816);
SW_AT(frame_rec, loop_word2, 281820);
SW_AT(frame_rec, loops_p, 281824);
SW_AT(frame_rec, pick_word281836, 281836);
SW_AT(frame_rec, hconk, 281848);
SW_AT(frame_rec, hconk_reset, 281852);
SW_AT(frame_rec, tconk, 281856);
SW_AT(frame_rec, tconk_reset, 281860);
SW_AT(frame_rec, aligned, 281864);
SW_AT(frame_rec, align_kind, 281868);
SW_AT(frame_rec, align_seg_pick, 281872);
SW_AT(frame_rec, align_seg_set, 281876);
SW_AT(frame_rec, align_matrix, 281880);
SW_AT(frame_rec, align_centre, 281944);
SW_AT(frame_rec, align_segment, 281956);
SW_AT(frame_rec, bp_align_mode, 281996);
SW_AT(frame_rec, bp_align_set, 282000);
SW_AT(frame_rec, bp_align_pair, 282004);
SW_AT(frame_rec, nuc_show_mode, 282008);
SW_AT(frame_rec, spline_atom, 282012);
SW_AT(frame_rec, ab_model, 282016);
// Together with the size check, this pins the length of comment: 282504 - 282020 = 484.
SW_AT(frame_rec, comment, 282020);

// Two of these are embedded in mono_rec, at 28 and 48, so a change of this size shows up there as
// well.
static_assert(sizeof(pairing_word) == 20);
SW_AT(pairing_word, mono_a, 4);
SW_AT(pairing_word, mono_c, 8);
SW_AT(pairing_word, nuc_b, 12);
SW_AT(pairing_word, nuc_d, 16);

static_assert(sizeof(mono_rec) == 68);
SW_AT(mono_rec, file, 4);
SW_AT(mono_rec, group, 24);
SW_AT(mono_rec, word1, 28);
SW_AT(mono_rec, word2, 48);

// A tecto file header has 52 bytes of name and a 4-byte count.
static_assert(sizeof(tecto_hdr_rec) == 56);
SW_AT(tecto_hdr_rec, count, 52);

#undef SW_AT
