// The BPL slot load: read, 2D and 3D build apart, question, one swap, link.
#include "modelling/bpl_load.h"

#include <cstdio>

#include "model/bpl_file_links.h"
#include "model/bpl_reader.h"
#include "model/build_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/frame_build.h"
#include "modelling/slot_load.h"

// Loads a BPL file by building a complete slot_record apart from the store and handing it over in
// one commit. The path loaders read the file and pass its contents to load_BPL_contents, which
// builds the frames, asks about replacing the slot, fills the tables and commits. A failure or a
// refusal before the commit just drops the local record.
bpl_file_choice bpl_file;

namespace {

// The selected name after its last '/', cut at its first '.'.
std::string base_name_of(const std::string& selected) {
    // "/data/trna.v2.bpl" gives "trna": the directory goes first, so a dot in a folder name cannot
    // cut the result.
    const size_t slash = selected.rfind('/');
    std::string b = slash == std::string::npos ? selected : selected.substr(slash + 1);
    const size_t dot = b.find('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

}  // namespace

void trace_BPL_load(int slot, const std::string& selected) {
    std::fprintf(stderr, "lm = %d,interactive_mode_flag = %d\n", slot, interactive_mode_flag);
    std::fprintf(stderr, "bpl_file.selected = %s\n", selected.c_str());
}

int load_BPL_path(int slot, const std::string& path, int source_type, const std::string& selected) {
    trace_BPL_load(slot, selected);
    if (slot < 0 || slot >= NSLOTS) return 0;

    bpl_contents bpl;
    if (!read_BPL_file(path, &bpl)) {
        confirm_msg(bpl.error);
        return 0;
    }
    return load_BPL_contents(slot, std::move(bpl), path, source_type, selected);
}

int load_BPL_contents(int slot, bpl_contents bpl, const std::string& path, int source_type,
                      const std::string& selected, bool compact) {
    // Tested here as well, since a caller that has already read its file enters without passing
    // through load_BPL_path.
    if (slot < 0 || slot >= NSLOTS) return 0;
    slot_record rec;
    if (!build_BPL_frames(bpl, compact ? 1 : 0, &rec.frames)) return 0;
    // Embedding in 3D, centre of mass, backbone spline, nucleotide show mode.
    for (frame_t& f : rec.frames) {
        // One frame that cannot be built gives up the whole load, including the frames already
        // finished in rec.
        if (!build_full_atom_model(&f)) return 0;
    }
    // Asked only after every build has succeeded, so nobody is asked to give up a model for a file
    // that cannot replace it.
    if (!ask_replace(slot)) return 0;

    rec.source = slot_source::bpl;
    slot_tables& t = rec.tables;
    t.description = std::move(bpl.description);
    t.sequence = bpl.sequence;
    t.seq_name = bpl.seq_name;
    t.lists = std::move(bpl.lists);
    t.source_type = source_type;
    t.source_path = path;
    t.bpl_name = base_name_of(selected);
    // Only slots 0 and 1 get a title here. It reads t.bpl_name, which must therefore be set first:
    // "trna" in slot 0 gives "ModelA: 'trna'(BPL)".
    if (slot <= 1) {
        t.m3d_name = std::string();
        t.title = std::string(slot == 0 ? "ModelA: '" : "ModelB: '") + *t.bpl_name + "'(BPL)";
    }
    // The link step travels with the commit as a callback and does nothing in batch runs or for
    // source type 1.
    commit_slot_load(slot, std::move(rec), [slot, source_type] {
        if (interactive_mode_flag && source_type == 2) save_BPLfile_link(slot);
    });
    return 1;
}

int load_BPL_path(int slot, const std::string& path) { return load_BPL_path(slot, path, 2, path); }

void load_BPL_file() {
    const int slot = loading_model;
    const std::string& name = bpl_file.selected;
    if (name.find('/') != std::string::npos) {
        load_BPL_path(slot, name, 2, name);
    } else {
        // A bare name is looked up in the BPLfiles folder and loaded as type 1, so no link is
        // saved for it.
        load_BPL_path(slot, bpl_file.directory + "/BPLfiles/" + name, 1, name);
    }
}
