// The hooks through which the picks reach the control boxes.
#include "graphics/pick_hooks.h"

namespace pick_hooks {
std::function<void(int, int)> subset_end;
std::function<void(frame_t*)> accept_color_segment;
std::function<void(const color_segment_rec&)> segment_colour_scales;
std::function<void(const std::vector<std::string>&)> dihedral_list;
std::function<void(frame_t*)> dihedral_lists_changed;
}  // namespace pick_hooks

segment_ref pcoloringSegment;
