// Graphics started in a headless front end whose display fits `best_mode`
// (0 CGA, 1 EGA, 2 VGA): both drivers and the three stroked fonts
// registered, DETECT, and closed again after the test.
#pragma once
#include <gtest/gtest.h>

#include "frontend/headless/headless.h"
#include "platform/graphics.h"
#include "platform/system.h"

class GraphicsTest : public ::testing::Test {
 protected:
  explicit GraphicsTest(int best_mode = 2) : fe(true, best_mode) {}
  void SetUp() override {
    pc_attach(&fe);
    registerfarbgidriver(EGAVGA_driver_far);
    registerfarbgidriver(CGA_driver_far);
    registerfarbgifont(triplex_font_far);
    registerfarbgifont(sansserif_font_far);
    registerfarbgifont(small_font_far);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override {
    closegraph();
    pc_attach(nullptr);
  }
  HeadlessFrontend fe;
};
