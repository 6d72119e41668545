// The graphics printer engine: prints a rectangle of the graphics screen in the
// raster format of the loaded printer description (the template interpreter
// in printer_templates, the rasteriser in printer_raster, the output in
// printer_output). Driven by the chart's print flow:
//
//   select_printer_description(printer_description_id(app.printer_model), app.printer_port);
//   set_screen_mode(pc_video_mode());          // the BIOS mode of the graphics screen
//   set_print_options(0, -1, -1, 1, 1, 1);     // turned, solid ink, form feed and reset at the end
//   set_colour_map(ink);                       // ink[c] != 0: colour c prints as ink
//   print_screen_area(0, 0, getmaxx(), getmaxy(), 800, 0, 100, 100);
//
// Sizes and positions are hundredths of an inch. Every operation is plain;
// failures are recorded in the error word (printer_error) and make
// print_screen_area return 0. Nothing is ever shown to the user.
#pragma once
#include <cstdint>
#include <vector>

#include "print/printer_sink.h"

// The error word's values.
constexpr uint16_t PRINT_ERR_NONE = 0;
constexpr uint16_t PRINT_ERR_NO_DESCRIPTION = 0x01;  // identifier not in the table
constexpr uint16_t PRINT_ERR_BAD_PORT = 0x03;        // status asked for a port outside 0..2
constexpr uint16_t PRINT_ERR_NO_MEMORY = 0x06;       // no memory for the scaling map
constexpr uint16_t PRINT_ERR_OPEN = 0x0F;            // the output cannot be opened
constexpr uint16_t PRINT_ERR_FORMAT = 0x201;         // a tag with an unknown format letter
constexpr uint16_t PRINT_ERR_SHORT_WRITE = 0x204;    // the output took fewer bytes than offered
constexpr uint16_t PRINT_ERR_ABANDONED = 0x205;      // Escape while the output took nothing
constexpr uint16_t PRINT_ERR_TIMED_OUT = 0x206;      // the output took nothing for 30 seconds

// Option bits (set_print_options takes one value per bit, in this order).
constexpr uint16_t PRINT_OPT_UPRIGHT = 1;     // screen x runs across the paper; clear: turned
constexpr uint16_t PRINT_OPT_DITHER = 2;      // shade colours with the dither patterns
constexpr uint16_t PRINT_OPT_ASCENDING = 4;   // dither pattern c for colour c (else 15 - c)
constexpr uint16_t PRINT_OPT_UNUSED = 8;      // no effect
constexpr uint16_t PRINT_OPT_FORM_FEED = 16;  // send form_feed at the end
constexpr uint16_t PRINT_OPT_RESET = 32;      // send reset at the end

// Loads the first description with this identifier and the output name
// ("LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT"); the position values become
// 0 and the error word is cleared. An unknown identifier sets error 0x01 and
// loads nothing.
void select_printer_description(int16_t identifier, const char* output_name);

struct PrinterDescription;
// Loads one description record as select_printer_description does once it
// has found it (for descriptions not in the table, such as a test's own).
void load_printer_description(const PrinterDescription& description, const char* output_name);

// The BIOS video mode of the screen to print: bounds the rectangle and gives
// the colour plane count of the colour-plane models. Modes without a size in
// the mode table (10-12, above 18) are bounded by getmaxx/getmaxy.
void set_screen_mode(int16_t mode);

// One value per option bit 1, 2, 4, 8, 16, 32: -1 keeps the bit, 0 or -2
// clears it, anything else sets it; -2 as the first value leaves option 1 set.
void set_print_options(int16_t upright, int16_t dither, int16_t ascending, int16_t unused, int16_t form_feed,
                       int16_t reset);

// The ink flags of the 16 screen colours: not 0 = the colour prints as ink.
void set_colour_map(const uint8_t ink[16]);

// Prints the rectangle (x1, y1)-(x2, y2) at width x height (either may be 0:
// it follows the screen's 4:3 proportions; both 0: one dot per pixel), placed
// left, top from the paper's corner. 1 when the job ended with the error word
// 0, else 0 (also, with the error word 0, when there is nothing to print).
int16_t print_screen_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height, int16_t left,
                          int16_t top);

class PrinterWatch;
// The same job with the pixels read from a source of the caller's (such as
// a snapshot of the screen, which then may change while the job runs) and a
// watcher told while the output takes nothing (may be null).
int16_t print_screen_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height, int16_t left,
                          int16_t top, const PixelSource& pixels, PrinterWatch* watch);

// The job's bytes to a sink of the caller's instead of the output name.
int16_t print_to_sink(PrinterSink& sink, const PixelSource& pixels, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t width, int16_t height, int16_t left, int16_t top);

// The graphics screen as it is now, kept while the screen changes.
class ScreenSnapshot : public PixelSource {
 public:
  ScreenSnapshot();
  int pixel(int x, int y) const override;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// The error word: the first problem since the description was selected.
uint16_t printer_error();
// Records a problem unless one is recorded already.
void printer_set_error(uint16_t error);
