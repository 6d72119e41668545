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

// The chart's time cursor: a vertical line that a front end draws so that
// it stands out at any scale (one framebuffer column next to the frame
// vanishes into it when shown at 640 pixels or fewer). Drawing does not
// change by it: the program notes the line it drew, the note is cleared
// with the screen, and noting the same line again (its XOR erase) removes it.
struct GraphCursor {
  bool shown;
  int x, top, bottom;  // the line's column and its rows, top <= bottom
  int colour;          // the colour it was XORed in
};
GraphCursor graph_cursor();
void graph_cursor_toggle(int x, int y0, int y1, int colour);

// The framebuffer's pixels (w x h, rows w apart) as the cursor is shown on a
// picture `shown_w` pixels wide: its line widened to at least two shown
// pixels, XORed like the line itself, and kept a shown pixel away from the
// frame's columns 0 and w - 1. Nothing changes when no cursor is noted or
// it lies outside the frame. Changes only `pixels`, a copy for the screen;
// `colours` is the framebuffer's (2: the line is colour 1).
// Returns the band's middle framebuffer column, or -1 when nothing changed.
int graph_cursor_present(uint8_t* pixels, int w, int h, int colours, int shown_w);
// The framebuffer's pixels without the cursor line (for a front end that
// shows the cursor in its own way).
void graph_cursor_remove(uint8_t* pixels, int w, int h, int colours);

// Called by the graphics library.
void graph_texts_clear();
void graph_texts_add(GraphText t);
void graph_texts_bar(int left, int top, int right, int bottom);
