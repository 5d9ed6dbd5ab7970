// Tecto model files: the writer, the checked reader and the load into slot C.
#include "modelling/tecto_model_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/file_io.h"
#include "model/geometry.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/model_file_load.h"

// Turns the assembly in slot C into one flat image and back. A save writes header, records and
// bodies in that order and passes the result through parse_tecto_image, the same reader a load
// uses. A load adds the rebuild of each frame and then hands frames and records to
// install_tecto_assembly. tecto_hdr is replaced only when a save or a load has succeeded.
tecto_hdr_rec tecto_hdr;
const char* const TECTO_MODELS_DIR = "./Strandweave/Tecto3DModels";
tecto_file_choice TECTOmodel_file;

namespace {

// The smallest body of a monomer: the frame record alone.
constexpr std::size_t MIN_BODY = frame_rec_image_size;

// Header, table and bodies without the rebuild of the frames.
bool parse_tecto_image(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                       std::vector<frame_t>* frames, std::string* why) {
    if (!b.has(tecto_hdr_rec_image_size)) {
        *why = "truncated in the header";
        return false;
    }
    read_tecto_hdr_rec(b, *hdr);
    const int count = hdr->count;
    // The count is tested before it sizes the records and frames below.
    if (count < 1 || count > MAX_MONOMERS) {
        *why = format("monomer count is %d, expected 1..%d", count, MAX_MONOMERS);
        return false;
    }
    // A lower bound that stops a short file with a large count before memory is taken for its
    // frames. The product is formed in 64 bits, and read_3DM_body still checks each body in turn.
    const std::uint64_t need = static_cast<std::uint64_t>(count) * (mono_rec_image_size + MIN_BODY);
    if (need > b.remaining()) {
        *why = format("truncated: %zu bytes after the header, at least %llu needed for %d monomers", b.remaining(),
                      static_cast<unsigned long long>(need), count);
        return false;
    }
    hdr->name[sizeof hdr->name - 1] = '\0';  // a name of 52 characters is cut to 51
    if (!is_text_field(hdr->name, sizeof hdr->name)) {
        *why = "the assembly name holds control characters";
        return false;
    }
    // The extra record 0 stays zero, so index k is monomer k here as in mono.
    monos->assign(static_cast<std::size_t>(count) + 1, mono_rec{});
    for (int k = 1; k <= count; k++) {
        mono_rec& m = (*monos)[k];
        read_mono_rec(b, m);
        // A full field is refused rather than cut, unlike the assembly name, because a shortened
        // name would point to another file.
        if (strnlen(m.file, sizeof m.file) == sizeof m.file) {
            *why = format("monomer %d: the 3DM file name is not NUL-terminated", k);
            return false;
        }
        if (!is_text_field(m.file, sizeof m.file)) {
            *why = format("monomer %d: the 3DM file name holds control characters", k);
            return false;
        }
    }
    frames->clear();
    frames->resize(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; k++) {
        std::string w;
        if (!read_3DM_body(b, (*frames)[k], &w)) {
            *why = format("monomer %d: ", k) + w;
            return false;
        }
    }
    // The format has no magic number, so an exact fit of the byte count is part of recognising a
    // file of this kind.
    if (b.remaining() != 0) {
        *why = format("%zu bytes after the last monomer", b.remaining());
        return false;
    }
    return true;
}

// A monomer read from the file: rebuilt as a 3DM frame, its spline once more.
void rebuild_monomer(frame_t* frame) {
    rebuild_loaded_frame(frame);
    do_splinefit(frame);
}

}  // namespace

int mk_dirs_Tecto3DModels() {
    // The parent comes first, and the sub-folder is not tried when the parent fails.
    return make_folder_or_report("./Strandweave", "Strandweave") && make_folder_or_report(TECTO_MODELS_DIR, "Strandweave/Tecto3DModels");
}

int mk_dirs(const std::string& name) {
    // The name becomes part of a path, so anything but a plain file name is refused before a
    // folder is made.
    if (!is_plain_file_name(name)) return 0;
    const std::string sub = "./Strandweave/" + name;
    return make_folder_or_report("./Strandweave", "Strandweave") && make_folder_or_report(sub, sub);
}

