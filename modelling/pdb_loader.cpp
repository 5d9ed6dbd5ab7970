// PDB files into model slots, through a temporary frame that is checked
// whole before the slot changes.
#include "modelling/pdb_loader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/file_io.h"
#include "model/build_2d.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/slot_load.h"

pdb_file_choice pdb_file;

namespace {

std::string base_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name used in file names: one path component, no control characters.
bool plain_component(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (unsigned char c : s)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// The text to read in BIOSYM naming; `label` names it in later messages.
bool biosym_text(const std::string& path, int flavour, std::string* text, std::string* label) {
    if (flavour == PDB_MSI) {
        *label = path;
        if (read_file(path, text)) return true;
        confirm_msg("'temp' PDB file '" + path + "' non-existent!");
        return false;
    }
    *label = path + " in BIOSYM naming";
    return pdb_file_to_biosym_text(flavour, path, refnuc, text) == 1;
}

// Nucleotides of the chain from the reference forms, with the file's
// positions and their local coordinates, in a frame of their own.
std::unique_ptr<frame_t> build_pdb_frame(const pdb_chain_text& chain, const std::string& label) {
    auto f = std::make_unique<frame_t>();
    f->alloc_lists = 1;
    init_model(f.get());
    f->source = 2;
    f->len = static_cast<int>(chain.residues.size());
    get_2D_space(f.get());
    for (int k = 0; k < f->len; k++) f->sequence[k] = chain.residues[k].base;
    f->npairs = 0;
    if (!get_3D_space_part1(f.get(), 0)) return nullptr;
    for (int k = 1; k <= f->len; k++) {
        std::string err;
        const pdb_residue& res = chain.residues[k - 1];
        if (!fill_nuc_from_residue(&f->nucs[k], res, k, label, &err)) {
            // A modified base or an amino acid is named as such, not by its atoms.
            const std::string why =
                residue_name_fault(res.name, res.res_no, chain.rna_names, label, res.line_no);
            confirm_msg(why.empty() ? err : why);
            return nullptr;
        }
        if (!mk_local_coords(f->nucs[k])) {
            confirm_msg("PDB file not acceptable.\nThe C1', C4' and N atoms of residue " +
                        std::to_string(res.res_no) + " give no frame.\nFile '" + label +
                        "', line " + std::to_string(res.line_no) + ".");
            return nullptr;
        }
    }
    return f;
}

// What a loaded frame derives: the 3D model, its spline, centre of mass
// and the file's base name as its name.
void finish_pdb_frame(frame_t* f, const std::string& base) {
    f->has_3D = 1;
    do_splinefit(f);
    center_of_mass(f, 0);
    std::memset(f->name, 0, sizeof f->name);
    std::memcpy(f->name, base.data(), std::min(base.size(), sizeof f->name - 1));
}

}  // namespace

int get_pdbFile(const std::string& name) {
    const int slot = loading_model;
    if (slot < 0 || slot >= NSLOTS) return 0;
    const int flavour = pdbfile_type;
    const int status = pdb_file.status;
    if (status != 2 && !plain_component(name)) {
        confirm_msg("'" + name + "' is not a file name of the list.");
        return 0;
    }
    const std::string tree = pdb_file.directory.empty() ? "./Strandweave" : pdb_file.directory;
    const std::string path =
        status == 2 ? name : tree + "/PDBfiles/" + pdb_flavour_folder(flavour) + "/" + name;
    if (!plain_component(base_name(path))) {
        confirm_msg("'" + path + "' does not name a PDB file.");
        return 0;
    }
    if (!load_ref_data()) return 0;

    std::string text, label, err;
    if (!biosym_text(path, flavour, &text, &label)) return 0;
    pdb_chain_text chain;
    if (!read_pdb_chain(text, label, &chain, &err)) {
        confirm_msg(err);
        return 0;
    }
    std::unique_ptr<frame_t> built = build_pdb_frame(chain, label);
    if (!built) return 0;
    // The 2D drawing of the unpaired chain.
    if (!mkpix(built.get())) return 0;
    get_3D_space_part2(built.get(), 0);
    const std::string base = base_name(name);
    finish_pdb_frame(built.get(), base);
    if (!ask_replace(slot)) return 0;

    slot_tables t;
    t.source_type = status;
    t.source_path = path;
    t.description = std::vector<std::string>();
    if (slot <= 1) {
        t.m3d_name = std::string();
        t.title = std::string(slot == 0 ? "ModelA: '" : "ModelB: '") + base + "'(PDB)";
    }
    // Asked for after the question, during which the slot may have changed.
    const frame_t* cur = current_frame(slot);
    if (cur && built->len == cur->len && same_primary_sequence(chain, cur) == 1) {
        // The current frame keeps its 2D drawing, pairs and stems.
        auto f = std::make_unique<frame_t>(*cur);
        f->nucs = std::move(built->nucs);
        get_3D_space_part2(f.get(), 0);
        finish_pdb_frame(f.get(), base);
        replace_frame(slot, Frame[slot], std::move(*f), slot_source::pdb, std::move(t));
        slot_changed(slot, slot_change::loaded);
        return 1;
    }
    slot_record rec;
    rec.frames.push_back(std::move(*built));
    rec.source = slot_source::pdb;
    rec.tables = std::move(t);
    commit_slot_load(slot, std::move(rec), [slot, status] {
        if (status == 2) save_PDBfile_link(slot);
    });
    return 1;
}

int load_pdb_model() { return get_pdbFile(pdb_file.selected); }

int standardPDB_to_biosymPDB(const std::string& in, const std::string& out) {
    return load_ref_data() ? standardPDB_to_biosymPDB(in, out, refnuc) : 0;
}
int tinkerPDB_to_biosymPDB(const std::string& in, const std::string& out) {
    return load_ref_data() ? tinkerPDB_to_biosymPDB(in, out, refnuc) : 0;
}
int amberPDB_to_biosymPDB(const std::string& in, const std::string& out) {
    return load_ref_data() ? amberPDB_to_biosymPDB(in, out, refnuc) : 0;
}
