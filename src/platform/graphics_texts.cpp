#include "platform/graphics_texts.h"

#include <algorithm>
#include <utility>

#include "platform/graphics.h"

namespace {
std::vector<GraphText> texts;
uint64_t generation = 0;
GraphCursor cursor{false, 0, 0, 0, 0};

bool same_box(const GraphText& a, const GraphText& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Whether the rectangle covers half of the text's box or more.
bool covers(int left, int top, int right, int bottom, const GraphText& t) {
  long w = std::min(right + 1, t.left + t.width) - std::max(left, t.left);
  long h = std::min(bottom + 1, t.top + t.height) - std::max(top, t.top);
  return w > 0 && h > 0 && 2 * w * h >= long(t.width) * t.height;
}
}  // namespace

const std::vector<GraphText>& graph_texts() { return texts; }
uint64_t graph_texts_generation() { return generation; }

void graph_texts_clear() {
  if (cursor.shown) {
    cursor.shown = false;
    ++generation;
  }
  if (texts.empty()) return;
  texts.clear();
  ++generation;
}

void graph_texts_add(GraphText t) {
  if (t.width <= 0 || t.height <= 0 || t.text.empty()) return;
  if (t.write_mode == XOR_PUT) {
    // The same string in the same colour XORed onto itself is erased.
    auto it = std::find_if(texts.begin(), texts.end(), [&](const GraphText& o) {
      return o.write_mode == XOR_PUT && same_box(o, t) && o.text == t.text && o.colour == t.colour;
    });
    if (it != texts.end()) {
      texts.erase(it);
      ++generation;
      return;
    }
  } else {
    std::erase_if(texts, [&](const GraphText& o) {
      return covers(t.left, t.top, t.left + t.width - 1, t.top + t.height - 1, o);
    });
  }
  texts.push_back(std::move(t));
  ++generation;
}

void graph_texts_bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  size_t before = texts.size();
  std::erase_if(texts, [&](const GraphText& t) { return covers(left, top, right, bottom, t); });
  if (texts.size() != before) ++generation;
}

GraphCursor graph_cursor() { return cursor; }

void graph_cursor_toggle(int x, int y0, int y1, int colour) {
  if (y0 > y1) std::swap(y0, y1);
  const GraphCursor c{true, x, y0, y1, colour};
  const bool same = cursor.shown && cursor.x == x && cursor.top == y0 && cursor.bottom == y1 && cursor.colour == colour;
  cursor = same ? GraphCursor{false, 0, 0, 0, 0} : c;
  ++generation;
}

namespace {
uint8_t cursor_mask(const GraphCursor& c, int colours) { return uint8_t(colours == 2 ? 1 : c.colour & 15); }

void flip_column(uint8_t* pixels, int w, int h, const GraphCursor& c, int colours, int x) {
  const int top = std::max(c.top, 0), bottom = std::min(c.bottom, h - 1);
  for (int y = top; y <= bottom; ++y) pixels[size_t(y) * w + x] ^= cursor_mask(c, colours);
}
}  // namespace

void graph_cursor_remove(uint8_t* pixels, int w, int h, int colours) {
  const GraphCursor c = cursor;
  if (c.shown && c.x >= 0 && c.x < w) flip_column(pixels, w, h, c, colours, c.x);
}

int graph_cursor_present(uint8_t* pixels, int w, int h, int colours, int shown_w) {
  const GraphCursor c = cursor;
  if (!c.shown || w < 3 || h < 1 || shown_w < 1 || c.x < 1 || c.x > w - 2) return -1;
  // Framebuffer columns per shown pixel, rounded up: the band is two shown
  // pixels wide and so is the gap to the frame, which keeps at least one
  // shown pixel black however the columns fall on the shown pixels.
  const int per = std::max(1, (w + shown_w - 1) / shown_w);
  const int band = 2 * per, gap = 2 * per;
  if (band > w - 2 - 2 * gap) return -1;
  const int lo = std::clamp(c.x - band / 2 + 1, 1 + gap, w - 1 - gap - band);
  flip_column(pixels, w, h, c, colours, c.x);  // the line as drawn taken back, then drawn as the band
  for (int x = lo; x < lo + band; ++x) flip_column(pixels, w, h, c, colours, x);
  return lo + band / 2;
}
