// PDB and Tinker XYZ export commands.
#include "modelling/model_export.h"

#include <algorithm>

#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/child_program.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_xyz_writer.h"

namespace {

// The ends are narrowed to 16 bits, so positions up to 32767 keep their value; the other fields
// start as zero.
color_segment_rec segment_of(int first, int last) {
    color_segment_rec s{};
    s.first = static_cast<std::int16_t>(first);
    s.last = static_cast<std::int16_t>(last);
    return s;
}

// The file name must be one path component; refused with a message.
bool plain_or_refused(const std::string& file) {
    if (is_plain_file_name(file)) return true;
    confirm_msg("Cannot write '" + file + "': " + BAD_FILE_NAME_TEXT);
    return false;
}

}  // namespace

std::string export_list_name(int slot) {
    // A bad slot, a negative current index and an index past the list all give the same fallback
    // name, so an export can still form its file names.
    if (slot < 0 || slot >= NSLOTS) return "listx";
    const std::vector<bpl_t>& lists = BPL[slot];
    const int h = Frame[slot];
    if (h < 0 || static_cast<std::size_t>(h) >= lists.size()) return "listx";
    return file_name_from(field_text(lists[static_cast<std::size_t>(h)].name));
}

export_part export_part_of(int slot) {
    export_part part;
    const frame_t* f = current_frame(slot);
    // Without a frame both the segments and the base name stay empty.
    if (!f) return part;
    const std::string base = file_name_from(field_text(f->name) + "_" + export_list_name(slot));
    // The narrowest level wins: a selected subset hides the branch, and a branch hides the whole
    // chain.
    if (const subset_rec* s = f->selected_subset()) {
        // The count is held to 0 to 200 before the copy. A subset with no segments still returns
        // here, with an empty list, and does not fall back to the branch or the chain.
        const int n = s->nsegments < 0 ? 0 : std::min(s->nsegments, 200);
        part.segments.assign(s->segments, s->segments + n);
        part.base = base + "_subset";
        return part;
    }
    const int b = f->branch_stem;
    // Stem 0 does not count as a branch. A branch whose first pair index is out of range also
    // drops through to the whole chain, and the name then carries no branch suffix.
    if (b > 0 && b <= f->nstems && static_cast<std::size_t>(b) < f->stems.size()) {
        const int k = f->stems[static_cast<std::size_t>(b)].first_pair;
        if (k >= 0 && static_cast<std::size_t>(k) < f->pairs.size()) {
            // One segment from the 5' to the 3' base of the branch's outer pair covers everything
            // it encloses: a pair of 8 and 30 gives 8 to 30.
            part.segments = {segment_of(f->pairs[k].base5, f->pairs[k].base3)};
            part.base = base + "_branch" + std::to_string(b);
            return part;
        }
    }
    part.segments = {segment_of(1, f->len)};
    part.base = base;
    return part;
}

std::string pdb_export_file(const std::string& base, int type) {
    switch (type) {
    case 0: return base + ".tinker.pdb";
    case PDB_TYPE_MSI: return base + ".msi.pdb";
    case PDB_TYPE_STD: return base + ".std.pdb";
    case PDB_TYPE_TRACE_C1P: return base + ".std_trace_C1p.pdb";
    case PDB_TYPE_TRACE_C3P: return base + ".std_trace_C3p.pdb";
    case PDB_TYPE_TRACE_P: return base + ".std_trace_P.pdb";
    // The empty string doubles as the mark of an unknown type, which make_pdb_files tests before
    // it writes anything.
    default: return "";
    }
}

std::string midas_script_text(const std::string& pdb_file) {
    return "open " + pdb_file +
           "\n"
           "color green:G\n"
           "color cyan:C\n"
           "color yellow:U\n"
           "color magenta:A\n"
           "color white,b:*@?H?@?H??\n"
           "color red,b:*@P\n"
           "set halfbond\n"
           "devopt smooth off\n"
           "set linewidth 2\n";
}

int make_pdb_files(int slot, int type, int show, int script) {
    frame_t* f = current_frame(slot);
    if (!f) {
        confirm_msg("NO 3D Model to write!");
        return 0;
    }
    const export_part part = export_part_of(slot);
    const std::string file = pdb_export_file(part.base, type);
    if (file.empty()) {
        confirm_msg("Undefined PDB file type " + std::to_string(type) + ".");
        return 0;
    }
    // The name is built from frame and list names, so it is checked here, before a writer gets it.
    if (!plain_or_refused(file)) return 0;
    setup_utils_tinker(f);
    int written;
    // Type 0 goes through a Tinker job, which is given the base name; the other types hand the
    // finished file name to the writer.
    if (type == 0) {
        tinker_job job = tinker_job_for(f, part.base);
        job.segments = part.segments;
        written = mk_pdb_file(job);
    } else {
        written = mk_biosym_pdb_file(file, f, part.segments.data(), static_cast<int>(part.segments.size()), type);
    }
    if (!written) return 0;
    if (show) confirm_msg("PDB file is '" + file + "'");
    if (script) {
        // The script is written only after the PDB file. If it fails the result is 0, although the
        // PDB file has been written.
        std::string err;
        if (!write_file_atomic("midas.script", midas_script_text(pdb_export_file(part.base, 0)), &err)) {
            confirm_msg("Cannot write 'midas.script': " + err);
            return 0;
        }
    }
    return 1;
}

int make_pdb_files_AB(int type) {
    if (nBPL[1] > 0 && Model[1]) Model[1][0].ab_model = 1;
    return make_pdb_files(1, type, 1, 0);
}

int make_xyz_file(int slot) {
    frame_t* f = current_frame(slot);
    if (!f) {
        confirm_msg("NO 3D Model to write!");
        return 0;
    }
    const export_part part = export_part_of(slot);
    tinker_job job = tinker_job_for(f, part.base);
    // Replaces the job's segments with the exported part, and must come before the check so that
    // the check sees what will be written.
    job.segments = part.segments;
    std::string why;
    // Checked before any old file goes.
    if (!check_tinker_job(job, &why, tinker_check::pdb)) {
        confirm_msg("Cannot write '" + part.base + ".tinker.xyz': " + why);
        return 0;
    }
    // From here on the former files are gone, even if a writer below fails.
    remove_tinker_job_files(job);
    setup_utils_tinker(f);
    // The XYZ writer runs only when the PDB file was written.
    if (!mk_pdb_file(job) || !mk_tinker_xyz_file(job)) return 0;
    confirm_msg("Tinker XYZ file is '" + part.base + ".tinker.xyz'");
    return 1;
}

int view_with_midas(int slot) {
    // Type 0 with show off and script on: no message on success, and midas.script is in place
    // before the viewer starts with it.
    if (!make_pdb_files(slot, 0, 0, 1)) return 0;
    child_run run;
    run.program = "midas";
    run.args = {"-s", "midas.script"};
    const child_status end = run_child(run);
    if (!end.ok()) {
        confirm_msg(child_failure("midas", end, 0));
        return 0;
    }
    return 1;
}
