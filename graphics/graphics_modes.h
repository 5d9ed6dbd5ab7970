// The twelve graphics modes (which panel windows are shown, which frames
// they draw), the scene refresh and the per-window refresh and reset
// requests.
#pragma once

#include <array>
#include <functional>
#include <vector>

struct frame_t;

extern int graphics_mode;  // 0..11; 0 at start
extern int model;          // what the A+B arrow panel moves: 0 A, 1 B, 2 both
// 1 while a full-screen area is shown (the shell's full-screen swap sets it):
// the scene refresh then draws into the full-screen twins.
extern int whole_screen_flag;
// Per mode the panels (1..8 = mainw01..mainw08) the mode hides.
extern std::vector<int> childList[12];

// A mode's layout: the panels shown (the first on the left), the order in
// which they are managed, and the auto-rotation rows A, B, AB, C: 'M'
// managed, 'U' unmanaged, '-' left as they are.
struct mode_layout {
    std::vector<int> shown;
    std::vector<int> manage_order;
    bool attach;  // false: the attachments stay as created (mode 8)
    std::array<char, 4> rows;
};
// The layout of mode 0..11 (an empty layout for another value).
mode_layout graphics_mode_layout(int mode);

// What the panel layout does to the widgets; the shell sets these
// (install_panel_layout), tests record them. left/right: 0 and 100 attach to
// the form, 50 to the middle position.
struct panel_ops_t {
    std::function<void(int panel, int left, int right)> attach;
    std::function<void(int panel)> manage, unmanage;
    std::function<void(int row, bool managed)> autorot_row;  // 0 A, 1 B, 2 AB, 3 C
};
extern panel_ops_t panel_ops;

// Opens the frame browser of slot 0 or 1 (set by the frame browser).
extern std::function<void(int slot)> open_frame_browser;

void defChildLists();
void set_graphics_mode(int mode);
// The mode the scene refresh draws, the panels shown left as they are.
void set_scene_mode(int mode);

// One window drawn by the scene refresh.
struct scene_view {
    enum kind_t { view2D, view3D, viewAB, viewTecto } kind;
    int window;  // canvas.h numbering
    frame_t* frame;  // null for the A+B and tecto views
};
// The windows mode draws, in order (frames as now current); empty for an
// invalid mode.
std::vector<scene_view> scene_views(int mode, bool whole_screen);

void refresh_scene();
void refresh_2DmodelA();
void refresh_3DmodelA();
void refresh_2DmodelB();
void refresh_3DmodelB();
// The "Reset" items; reset != 0 resets the view first (B always resets).
void xrefresh_2DmodelA(int reset);
void xrefresh_3DmodelA(int reset);
void xrefresh_2DmodelB(int reset);
void xrefresh_3DmodelB(int reset);
void xrefresh_2DmodelC(int reset);
void xrefresh_3DmodelC(int reset);

// The View-menu command for mode m: switches and refits (see the table).
void graphics_windows(int m);

// Frame 1 of slot C (the first tecto monomer), null when there is none.
frame_t* slotC_frame1();
