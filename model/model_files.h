// 3DM model files: one frame as its record image followed by its arrays,
// saved into and loaded from ./Strandweave/3DModels.
//
// Body layout (little-endian, no header): the frame_rec image; the `len`
// sequence letters; the 2D rows 0..len+1 (x, y floats); the secondary pairs
// 0..npairs_saved; the tertiary pairs 0..ntpairs_saved; the stem records
// 0..nstems; each stem's regions in turn; the nucleotides 0..len+1; the
// 20-byte nuc_aux records 0..len. Pointer slots are stored as they stand and
// never used on reading: the arrays are sized from the counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/frame.h"
#include "model/record_io.h"

extern int save_mix;  // slot of the pending save or rename prompt (0 model A, 1 model B)

extern const char* const MODELS_DIR;  // "./Strandweave/3DModels"

// A typed or listed file name that is one path component: not empty, no
// '/', no "..", no control characters.
bool is_plain_file_name(const std::string& name);
// The message that refuses any other name.
extern const char* const BAD_FILE_NAME_TEXT;

// Text from file content (a model name, a list label, a name stored in a
// file) made fit for a file name: every '/' and control character, and
// every '.' that follows a '.' or ends the text, becomes '_'. Non-empty text
// gives one path component to which an extension can be added. Typed names
// are checked with is_plain_file_name instead.
std::string file_name_from(const std::string& text);

// Makes ./Strandweave and ./Strandweave/3DModels when missing; 1 when both
// exist afterwards, 0 after the system error on standard error.
int mk_dirs_3DModels();

// Size in bytes of the body write_3DM_body gives for the frame as it stands.
std::uint64_t model_file_size(const frame_t& f);

// Copies the live 2D rows, pair lists and stem stacking into their saved
// copies and every nucleotide's triad points into its reset triad.
void prepare_3DM_save(frame_t* f);

// Appends the body of the frame (its saved lists; call prepare_3DM_save
// first). Entries a short container lacks are written as zeros.
void write_3DM_body(byte_writer& w, const frame_t& f);

// A text field of a stored record: NUL-terminated within its `size` bytes
// and free of control characters (line ends allowed where `lines` is set).
bool is_text_field(const char* s, std::size_t size, bool lines = false);

// Reads one body into `out` (a fresh frame), checking every count, size and
// index before any array is made; the arrays are allocated from the counts,
// pointer slots are cleared and the selected subset is none. On failure
// returns false with the reason in `why`; `out` is then to be discarded.
bool read_3DM_body(byte_reader& b, frame_t& out, std::string* why);

// Reads the 3DM file into *frame without rebuilding what it derives (the
// modelling code's get_model does that); 1 on success. A file that cannot
// be opened gives "could not open '%s'\n" on standard error (and a message
// in the interactive program), a damaged one a message naming it; in both
// cases *frame is unchanged and the result is 0.
int read_model_file(const std::string& path, frame_t* frame);

// "ModelA: '%s'(3DM)" (slot 0) or "ModelB: '%s'(3DM)" with the name.
std::string model_file_title(int slot, const std::string& name);

// Writes the current frame of slot save_mix as MODELS_DIR/<typed_name>
// through a temporary file beside it, asking first when a file of that name
// other than the slot's own 3DM file exists; records the name and sets the
// title. 1 on success; every failure or a "no" is reported and leaves the
// file and the slot's 3DM name as they were.
int save_model(const std::string& typed_name);

// Renames the slot's 3DM file MODELS_DIR/<M3D_name[save_mix]> to the typed
// name, asking first when a file of that name exists; records the name and
// sets the title. 1 on success; a failure or a "no" keeps the old name.
int rename_model(const std::string& typed_name);

// The name "Save as 3DM file" proposes: the frame's name and list label
// joined by a point, made fit for a file name (file_name_from).
std::string default_model_file_name(const frame_t& f);

// Asks "Delete the 3DM file '<name>'?", then removes the slot's 3DM file
// MODELS_DIR/<M3D_name[slot]> and says so; the slot keeps its name and its
// model. A file already gone counts as removed; any other failure is
// reported. 1 when the file is gone, else 0 (also after a "no").
int delete_3DM_file(int slot);
