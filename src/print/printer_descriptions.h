// The printer descriptions: one record per printer model, in model order, each
// with nine escape-sequence templates and the parameters of its raster format.
#pragma once
#include <cstdint>

#include "print/printer_models.h"

// Template slots, in the order the templates are stored in a block. Each
// template ends with the byte TEMPLATE_END; an empty template is a lone one.
enum TemplateSlot : int {
  TPL_INIT = 0,
  TPL_FINISH = 1,
  TPL_GRAPHICS_ON = 2,
  TPL_GRAPHICS_OFF = 3,
  TPL_LINE_START = 4,
  TPL_LINE_END = 5,
  TPL_FORM_FEED = 6,
  TPL_POSITION = 7,
  TPL_RESET = 8,
  TEMPLATE_SLOTS = 9
};
constexpr uint8_t TEMPLATE_END = 0xFF;

// Printer kinds (PrinterParams::kind).
constexpr uint8_t PRINTER_KIND_MONO = 2;
constexpr uint8_t PRINTER_KIND_COLOUR_PASSES = 8;   // kind - 1 colour passes per band
constexpr uint8_t PRINTER_KIND_COLOUR_PLANES = 16;  // one raster row per colour plane

// 12 bytes, in this order.
struct PrinterParams {
  uint8_t kind;           // 2 mono; larger: colour (kind - 1 passes in the band renderer)
  uint8_t reverse;        // reverse the bit order of every data byte when not 0
  uint8_t shift;          // shift every data byte left by this many bits
  uint8_t or_mask;        // OR mask for every data byte
  uint8_t add;            // added to every data byte
  uint8_t doubling;       // a data byte equal to this (when not 0) is sent twice
  uint8_t bits_per_byte;  // 8, 7 or 6
  uint8_t rows_per_pass;  // 1 selects the line renderer, more the band renderer
  uint16_t h_dpi;         // horizontal resolution, dots per inch
  uint16_t v_dpi;         // vertical resolution, dots per inch
};
static_assert(sizeof(PrinterParams) == 12);

constexpr int16_t PRINTER_FORMAT = 16;

struct PrinterDescription {
  const uint8_t* templates;  // the template block: nine templates, each ended by TEMPLATE_END
  int16_t identifier;        // unique; 0 only in the end marker
  int16_t block_length;      // bytes in the template block
  int16_t format;            // always PRINTER_FORMAT
  PrinterParams params;
};

// PRINTER_MODEL_COUNT records in model order, then an end marker whose
// templates are null and identifier 0.
extern const PrinterDescription PRINTER_DESCRIPTIONS[PRINTER_MODEL_COUNT + 1];

// The identifier of the description of a model (0..123); 0 for others.
int16_t printer_description_id(int model);
