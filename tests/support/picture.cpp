#include "support/picture.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/framebuffer.h"

Picture framebuffer_picture() {
  const PcFramebuffer& fb = pc_framebuffer();
  Picture p{fb.width, fb.height, {}};
  p.pixels.assign(fb.pixels, fb.pixels + fb.width * fb.height);
  return p;
}

bool read_palette_png(const std::string& path, Picture& out, int* palette_size) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (palette_size) {
    png_colorp colours = nullptr;
    *palette_size = 0;
    png_get_PLTE(png, info, &colours, palette_size);
  }
  out.width = int(png_get_image_width(png, info));
  out.height = int(png_get_image_height(png, info));
  out.pixels.assign(size_t(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) png_read_row(png, out.pixels.data() + size_t(y) * out.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
