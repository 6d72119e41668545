// The printer model names and the list of outputs a model can be sent to.
#pragma once
#include <cstdint>

#include "state/app_state.h"  // PRINTER_MODEL_COUNT, DEFAULT_PRINTER_MODEL

// Each name is stored with trailing blanks up to 24 characters; displays trim them.
constexpr int PRINTER_MODEL_NAME_LEN = 24;
// Indexed by model number; the same index selects the model's PrinterDescription.
extern const char* const PRINTER_MODEL_NAMES[PRINTER_MODEL_COUNT];

constexpr int16_t PRINTER_PAGE_SIZE = 22;  // models per page of the model dialog

// The rows of the output list: "LPT1".."LPT3", "-", "COM1".."COM4", "-", and
// the file row, whose text is made from the date each time the list opens
// (make_output_file_name). "-" rows are separators.
constexpr int OUTPUT_PORT_COUNT = 10;
constexpr int OUTPUT_FILE_ROW = 9;
constexpr int OUTPUT_NAME_SIZE = 10;                       // at most 9 characters and the terminator
extern const char* const OUTPUT_PORTS[OUTPUT_PORT_COUNT];  // the file row holds the pattern
extern const char* const OUTPUT_FILE_PATTERN;              // "F%02d%02d.DAT"

// The file row's text for month (0 = January) and day: "F0704.DAT" on 4 July.
void make_output_file_name(char out[OUTPUT_NAME_SIZE], int16_t month, int16_t day);
