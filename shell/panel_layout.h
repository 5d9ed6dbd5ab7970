// The graphics modes' panel layout on the main window's widgets: the form
// attachments of the panel windows, which of them are managed, and the
// auto-rotation rows.
#pragma once

// Sets panel_ops (graphics_modes.h) to act on mainw01..mainw08 and the
// auto-rotation rows. Called once by the interactive start-up.
void install_panel_layout();