// The preparation works on the frame passed in, which is why save_tecto_array hands over a copy.
void put_modelTECTO(frame_t* frame, byte_writer& w) {
    prepare_3DM_save(frame);
    write_3DM_body(w, *frame);
}

int save_tecto_array(const std::string& name) {
    // Frame 0 is unused, so 4 monomers need at least 5 frames.
    if (!Model[2] || mono_count < 1 || nBPL[2] < mono_count + 1) {
        confirm_msg("NO Tecto Model to save!");
        return 0;
    }
    if (!is_plain_file_name(name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    if (!mk_dirs_Tecto3DModels()) {
        confirm_msg("Error in mk_dirs_Tecto3DModels()!");
        return 0;
    }
    const std::string path = std::string(TECTO_MODELS_DIR) + "/" + name;
    tecto_hdr_rec hdr{};
    // At most 51 characters are copied into the 52 of the field; the zeroed header supplies the
    // closing NUL.
    std::memcpy(hdr.name, name.data(), std::min(name.size(), sizeof hdr.name - 1));
    hdr.count = mono_count;

    // The image is made from prepared copies and parsed back before it is
    // written, so a failed save leaves the file and the frames as they were.
    byte_writer w;
    write_tecto_hdr_rec(w, hdr);
    // All records precede the first body, which is the order parse_tecto_image expects.
    for (int k = 1; k <= mono_count; k++) write_mono_rec(w, mono[k]);
    for (int k = 1; k <= mono_count; k++) {
        auto copy = std::make_unique<frame_t>(Model[2][k]);
        put_modelTECTO(copy.get(), w);
    }
    {
        byte_reader b(w.data());
        tecto_hdr_rec h;
        std::vector<mono_rec> m;
        std::vector<frame_t> f;
        std::string why;
        if (!parse_tecto_image(b, &h, &m, &f, &why)) {
            confirm_msg("The tecto model cannot be saved: " + why + ".");
            return 0;
        }
    }
    std::string err;
    if (!write_file_atomic(path, w.data(), &err)) {
        confirm_msg("Cannot write the TECTO model file '" + path + "': " + err);
        return 0;
    }
    // The frames in the slot get the same preparation as the written copies only once the file is
    // in place.
    for (int k = 1; k <= mono_count; k++) prepare_3DM_save(&Model[2][k]);
    tecto_hdr = hdr;
    return 1;
}

bool get_modelTECTO(frame_t* frame, byte_reader& b, std::string* why) {
    // On failure the frame may be partly filled and has not been rebuilt, so the caller must
    // discard it.
    if (!read_3DM_body(b, *frame, why)) return false;
    rebuild_monomer(frame);
    return true;
}

bool restore_tecto_array(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                         std::vector<frame_t>* frames, std::string* why) {
    // A failed parse can leave the outputs half filled; load_TECTO_path therefore passes local
    // variables and copies nothing from them on failure.
    if (!parse_tecto_image(b, hdr, monos, frames, why)) return false;
    for (std::size_t k = 1; k < frames->size(); k++) rebuild_monomer(&(*frames)[k]);
    return true;
}

int load_TECTO_path(const std::string& directory, const std::string& name) {
    if (!is_plain_file_name(name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    const std::string path = directory + "/" + name;
    std::string text;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "The TECTO model file %s nonexistent!\n", name.c_str());
        // Without the interactive mode a missing file is reported on standard error only.
        if (interactive_mode_flag) confirm_msg(format("The TECTO model file %s nonexistent!", name.c_str()));
        return 0;
    }
    byte_reader b(text.data(), text.size());
    tecto_hdr_rec hdr{};
    std::vector<mono_rec> monos;
    std::vector<frame_t> frames;
    std::string why;
    if (!restore_tecto_array(b, &hdr, &monos, &frames, &why)) {
        confirm_msg("Bad TECTO model file '" + path + "': " + why + ".");
        return 0;
    }
    tecto_hdr = hdr;
    install_tecto_assembly(std::move(frames), monos);
    return 1;
}

void load_TECTOmodel() { load_TECTO_path(TECTOmodel_file.directory, TECTOmodel_file.selected); }

