// The graphics library: the BGI calls the program uses, drawing colour
// indices into pc_framebuffer(). Coordinates are device pixels (x right, y
// down); everything is clipped to the screen. Graphics state lives here, one
// instance, as the PC has one display.
#pragma once
#include <cstdint>

// Drivers (initgraph's driver argument). DETECT asks the front end which mode
// its display fits best (PcFrontend::best_graphics_mode):
//   -1  no preference   -> VGA, VGAHI (640 x 480, 16 colours)
//    0  CGA             -> CGA, CGAHI (640 x 200, 2 colours)
//    1  EGA             -> EGA, EGAHI (640 x 350, 16 colours)
//    2  VGA             -> VGA, VGAHI (640 x 480, 16 colours)
// Without a front end DETECT picks VGA.
enum GraphicsDriver {
  DETECT = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMONO = 5,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
  CURRENT_DRIVER = -1
};
// Modes. Only the modes of our linked drivers exist: CGAHI (640 x 200 x 2),
// EGALO (640 x 200 x 16), EGAHI (640 x 350 x 16), VGALO (640 x 200 x 16),
// VGAMED (640 x 350 x 16), VGAHI (640 x 480 x 16).
enum GraphicsMode {
  CGAC0 = 0,
  CGAC1 = 1,
  CGAC2 = 2,
  CGAC3 = 3,
  CGAHI = 4,
  EGALO = 0,
  EGAHI = 1,
  VGALO = 0,
  VGAMED = 1,
  VGAHI = 2
};

// graphresult codes.
enum GraphicsError {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidDeviceNum = -15,
  grInvalidVersion = -18
};

enum Colors {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE
};

// Write modes for lines, rectangles, putpixel and text.
enum PutMode { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

enum LineStyle { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum LineWidth { NORM_WIDTH = 1, THICK_WIDTH = 3 };

enum FillStyle {
  EMPTY_FILL,
  SOLID_FILL,
  LINE_FILL,
  LTSLASH_FILL,
  SLASH_FILL,
  BKSLASH_FILL,
  LTBKSLASH_FILL,
  HATCH_FILL,
  XHATCH_FILL,
  INTERLEAVE_FILL,
  WIDE_DOT_FILL,
  CLOSE_DOT_FILL,
  USER_FILL
};

// DEFAULT_FONT: the console VGA 8 x 8 font. Stroked fonts are Hershey fonts:
// triplex timesr, sans serif futural, small rowmans.
enum Font { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4 };
enum Direction { HORIZ_DIR = 0, VERT_DIR = 1 };
constexpr int USER_CHAR_SIZE = 0;
// Horizontal: LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT; vertical: BOTTOM_TEXT,
// CENTER_TEXT, TOP_TEXT.
enum TextJustify { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// Drivers and fonts linked into the program. Pass one of these tokens to the
// registration calls, e.g. registerfarbgidriver(EGAVGA_driver_far).
struct BgiLinkedModule {
  int kind;    // 0 driver, 1 font
  int number;  // the driver or font number registration returns
};
extern const BgiLinkedModule EGAVGA_driver[1], EGAVGA_driver_far[1];
extern const BgiLinkedModule CGA_driver[1], CGA_driver_far[1];
extern const BgiLinkedModule triplex_font[1], triplex_font_far[1];
extern const BgiLinkedModule sansserif_font[1], sansserif_font_far[1];
extern const BgiLinkedModule small_font[1], small_font_far[1];

// Registration: a linked driver returns its driver number (EGA for EGAVGA,
// CGA for CGA), a font its font number; an unknown token gives grInvalidDriver
// or grInvalidFont (negative) and sets graphresult. Registered items stay
// registered for the life of the program. initgraph needs the driver of the
// chosen mode registered (else grFileNotFound: there are no driver files),
// and settextstyle needs a stroked font registered (else grFontNotFound).
int registerbgidriver(const void* driver);
int registerfarbgidriver(const void* driver);
int registerbgifont(const void* font);
int registerfarbgifont(const void* font);
// Forgets every registration (for tests that need a fresh program state).
void graph_forget_registrations();

// Starts graphics. *driver DETECT picks the mode as above; otherwise *driver
// and *mode name it. The path is ignored (no driver files). On success the
// framebuffer is active and cleared, every setting is at its default (colour
// = max colour, COPY_PUT, SOLID_LINE NORM_WIDTH, SOLID_FILL in max colour,
// DEFAULT_FONT HORIZ_DIR size 1, LEFT_TEXT TOP_TEXT, position 0,0) and the
// front end is told. On failure *driver is set to the (negative) error code.
void initgraph(int* driver, int* mode, const char* path);
void closegraph();
// The error of the last call that failed, then cleared to grOk.
int graphresult();
const char* grapherrormsg(int code);
int getgraphmode();
int getmaxmode();

void cleardevice();
int getmaxx();
int getmaxy();
int getmaxcolor();  // 1 in CGAHI (every nonzero colour draws 1), else 15

void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);  // accepted; the background stays colour index 0
void setwritemode(int mode);  // COPY_PUT or XOR_PUT
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int colour);
void setfillpattern(const char* pattern, int colour);  // 8 bytes, USER_FILL

void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();
void lineto(int x, int y);
void linerel(int dx, int dy);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// Fills (inclusive corners) with the fill pattern: set bits in the fill
// colour, clear bits in colour 0; write mode does not apply.
void bar(int left, int top, int right, int bottom);
unsigned getpixel(int x, int y);  // 0 outside the screen
void putpixel(int x, int y, int colour);

// Text. DEFAULT_FONT is the 8 x 8 bitmap font magnified by the size (1-10);
// the stroked fonts scale by the size factor, or with size USER_CHAR_SIZE by
// setusercharsize. The text box of a string is textwidth x textheight, placed
// relative to the point by the justification (LEFT: box starts at x, RIGHT:
// box ends just before x, CENTER: centred on x; TOP: box starts at y, BOTTOM:
// ends just before y).
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void setusercharsize(int multx, int divx, int multy, int divy);
int textwidth(const char* text);
int textheight(const char* text);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);  // at the current position; LEFT_TEXT advances it
