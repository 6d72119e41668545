#include "platform/graphics_texts.h"

#include <algorithm>
#include <utility>

#include "platform/graphics.h"

namespace {
std::vector<GraphText> texts;
uint64_t generation = 0;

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
