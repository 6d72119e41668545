// Sixel pictures straight from the framebuffer: its colour indices are the
// sixel colour registers, so there is no palette to search, and the scaling
// to the terminal's pixels is nearest neighbour, which keeps one-pixel lines
// whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

// Appends one sixel image (a device control string) of the part
// [x0, x1) x [y0, y1) of the framebuffer scaled to out_w x out_h pixels:
// scaled up, output pixel (X, Y) shows framebuffer pixel (X * width / out_w,
// Y * height / out_h); scaled down, the rarest colour of the pixels it stands
// for. Two-colour framebuffers show colour 1 as white.
void sixel_encode(const PcFramebuffer& fb, int out_w, int out_h, int x0, int y0, int x1, int y1, std::string& out);
