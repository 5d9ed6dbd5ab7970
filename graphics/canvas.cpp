// The canvas interface has no state beyond its drawing area and size.
#include "graphics/canvas.h"
