// The joint view matrices live with the superposed and tecto views.
#pragma once

#include "graphics/views_joint.h"
