// 3DM files into frames and slots.
#include "modelling/model_file_load.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/geometry.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/slot_load.h"

void rebuild_loaded_frame(frame_t* frame) {
    do_splinefit(frame);
    make_helical_coords();
    update_all_nucs(frame);
    define_reset_triangles(frame);
}

int get_model(frame_t* frame, const std::string& path) {
    // Reading and rebuilding happen in a separate frame that is moved over *frame only at the end,
    // so a failed read cannot leave it half filled.
    auto tmp = std::make_unique<frame_t>();
    if (!read_model_file(path, tmp.get())) return 0;
    rebuild_loaded_frame(tmp.get());
    *frame = std::move(*tmp);
    return 1;
}

int load_model(const std::string& folder, const std::string& name) {
    const int s = loading_model;
    if (s != 0 && s != 1) return 0;
    // Tested before the name is joined to the folder, so the name cannot lead to another folder.
    if (!is_plain_file_name(name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    slot_record rec;
    rec.frames.resize(1);
    frame_t& f = rec.frames[0];
    if (!get_model(&f, folder + "/" + name)) return 0;
    // Clearing first and copying at most size - 1 bytes keeps a closing zero; a longer name is
    // cut.
    std::memset(f.file_name, 0, sizeof f.file_name);
    std::memcpy(f.file_name, name.data(), std::min(name.size(), sizeof f.file_name - 1));
    // Asked only once the file has been read, so an unreadable file never raises the question.
    if (!ask_replace(s)) return 0;

    rec.source = slot_source::model_file;
    rec.tables.m3d_name = name;
    rec.tables.description = std::vector<std::string>();
    rec.tables.title = model_file_title(s, name);
    // rec is moved away here, so f must not be used after this call.
    commit_slot_load(s, std::move(rec));
    return 1;
}
