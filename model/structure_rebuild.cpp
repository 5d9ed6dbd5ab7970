// The 2D rebuild of a frame after its secondary pairs changed.
#include "model/structure_rebuild.h"

#include <string>

#include "model/compaction.h"
#include "model/layout_2d.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

int rebuild_2D_structure(frame_t* f) {
    if (!f) return 0;
    std::string why;
    if (!rebuild_stem_topology(f, &why)) return confirm_msg(why);
    if (f->compacted && f->nstems != 0) {
        if (!compact_frame(f)) return 0;
        specify_stacking(f);
    }
    return layout_2D(f);
}
