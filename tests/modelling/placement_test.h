// Test fixture of the 3D modelling tests that look at models as the
// embedding and the helix sub-method place them, before the backbone
// closure: reference data loaded, slot 0 emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "modelling/embedding.h"

class PlacementTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        close_built_backbones = false;
    }
    void TearDown() override {
        clear_slot0();
        close_built_backbones = true;
    }
};
