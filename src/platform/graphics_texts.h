// The texts on the graphics screen: every outtextxy and outtext is noted with
// its string, box, style and colour, so that a front end that cannot show
// pixels (a text terminal) can show the texts as characters. The program does
// not use this list; drawing is unchanged by it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GraphText {
  std::string text;                // code page 437 bytes as drawn
  int left, top, width, height;    // the text box on the screen, pixels
  int font, direction, char_size;  // settextstyle's values
  int colour;                      // device colour (0-15; 0-1 in CGAHI)
  int write_mode;                  // COPY_PUT or XOR_PUT
  int horiz;                       // LEFT_TEXT, CENTER_TEXT or RIGHT_TEXT
};

// The texts on the screen now, in the order they were drawn. A text leaves
// the list when the screen is cleared (initgraph, cleardevice, closegraph),
// when a bar or a later text drawn in COPY_PUT covers half of its box or
// more, and when the same text is drawn again at the same box in XOR_PUT
// (which erases it).
const std::vector<GraphText>& graph_texts();
// Bumped by every change of the list.
uint64_t graph_texts_generation();

// Called by the graphics library.
void graph_texts_clear();
void graph_texts_add(GraphText t);
void graph_texts_bar(int left, int top, int right, int bottom);
