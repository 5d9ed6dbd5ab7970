// The display commands of the panels' Features and Params menus: the 3D
// feature toggles, the nucleotide show mode, the backbone trace atom and
// their "All Frames" copies, and the 2D panels' bases and tertiary-contact
// bond hiding.
#pragma once

void register_display_commands();
