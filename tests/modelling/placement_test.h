// Test fixture of the 3D modelling tests that look at models as the
// embedding and the helix sub-method place them, before the build's later
// steps: reference data loaded, slot 0 emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include "build_fixtures.h"

class PlacementTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        set_loads_place_only(true);
    }
    void TearDown() override {
        clear_slot0();
        set_loads_place_only(false);
    }
};
