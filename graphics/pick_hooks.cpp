// The hooks through which the picks reach the control boxes.
#include "graphics/pick_hooks.h"

namespace pick_hooks {
// All of these hooks start empty, and calling an empty std::function throws
// std::bad_function_call, so a caller has to test a hook before using it.
std::function<void(int, int)> subset_end;
std::function<void(frame_t*)> accept_color_segment;
std::function<void(const color_segment_rec&)> segment_colour_scales;
std::function<void(const std::vector<std::string>&)> dihedral_list;
std::function<void(frame_t*)> dihedral_lists_changed;
std::function<void(const scale_param_rec rgb[3])> stem_colour_scales;
std::function<void()> stem_length_edit_buttons;
std::function<void()> pknot_angle_fields;
std::function<void()> stem_group_counters;
std::function<void()> seg_group_counters;
std::function<void(frame_t*, rot_segment_rec*, int)> new_rot_segment;
}  // namespace pick_hooks

segment_ref pcoloringSegment;
stem_ref pcoloringStem;
// Until a stem is set, its number is 0 and stem.get() gives null.
pk_rotation_rec pk_rotation;
