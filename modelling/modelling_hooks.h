// Installs the hooks through which the model code reaches the modelling code
// (the 3D build of a BPL load, the release of frames a paused rebuild uses).
// Both program entries and the tests that load BPL files call it once.
#pragma once

void install_modelling_hooks();
