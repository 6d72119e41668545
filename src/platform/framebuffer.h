// The graphics adapter's framebuffer: one colour index per pixel. The
// graphics library draws into it; a front end presents it while active.
#pragma once
#include <cstdint>

constexpr int PC_FB_MAX_W = 640;
constexpr int PC_FB_MAX_H = 480;

struct PcFramebuffer {
  bool active;                                // graphics mode is on
  int width, height;                          // 640 x 200, 350 or 480
  int colours;                                // 2 (CGA) or 16
  uint8_t pixels[PC_FB_MAX_W * PC_FB_MAX_H];  // row-major, width per row
  uint64_t generation;                        // bumped by every drawing call that changes pixels
};
PcFramebuffer& pc_framebuffer();

// The sixteen standard colours (CGA/EGA default palette) as 0xRRGGBB.
uint32_t pc_palette_rgb(int index);
