// Pictures of the framebuffer: what it holds now, and a palette PNG as the
// headless front end writes it, read back as one colour index per pixel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour indices, row by row
  bool operator==(const Picture&) const = default;
};

// The framebuffer's pixels now.
Picture framebuffer_picture();

// Reads an 8-bit palette PNG; false for anything else. palette_size receives
// the number of its palette entries when given.
bool read_palette_png(const std::string& path, Picture& out, int* palette_size = nullptr);
