// The printer descriptions: 124 records in model order. Models that speak the
// same escape sequences share one template block. Each template is listed
// with its notation: ESC is 27, {hh} a byte in hexadecimal, tags as stored.
//
// ESC/P band printers whose graphics commands do not move the paper end each
// band with CR and ESC J 24: 24/216 inch on a 9-pin printer, 24/180 inch on a
// 24-pin one, which is one band on both (8 pins 1/72 or 1/60 inch apart, or 24
// pins 1/180 inch apart). A CR LF at the power-on spacing of 1/6 inch would
// leave white stripes between the bands, and no line end prints every band
// over the first.
#include "print/printer_descriptions.h"

namespace {

constexpr uint8_t ESC = 27;
constexpr uint8_t END = TEMPLATE_END;

const uint8_t SET_1[] = {
    END,                                  // init
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_2[] = {
    END,                                            // init
    END,                                            // finish
    ESC,  'T',  '1', '4', END,                      // graphics_on `ESC T14`
    ESC,  'T',  '1', '8', END,                      // graphics_off `ESC T18`
    ESC,  'N',  ESC, 'S', '<', 'C', '4', '>', END,  // line_start `ESC N ESC S <C4>`
    0x0D, 0x0A, END,                                // line_end `{0D} {0A}`
    0x0C, END,                                      // form_feed `{0C}`
    END,                                            // position
    END,                                            // reset
};

const uint8_t SET_3[] = {
    END,                                       // init
    END,                                       // finish
    END,                                       // graphics_on
    END,                                       // graphics_off
    ESC,  '*',  'L', '<', 'C', 'L', '>', END,  // line_start `ESC *L <CL>`
    0x0D, 0x0A, END,                           // line_end `{0D} {0A}`
    0x0C, END,                                 // form_feed `{0C}`
    END,                                       // position
    END,                                       // reset
};

const uint8_t SET_4[] = {
    END,                                  // init
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'L', '<', 'C',  'L', '>', END,  // line_start `ESC L <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_5[] = {
    END,             // init
    END,             // finish
    ESC,  'G', END,  // graphics_on `ESC G`
    ESC,  'P', END,  // graphics_off `ESC P`
    END,             // line_start
    END,             // line_end
    0x0C, END,       // form_feed `{0C}`
    END,             // position
    END,             // reset
};

const uint8_t SET_6[] = {
    END,             // init
    END,             // finish
    ESC,  'L', END,  // graphics_on `ESC L`
    ESC,  'M', END,  // graphics_off `ESC M`
    END,             // line_start
    END,             // line_end
    0x0C, END,       // form_feed `{0C}`
    END,             // position
    END,             // reset
};

const uint8_t SET_7[] = {
    END,  // init
    END,  // finish
    END,  // graphics_on
    END,  // graphics_off
    // line_start `ESC n ESC T16 {0D} {0A} ESC G <C4>`
    ESC, 'n', ESC, 'T', '1', '6', 0x0D, 0x0A, ESC, 'G', '<', 'C', '4', '>', END,
    END,        // line_end
    0x0C, END,  // form_feed `{0C}`
    END,        // position
    END,        // reset
};

const uint8_t SET_8[] = {
    ESC,  '*', 't', '<', 'R', '>', 'R', END,                      // init `ESC *t <R> R`
    END,                                                          // finish
    ESC,  '*', 'r', '1', 'A', END,                                // graphics_on `ESC *r1A`
    ESC,  '*', 'r', 'B', END,                                     // graphics_off `ESC *rB`
    ESC,  '*', 'b', '<', 'W', '>', 'W', END,                      // line_start `ESC *b <W> W`
    END,                                                          // line_end
    0x0C, END,                                                    // form_feed `{0C}`
    ESC,  '*', 'p', '<', 'X', '>', 'x', '<', 'Y', '>', 'Y', END,  // position `ESC *p <X> x <Y> Y`
    ESC,  'E', END,                                               // reset `ESC E`
};

const uint8_t SET_9[] = {
    END,                                            // init
    END,                                            // finish
    ESC,  'T',  '1', '6', ESC, '[', END,            // graphics_on `ESC T16 ESC [`
    ESC,  'T',  '1', '8', ESC, ']', END,            // graphics_off `ESC T18 ESC ]`
    ESC,  'N',  ESC, 'S', '<', 'C', '4', '>', END,  // line_start `ESC N ESC S <C4>`
    0x0D, 0x0A, END,                                // line_end `{0D} {0A}`
    0x0C, END,                                      // form_feed `{0C}`
    END,                                            // position
    END,                                            // reset
};

const uint8_t SET_10[] = {
    END,                                                  // init
    END,                                                  // finish
    END,                                                  // graphics_on
    END,                                                  // graphics_off
    ESC,  '%',  0x01, ESC, 'G', '<', 'C', '4', '>', END,  // line_start `ESC % {01} ESC G <C4>`
    ESC,  0x00, END,                                      // line_end `ESC {00}`
    0x0C, END,                                            // form_feed `{0C}`
    END,                                                  // position
    END,                                                  // reset
};

const uint8_t SET_11[] = {
    END,                                  // init
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_12[] = {
    END,                                        // init
    END,                                        // finish
    END,                                        // graphics_on
    END,                                        // graphics_off
    ESC,  '*', 0x00, '<',  'C', 'L', '>', END,  // line_start `ESC * {00} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                  // form_feed `{0C}`
    END,                                        // position
    END,                                        // reset
};

const uint8_t SET_13[] = {
    END,                                                      // init
    END,                                                      // finish
    END,                                                      // graphics_on
    END,                                                      // graphics_off
    ESC, '>', 0x0D, 0x0A, ESC, ';', '<', 'C', '4', '>', END,  // line_start `ESC > {0D} {0A} ESC ; <C4>`
    ESC, '<', '<',  'C',  '>', END,                           // line_end `ESC <<C>`
    END,                                                      // form_feed
    END,                                                      // position
    END,                                                      // reset
};

const uint8_t SET_14[] = {
    ESC, '@', 0x0D, END,                      // init `ESC @ {0D}`
    ESC, '@', 0x0D, END,                      // finish `ESC @ {0D}`
    ESC, '3', 0x18, END,                      // graphics_on `ESC 3 {18}`
    ESC, '3', '$', END,                       // graphics_off `ESC 3$`
    ESC, '*', '\'', '<', 'C', 'L', '>', END,  // line_start `ESC *' <CL>`
    0x0D, 0x0A, END,                          // line_end `{0D} {0A}`
    0x0C, END,                                // form_feed `{0C}`
    // position `12: ESC : ESC X <XC> {00} ||15: ESC A {04} <YF>`
    '1', '2', ':', ESC, ':', ESC, 'X', '<', 'X', 'C', '>', 0x00, '|', '|', '1', '5', ':', ESC, 'A', 0x04, '<', 'Y', 'F',
    '>', END,
    END,  // reset
};

const uint8_t SET_15[] = {
    END,             // init
    END,             // finish
    END,             // graphics_on
    END,             // graphics_off
    END,             // line_start
    END,             // line_end
    0x0C, END,       // form_feed `{0C}`
    END,             // position
    ESC,  'c', END,  // reset `ESC c`
};

const uint8_t SET_16[] = {
    END,  // init
    END,  // finish
    END,  // graphics_on
    END,  // graphics_off
    // line_start `ESC [ <W> ; <W> ; <R> .r`
    ESC, '[', '<', 'W', '>', ';', '<', 'W', '>', ';', '<', 'R', '>', '.', 'r', END,
    END,                                                              // line_end
    0x0C, END,                                                        // form_feed `{0C}`
    ESC, '[', '<', 'X', '>', '`', ESC, '[', '<', 'Y', '>', 'd', END,  // position `ESC [ <X> {60} ESC [ <Y> d`
    ESC, 'c', END,                                                    // reset `ESC c`
};

const uint8_t SET_17[] = {
    END,                                   // init
    END,                                   // finish
    ESC,  '3',  0x18, END,                 // graphics_on `ESC 3 {18}`
    ESC,  '3',  '$',  END,                 // graphics_off `ESC 3$`
    ESC,  'K',  '<',  'C', 'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, 0x0A, END,                       // line_end `{0D} {0A}`
    END,                                   // form_feed
    END,                                   // position
    END,                                   // reset
};

const uint8_t SET_18[] = {
    END,                   // init
    END,                   // finish
    END,                   // graphics_on
    END,                   // graphics_off
    ESC,  '%',  '0', END,  // line_start `ESC %0`
    0x0D, 0x0A, END,       // line_end `{0D} {0A}`
    0x0C, END,             // form_feed `{0C}`
    END,                   // position
    END,                   // reset
};

const uint8_t SET_19[] = {
    ESC,  '~', '5',  0x01, END,                 // init `ESC ~5 {01}`
    END,                                        // finish
    END,                                        // graphics_on
    END,                                        // graphics_off
    ESC,  '*', 0x05, '<',  'C', 'L', '>', END,  // line_start `ESC * {05} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                  // form_feed `{0C}`
    END,                                        // position
    END,                                        // reset
};

const uint8_t SET_20[] = {
    END,                                  // init
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    ESC,  '@', END,                       // reset `ESC @`
};

const uint8_t SET_21[] = {
    ESC,  0x0D, 'P',  ESC,  0x0B, 0x09, ESC, 0x09, 0x0C, END,  // init `ESC {0D} P ESC {0B} {09} ESC {09} {0C}`
    ESC,  0x0D, 'P',  END,                                     // finish `ESC {0D} P`
    ESC,  0x1E, 0x07, END,                                     // graphics_on `ESC {1E} {07}`
    0x0D, 0x0A, END,                                           // graphics_off `{0D} {0A}`
    ESC,  ';',  '<',  'C',  '4',  '>',  END,                   // line_start `ESC ; <C4>`
    0x0D, 0x0A, ESC,  0x09, 0x0C, END,                         // line_end `{0D} {0A} ESC {09} {0C}`
    0x0C, END,                                                 // form_feed `{0C}`
    END,                                                       // position
    END,                                                       // reset
};

const uint8_t SET_22[] = {
    ESC,  '@',  END,                       // init `ESC @`
    END,                                   // finish
    0x0D, 0x0A, END,                       // graphics_on `{0D} {0A}`
    END,                                   // graphics_off
    ESC,  'Y',  '<', 'C',  'L', '>', END,  // line_start `ESC Y <CL>`
    0x0D, ESC,  'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                             // form_feed `{0C}`
    END,                                   // position
    ESC,  '@',  END,                       // reset `ESC @`
};

const uint8_t SET_23[] = {
    END,                                // init
    END,                                // finish
    END,                                // graphics_on
    END,                                // graphics_off
    ESC, 'K', '<', 'C', 'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,          // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                          // form_feed `{0C}`
    // position `@MA {20} <X> ;@VMA {20} <Y> ;`
    '@', 'M', 'A', ' ', '<', 'X', '>', ';', '@', 'V', 'M', 'A', ' ', '<', 'Y', '>', ';', END, '@', 'R', 'E', 'S', 'E',
    'T', ';', END,  // reset `@RESET;`
};

const uint8_t SET_24[] = {
    END,                       // init
    END,                       // finish
    ESC, 'P',  '1', 'q', END,  // graphics_on `ESC P1q`
    ESC, '\\', '-', END,       // graphics_off `ESC \-`
    END,                       // line_start
    END,                       // line_end
    END,                       // form_feed
    END,                       // position
    END,                       // reset
};

const uint8_t SET_25[] = {
    END,                                   // init
    END,                                   // finish
    ESC,  '3',  0x0E, END,                 // graphics_on `ESC 3 {0E}`
    ESC,  '2',  END,                       // graphics_off `ESC 2`
    ESC,  'L',  '<',  'C', 'L', '>', END,  // line_start `ESC L <CL>`
    0x0D, 0x0A, END,                       // line_end `{0D} {0A}`
    END,                                   // form_feed
    END,                                   // position
    END,                                   // reset
};

const uint8_t SET_26[] = {
    ESC,  '6', END,                             // init `ESC 6`
    END,                                        // finish
    END,                                        // graphics_on
    END,                                        // graphics_off
    ESC,  '*', 0x00, '<',  'C', 'L', '>', END,  // line_start `ESC * {00} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                  // form_feed `{0C}`
    END,                                        // position
    ESC,  '@', END,                             // reset `ESC @`
};

const uint8_t SET_27[] = {
    ESC,  '@', END,                             // init `ESC @`
    END,                                        // finish
    END,                                        // graphics_on
    END,                                        // graphics_off
    ESC,  '*', 0x00, '<',  'C', 'L', '>', END,  // line_start `ESC * {00} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                  // form_feed `{0C}`
    END,                                        // position
    ESC,  '@', END,                             // reset `ESC @`
};

const uint8_t SET_28[] = {
    ESC,  '@', END,                       // init `ESC @`
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    ESC,  '@', END,                       // reset `ESC @`
};

const uint8_t SET_29[] = {
    ESC, '@', 0x0D, END,                      // init `ESC @ {0D}`
    ESC, '@', 0x0D, END,                      // finish `ESC @ {0D}`
    ESC, '3', 0x18, END,                      // graphics_on `ESC 3 {18}`
    ESC, '3', '$', END,                       // graphics_off `ESC 3$`
    ESC, '*', '\'', '<', 'C', 'L', '>', END,  // line_start `ESC *' <CL>`
    0x0D, 0x0A, END,                          // line_end `{0D} {0A}`
    0x0C, END,                                // form_feed `{0C}`
    // position `15: ESC g ESC l <XC> ||15: ESC A {04} <YF>`
    '1', '5', ':', ESC, 'g', ESC, 'l', '<', 'X', 'C', '>', '|', '|', '1', '5', ':', ESC, 'A', 0x04, '<', 'Y', 'F', '>',
    END,
    END,  // reset
};

const uint8_t SET_30[] = {
    END,                                   // init
    END,                                   // finish
    ESC,  'A',  0x08, END,                 // graphics_on `ESC A {08}`
    ESC,  '2',  END,                       // graphics_off `ESC 2`
    ESC,  'K',  '<',  'C', 'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, 0x0A, END,                       // line_end `{0D} {0A}`
    0x0C, END,                             // form_feed `{0C}`
    END,                                   // position
    ESC,  '@',  END,                       // reset `ESC @`
};

const uint8_t SET_31[] = {
    ESC,  '@',  END,                       // init `ESC @`
    END,                                   // finish
    0x0D, 0x0A, END,                       // graphics_on `{0D} {0A}`
    END,                                   // graphics_off
    ESC,  'K',  '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC,  'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                             // form_feed `{0C}`
    END,                                   // position
    ESC,  '@',  END,                       // reset `ESC @`
};

const uint8_t SET_32[] = {
    ESC,  '@',  END,                       // init `ESC @`
    END,                                   // finish
    0x0D, 0x0A, END,                       // graphics_on `{0D} {0A}`
    END,                                   // graphics_off
    ESC,  'K',  '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC,  'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                             // form_feed `{0C}`
    END,                                   // position
    ESC,  '@',  END,                       // reset `ESC @`
};

const uint8_t SET_33[] = {
    END,                                       // init
    END,                                       // finish
    END,                                       // graphics_on
    END,                                       // graphics_off
    ESC,  '*', '&', '<',  'C', 'L', '>', END,  // line_start `ESC *& <CL>`
    0x0D, ESC, 'J', 0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                 // form_feed `{0C}`
    END,                                       // position
    END,                                       // reset
};

const uint8_t SET_34[] = {
    ESC, '@', END,                      // init `ESC @`
    END,                                // finish
    ESC, 'A', 0x08, END,                // graphics_on `ESC A {08}`
    ESC, '2', END,                      // graphics_off `ESC 2`
    ESC, 'L', '<', 'C', 'L', '>', END,  // line_start `ESC L <CL>`
    0x0D, 0x0A, END,                    // line_end `{0D} {0A}`
    0x0C, END,                          // form_feed `{0C}`
    // position `160: ESC $ <X> ||12: ESC A {06}`
    '1', '6', '0', ':', ESC, '$', '<', 'X', '>', '|', '|', '1', '2', ':', ESC, 'A', 0x06, END, ESC, '@',
    END,  // reset `ESC @`
};

const uint8_t SET_35[] = {
    END,                        // init
    END,                        // finish
    ESC,  '[', '1',  'q', END,  // graphics_on `ESC [1q`
    ESC,  '[', '0',  'q', END,  // graphics_off `ESC [0q`
    ESC,  'P', END,             // line_start `ESC P`
    0x0A, ESC, '\\', END,       // line_end `{0A} ESC \`
    END,                        // form_feed
    END,                        // position
    END,                        // reset
};

const uint8_t SET_36[] = {
    ESC, '*', 't', '<', 'R', '>', 'R', END,  // init `ESC *t <R> R`
    END,                                     // finish
    ESC, '*', 'r', '1', 'A', END,            // graphics_on `ESC *r1A`
    ESC, '*', 'r', 'B', END,                 // graphics_off `ESC *rB`
    ESC, '*', 'b', '<', 'W', '>', 'W', END,  // line_start `ESC *b <W> W`
    END,                                     // line_end
    0x0C, END,                               // form_feed `{0C}`
    // position `300: ESC *p <X> x||300: ESC *p <Y> Y`
    '3', '0', '0', ':', ESC, '*', 'p', '<', 'X', '>', 'x', '|', '|', '3', '0', '0', ':', ESC, '*', 'p', '<', 'Y', '>',
    'Y', END, ESC, 'E', END,  // reset `ESC E`
};

const uint8_t SET_37[] = {
    // init `ESC *t <R> R ESC *r <U1> U <T>`
    ESC, '*', 't', '<', 'R', '>', 'R', ESC, '*', 'r', '<', 'U', '1', '>', 'U', '<', 'T', '>', END,
    END,                                               // finish
    ESC, '*', 'r', '1', 'A', END,                      // graphics_on `ESC *r1A`
    ESC, '*', 'r', 'B', END,                           // graphics_off `ESC *rB`
    ESC, '*', 'b', '<', 'W', '>', '<', 'S', '>', END,  // line_start `ESC *b <W> <S>`
    END,                                               // line_end
    0x0C, END,                                         // form_feed `{0C}`
    // position `720: ESC &a <X> h||720: <Y> V`
    '7', '2', '0', ':', ESC, '&', 'a', '<', 'X', '>', 'h', '|', '|', '7', '2', '0', ':', '<', 'Y', '>', 'V', END, ESC,
    'E', END,  // reset `ESC E`
};

const uint8_t SET_38[] = {
    // init `ESC *t <R> R ESC *v18W <Z> <T>`
    ESC, '*', 't', '<', 'R', '>', 'R', ESC, '*', 'v', '1', '8', 'W', '<', 'Z', '>', '<', 'T', '>', END,
    END,                                               // finish
    ESC, '*', 'r', '1', 'A', END,                      // graphics_on `ESC *r1A`
    ESC, '*', 'r', 'B', END,                           // graphics_off `ESC *rB`
    ESC, '*', 'b', '<', 'W', '>', '<', 'S', '>', END,  // line_start `ESC *b <W> <S>`
    END,                                               // line_end
    0x0C, END,                                         // form_feed `{0C}`
    // position `720: ESC &a <X> h||720: <Y> V`
    '7', '2', '0', ':', ESC, '&', 'a', '<', 'X', '>', 'h', '|', '|', '7', '2', '0', ':', '<', 'Y', '>', 'V', END, ESC,
    'E', END,  // reset `ESC E`
};

const uint8_t SET_39[] = {
    ESC,  '*', 'r', '6', '4', '0', 'S', END,  // init `ESC *r640S`
    END,                                      // finish
    ESC,  '*', 'r', 'A', END,                 // graphics_on `ESC *rA`
    ESC,  '*', 'r', 'B', END,                 // graphics_off `ESC *rB`
    ESC,  '*', 'b', '<', 'W', '>', 'W', END,  // line_start `ESC *b <W> W`
    END,                                      // line_end
    0x0C, END,                                // form_feed `{0C}`
    END,                                      // position
    ESC,  'E', END,                           // reset `ESC E`
};

const uint8_t SET_40[] = {
    END,                                   // init
    END,                                   // finish
    ESC,  'A',  0x08, END,                 // graphics_on `ESC A {08}`
    ESC,  '2',  END,                       // graphics_off `ESC 2`
    ESC,  'L',  '<',  'C', 'L', '>', END,  // line_start `ESC L <CL>`
    0x0D, 0x0A, END,                       // line_end `{0D} {0A}`
    0x0C, END,                             // form_feed `{0C}`
    END,                                   // position
    END,                                   // reset
};

const uint8_t SET_41[] = {
    END,                                      // init
    END,                                      // finish
    ESC, '3', 0x18, END,                      // graphics_on `ESC 3 {18}`
    ESC, '3', '$', END,                       // graphics_off `ESC 3$`
    ESC, '*', '\'', '<', 'C', 'L', '>', END,  // line_start `ESC *' <CL>`
    0x0D, 0x0A, END,                          // line_end `{0D} {0A}`
    0x0C, END,                                // form_feed `{0C}`
    // position `10: <XC> ||8: ESC A {08}`
    '1', '0', ':', '<', 'X', 'C', '>', '|', '|', '8', ':', ESC, 'A', 0x08, END,
    END,  // reset
};

const uint8_t SET_42[] = {
    ESC,  '6', ESC,  '8', END,                           // init `ESC 6 ESC 8`
    END,                                                 // finish
    END,                                                 // graphics_on
    END,                                                 // graphics_off
    ESC,  'n', 0x02, ESC, 'K', '<', 'C', 'L', '>', END,  // line_start `ESC n {02} ESC K <CL>`
    END,                                                 // line_end
    0x0C, END,                                           // form_feed `{0C}`
    END,                                                 // position
    END,                                                 // reset
};

const uint8_t SET_43[] = {
    END,                          // init
    END,                          // finish
    END,                          // graphics_on
    END,                          // graphics_off
    0x03, END,                    // line_start `{03}`
    0x03, 0x0E, 0x03, 0x02, END,  // line_end `{03} {0E} {03} {02}`
    0x0C, END,                    // form_feed `{0C}`
    END,                          // position
    0x02, END,                    // reset `{02}`
};

const uint8_t SET_44[] = {
    ESC,  '/',  ESC, 'Q', END,                 // init `ESC / ESC Q`
    0x0E, 0x0D, 'P', END,                      // finish `{0E} {0D} P`
    END,                                       // graphics_on
    END,                                       // graphics_off
    ESC,  '*',  '0', '<', 'C', 'L', '>', END,  // line_start `ESC *0 <CL>`
    END,                                       // line_end
    0x0C, END,                                 // form_feed `{0C}`
    END,                                       // position
    END,                                       // reset
};

const uint8_t SET_45[] = {
    0x1C, '@',  0x1C, 'I',  0x01, END,            // init `{1C} @ {1C} I {01}`
    0x1C, '@',  END,                              // finish `{1C} @`
    0x0D, 0x0A, END,                              // graphics_on `{0D} {0A}`
    END,                                          // graphics_off
    ESC,  '*',  0x00, '<',  'C',  'L', '>', END,  // line_start `ESC * {00} <CL>`
    0x0D, ESC,  'J',  0x18, END,                  // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                    // form_feed `{0C}`
    END,                                          // position
    0x1C, '@',  END,                              // reset `{1C} @`
};

const uint8_t SET_46[] = {
    ESC,  '6', END,                       // init `ESC 6`
    ESC,  '@', END,                       // finish `ESC @`
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    ESC,  '@', END,                       // reset `ESC @`
};

const uint8_t SET_47[] = {
    END,                          // init
    END,                          // finish
    ESC,  'A',  0x03, END,        // graphics_on `ESC A {03}`
    END,                          // graphics_off
    0x03, END,                    // line_start `{03}`
    0x03, 0x0E, 0x03, 0x02, END,  // line_end `{03} {0E} {03} {02}`
    0x0C, END,                    // form_feed `{0C}`
    END,                          // position
    END,                          // reset
};

const uint8_t SET_48[] = {
    ESC,  '6',  0x18, END,                  // init `ESC 6 {18}`
    0x18, END,                              // finish `{18}`
    0x0D, 0x0A, END,                        // graphics_on `{0D} {0A}`
    END,                                    // graphics_off
    ESC,  'K',  '<',  'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC,  'J',  0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                              // form_feed `{0C}`
    END,                                    // position
    0x18, END,                              // reset `{18}`
};

const uint8_t SET_49[] = {
    END,                               // init
    END,                               // finish
    0x1C, '<',  'W',  'B',  '>', END,  // graphics_on `{1C} <WB>`
    END,                               // graphics_off
    0x03, END,                         // line_start `{03}`
    0x03, 0x0E, 0x03, 0x02, END,       // line_end `{03} {0E} {03} {02}`
    0x0C, END,                         // form_feed `{0C}`
    END,                               // position
    END,                               // reset
};

const uint8_t SET_50[] = {
    END,                          // init
    END,                          // finish
    END,                          // graphics_on
    END,                          // graphics_off
    0x1C, 0x03, END,              // line_start `{1C} {03}`
    0x03, 0x0E, 0x03, 0x02, END,  // line_end `{03} {0E} {03} {02}`
    0x0C, END,                    // form_feed `{0C}`
    END,                          // position
    END,                          // reset
};

const uint8_t SET_51[] = {
    ESC, '@', 0x0D, END,                // init `ESC @ {0D}`
    END,                                // finish
    ESC, 'A', 0x08, END,                // graphics_on `ESC A {08}`
    ESC, '2', END,                      // graphics_off `ESC 2`
    ESC, 'L', '<', 'C', 'L', '>', END,  // line_start `ESC L <CL>`
    0x0D, 0x0A, END,                    // line_end `{0D} {0A}`
    0x0C, END,                          // form_feed `{0C}`
    // position `15: ESC g ESC l <XC> ||12: ESC A {06} <YF>`
    '1', '5', ':', ESC, 'g', ESC, 'l', '<', 'X', 'C', '>', '|', '|', '1', '2', ':', ESC, 'A', 0x06, '<', 'Y', 'F', '>',
    END, ESC, '@', END,  // reset `ESC @`
};

const uint8_t SET_52[] = {
    END,                                        // init
    END,                                        // finish
    END,                                        // graphics_on
    END,                                        // graphics_off
    ESC,  '*', 0x00, '<',  'C', 'L', '>', END,  // line_start `ESC * {00} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    END,                                        // form_feed
    END,                                        // position
    END,                                        // reset
};

const uint8_t SET_53[] = {
    ESC,  '[', '5', ';', '1', 'r', ESC, '*', 't', '<', 'R', '>', 'R', END,  // init `ESC [5;1r ESC *t <R> R`
    ESC,  '[', '1', ';', '1', 'r', END,                                     // finish `ESC [1;1r`
    ESC,  '*', 'r', '1', 'A', END,                                          // graphics_on `ESC *r1A`
    ESC,  '*', 'r', 'B', END,                                               // graphics_off `ESC *rB`
    ESC,  '*', 'b', '<', 'W', '>', 'W', END,                                // line_start `ESC *b <W> W`
    END,                                                                    // line_end
    0x0C, END,                                                              // form_feed `{0C}`
    ESC,  '*', 'p', '<', 'X', '>', 'x', '<', 'Y', '>', 'Y', END,            // position `ESC *p <X> x <Y> Y`
    ESC,  'E', END,                                                         // reset `ESC E`
};

const uint8_t SET_54[] = {
    ESC, '*', 'S', '2', '2', '*', END,       // init `ESC *S22*`
    END,                                     // finish
    ESC, '*', 'r', '1', '*', END,            // graphics_on `ESC *r1*`
    ESC, '*', 'E', END,                      // graphics_off `ESC *E`
    ESC, '*', 'b', '<', 'W', '>', '*', END,  // line_start `ESC *b <W> *`
    END,                                     // line_end
    0x0C, END,                               // form_feed `{0C}`
    // position `ESC *H <X> * ESC *V <Y> *`
    ESC, '*', 'H', '<', 'X', '>', '*', ESC, '*', 'V', '<', 'Y', '>', '*', END,
    END,  // reset
};

const uint8_t SET_55[] = {
    ESC, 0x12, 'Q', '3', ' ', END,          // init `ESC {12} Q3 {20}`
    ESC, 0x1F, 0x0D, ESC, 0x1E, 0x09, END,  // finish `ESC {1F} {0D} ESC {1E} {09}`
    // graphics_on `ESC {12} {20} -14 {20} ESC {12} {0A} -57 {20}`
    ESC, 0x12, ' ', '-', '1', '4', ' ', ESC, 0x12, 0x0A, '-', '5', '7', ' ', END,
    // graphics_off `ESC {12} {20} +14 {20} ESC {12} {0A} +57 {20}`
    ESC, 0x12, ' ', '+', '1', '4', ' ', ESC, 0x12, 0x0A, '+', '5', '7', ' ', END,
    // line_start `ESC {12} {0A} +3 {20} ESC {12} G3, <C> ,1,3,1,,@`
    ESC, 0x12, 0x0A, '+', '3', ' ', ESC, 0x12, 'G', '3', ',', '<', 'C', '>', ',', '1', ',', '3', ',', '1', ',', ',',
    '@', END,
    END,        // line_end
    0x0C, END,  // form_feed `{0C}`
    // position `ESC {12} H <X> {20} ESC {12} V <Y> {20}`
    ESC, 0x12, 'H', '<', 'X', '>', ' ', ESC, 0x12, 'V', '<', 'Y', '>', ' ', END,
    END,  // reset
};

const uint8_t SET_56[] = {
    ESC, 0x12, 'Q', '3', ' ', END,          // init `ESC {12} Q3 {20}`
    ESC, 0x1F, 0x0D, ESC, 0x1E, 0x09, END,  // finish `ESC {1F} {0D} ESC {1E} {09}`
    // graphics_on `ESC {12} {20} -14 {20} ESC {12} {0A} -57 {20}`
    ESC, 0x12, ' ', '-', '1', '4', ' ', ESC, 0x12, 0x0A, '-', '5', '7', ' ', END,
    // graphics_off `ESC {12} {20} +14 {20} ESC {12} {0A} +57 {20}`
    ESC, 0x12, ' ', '+', '1', '4', ' ', ESC, 0x12, 0x0A, '+', '5', '7', ' ', END,
    // line_start `ESC {12} {0A} +1 {20} ESC {12} G3, <C> ,1,1,1,,@`
    ESC, 0x12, 0x0A, '+', '1', ' ', ESC, 0x12, 'G', '3', ',', '<', 'C', '>', ',', '1', ',', '1', ',', '1', ',', ',',
    '@', END,
    END,        // line_end
    0x0C, END,  // form_feed `{0C}`
    // position `ESC {12} H <X> {20} ESC {12} V <Y> {20}`
    ESC, 0x12, 'H', '<', 'X', '>', ' ', ESC, 0x12, 'V', '<', 'Y', '>', ' ', END,
    END,  // reset
};

const uint8_t SET_57[] = {
    END,                    // init
    END,                    // finish
    END,                    // graphics_on
    END,                    // graphics_off
    0x08, END,              // line_start `{08}`
    0x0F, 0x0A, 0x0D, END,  // line_end `{0F} {0A} {0D}`
    0x0C, END,              // form_feed `{0C}`
    END,                    // position
    END,                    // reset
};

const uint8_t SET_58[] = {
    ESC,  '@', END,                       // init `ESC @`
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'K', '<', 'C',  'L', '>', END,  // line_start `ESC K <CL>`
    0x0D, ESC, 'J', 0x18, END,            // line_end `{0D} ESC J {18}`: back to the left, down one band
    END,                                  // form_feed
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_59[] = {
    ESC,  '@', END,                             // init `ESC @`
    END,                                        // finish
    ESC,  'x', 0x01, END,                       // graphics_on `ESC x {01}`
    ESC,  'x', 0x00, END,                       // graphics_off `ESC x {00}`
    ESC,  '*', ' ',  '<',  'C', 'L', '>', END,  // line_start `ESC * {20} <CL>`
    0x0D, ESC, 'J',  0x18, END,                 // line_end `{0D} ESC J {18}`: back to the left, down one band
    0x0C, END,                                  // form_feed `{0C}`
    END,                                        // position
    ESC,  '@', END,                             // reset `ESC @`
};

const uint8_t SET_60[] = {
    ESC,  '@', END,                           // init `ESC @`
    END,                                      // finish
    END,                                      // graphics_on
    END,                                      // graphics_off
    ESC,  '*', ' ', '<', 'C', 'L', '>', END,  // line_start `ESC * {20} <CL>`
    END,                                      // line_end
    0x0C, END,                                // form_feed `{0C}`
    END,                                      // position
    ESC,  '@', END,                           // reset `ESC @`
};

const uint8_t SET_61[] = {
    ESC,  'Q', END,                      // init `ESC Q`
    END,                                 // finish
    END,                                 // graphics_on
    END,                                 // graphics_off
    ESC,  'K', '<', 'C', 'L', '>', END,  // line_start `ESC K <CL>`
    END,                                 // line_end
    0x0C, END,                           // form_feed `{0C}`
    END,                                 // position
    ESC,  'Q', END,                      // reset `ESC Q`
};

const uint8_t SET_62[] = {
    END,                                // init
    END,                                // finish
    END,                                // graphics_on
    END,                                // graphics_off
    ESC, 'n', '<', 'C', 'L', '>', END,  // line_start `ESC n <CL>`
    END,                                // line_end
    END,                                // form_feed
    END,                                // position
    END,                                // reset
};

const uint8_t SET_63[] = {
    END,        // init
    END,        // finish
    END,        // graphics_on
    END,        // graphics_off
    0x12, END,  // line_start `{12}`
    0x1E, END,  // line_end `{1E}`
    END,        // form_feed
    END,        // position
    END,        // reset
};

const uint8_t SET_64[] = {
    END,                                  // init
    END,                                  // finish
    0x0D, 0x0A, END,                      // graphics_on `{0D} {0A}`
    END,                                  // graphics_off
    ESC,  'I',  '<', 'C', 'H', '>', END,  // line_start `ESC I <CH>`
    0x0D, 0x0A, END,                      // line_end `{0D} {0A}`
    END,                                  // form_feed
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_65[] = {
    0x14, ESC, 0x15, ESC, ':', END,       // init `{14} ESC {15} ESC :`
    END,                                  // finish
    END,                                  // graphics_on
    END,                                  // graphics_off
    ESC,  'I', '<',  'C', 'H', '>', END,  // line_start `ESC I <CH>`
    END,                                  // line_end
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    END,                                  // reset
};

const uint8_t SET_66[] = {
    END,                                  // init
    END,                                  // finish
    ESC,  'L',  '0', '7', END,            // graphics_on `ESC L07`
    ESC,  'L',  '0', '8', END,            // graphics_off `ESC L08`
    ESC,  ';',  '<', 'C', '4', '>', END,  // line_start `ESC ; <C4>`
    0x0D, 0x0A, END,                      // line_end `{0D} {0A}`
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    ESC,  0x1A, 'I', END,                 // reset `ESC {1A} I`
};

const uint8_t SET_67[] = {
    END,                                  // init
    END,                                  // finish
    ESC,  'L',  '0', '2', END,            // graphics_on `ESC L02`
    ESC,  'L',  '0', '8', END,            // graphics_off `ESC L08`
    ESC,  ';',  '<', 'C', '4', '>', END,  // line_start `ESC ; <C4>`
    0x0D, 0x0A, END,                      // line_end `{0D} {0A}`
    0x0C, END,                            // form_feed `{0C}`
    END,                                  // position
    ESC,  0x1A, 'I', END,                 // reset `ESC {1A} I`
};

const uint8_t SET_68[] = {
    END,                                           // init
    END,                                           // finish
    END,                                           // graphics_on
    END,                                           // graphics_off
    ESC,  '>', ESC, ';', '<', 'C', '4', '>', END,  // line_start `ESC > ESC ; <C4>`
    ESC,  '<', '<', 'C', '>', END,                 // line_end `ESC <<C>`
    0x0C, END,                                     // form_feed `{0C}`
    END,                                           // position
    END,                                           // reset
};

const uint8_t SET_69[] = {
    END,                                                          // init
    END,                                                          // finish
    ESC,  '*', 'r', '1', 'A', END,                                // graphics_on `ESC *r1A`
    ESC,  '*', 'r', 'B', END,                                     // graphics_off `ESC *rB`
    ESC,  '*', 'b', '<', 'W', '>', 'W', END,                      // line_start `ESC *b <W> W`
    END,                                                          // line_end
    0x0C, END,                                                    // form_feed `{0C}`
    ESC,  '*', 'z', '<', 'X', '>', ',', '<', 'Y', '>', 'Z', END,  // position `ESC *z <X> , <Y> Z`
    END,                                                          // reset
};

}  // namespace

#define LF_DESC(set, id, kind, rev, shift, orm, add, dbl, bits, rows, hdpi, vdpi)                             \
  {                                                                                                           \
    set, id, int16_t(sizeof set), PRINTER_FORMAT, { kind, rev, shift, orm, add, dbl, bits, rows, hdpi, vdpi } \
  }

// Identifiers are 1000 + the model number.
const PrinterDescription PRINTER_DESCRIPTIONS[PRINTER_MODEL_COUNT + 1] = {
    // model: set, identifier, kind, reverse, shift, or, add, double, bits, rows, dpi
    /*   0 */ LF_DESC(SET_1, 1000, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 84, 84),
    /*   1 */ LF_DESC(SET_2, 1001, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 80, 72),
    /*   2 */ LF_DESC(SET_3, 1002, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 120),
    /*   3 */ LF_DESC(SET_3, 1003, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 120),
    /*   4 */ LF_DESC(SET_4, 1004, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 72),
    /*   5 */ LF_DESC(SET_4, 1005, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 72),
    /*   6 */ LF_DESC(SET_3, 1006, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 120),
    /*   7 */ LF_DESC(SET_5, 1007, 2, 0, 0, 0x40, 0x00, 0x00, 6, 6, 72, 72),
    /*   8 */ LF_DESC(SET_5, 1008, 2, 0, 0, 0x40, 0x00, 0x00, 6, 6, 72, 72),
    /*   9 */ LF_DESC(SET_6, 1009, 2, 0, 0, 0x40, 0x00, 0x00, 6, 6, 72, 72),
    /*  10 */ LF_DESC(SET_7, 1010, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 72, 72),
    /*  11 */ LF_DESC(SET_8, 1011, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  12 */ LF_DESC(SET_1, 1012, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 60),
    /*  13 */ LF_DESC(SET_1, 1013, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 60),
    /*  14 */ LF_DESC(SET_2, 1014, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 80, 72),
    /*  15 */ LF_DESC(SET_9, 1015, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 80, 72),
    /*  16 */ LF_DESC(SET_2, 1016, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 80, 72),
    /*  17 */ LF_DESC(SET_10, 1017, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 72, 72),
    /*  18 */ LF_DESC(SET_11, 1018, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 216),
    /*  19 */ LF_DESC(SET_12, 1019, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 60, 60),
    /*  20 */ LF_DESC(SET_13, 1020, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /*  21 */ LF_DESC(SET_2, 1021, 2, 1, 0, 0x00, 0x00, 0x00, 8, 8, 80, 72),
    /*  22 */ LF_DESC(SET_14, 1022, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /*  23 */ LF_DESC(SET_15, 1023, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  24 */ LF_DESC(SET_16, 1024, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  25 */ LF_DESC(SET_17, 1025, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  26 */ LF_DESC(SET_18, 1026, 2, 1, 0, 0x00, 0x20, 0x00, 6, 6, 72, 72),
    /*  27 */ LF_DESC(SET_19, 1027, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 72),
    /*  28 */ LF_DESC(SET_20, 1028, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 60),
    /*  29 */ LF_DESC(SET_20, 1029, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 60),
    /*  30 */ LF_DESC(SET_21, 1030, 2, 0, 0, 0x00, 0x00, 0x00, 6, 24, 180, 180),
    /*  31 */ LF_DESC(SET_22, 1031, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 144),
    /*  32 */ LF_DESC(SET_23, 1032, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 75, 75),
    /*  33 */ LF_DESC(SET_24, 1033, 2, 1, 0, 0x00, 0x3F, 0x00, 6, 6, 144, 72),
    /*  34 */ LF_DESC(SET_24, 1034, 2, 1, 0, 0x00, 0x3F, 0x00, 6, 6, 144, 72),
    /*  35 */ LF_DESC(SET_24, 1035, 2, 1, 0, 0x00, 0x3F, 0x00, 6, 6, 144, 72),
    /*  36 */ LF_DESC(SET_25, 1036, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 72),
    /*  37 */ LF_DESC(SET_8, 1037, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  38 */ LF_DESC(SET_8, 1038, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  39 */ LF_DESC(SET_26, 1039, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 80, 96),
    /*  40 */ LF_DESC(SET_27, 1040, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  41 */ LF_DESC(SET_28, 1041, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  42 */ LF_DESC(SET_28, 1042, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  43 */ LF_DESC(SET_28, 1043, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  44 */ LF_DESC(SET_29, 1044, 8, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /*  45 */ LF_DESC(SET_29, 1045, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /*  46 */ LF_DESC(SET_30, 1046, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  47 */ LF_DESC(SET_31, 1047, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  48 */ LF_DESC(SET_32, 1048, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  49 */ LF_DESC(SET_33, 1049, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 90, 180),
    /*  50 */ LF_DESC(SET_33, 1050, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 90, 180),
    /*  51 */ LF_DESC(SET_33, 1051, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 90, 180),
    /*  52 */ LF_DESC(SET_34, 1052, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 72),
    /*  53 */ LF_DESC(SET_35, 1053, 2, 1, 0, 0x40, 0x00, 0x00, 6, 6, 72, 72),
    /*  54 */ LF_DESC(SET_35, 1054, 2, 1, 0, 0x40, 0x00, 0x00, 6, 6, 72, 72),
    /*  55 */ LF_DESC(SET_8, 1055, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  56 */ LF_DESC(SET_36, 1056, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 150, 150),
    /*  57 */ LF_DESC(SET_37, 1057, 16, 0, 0, 0x00, 0x00, 0x00, 8, 1, 180, 180),
    /*  58 */ LF_DESC(SET_38, 1058, 16, 0, 0, 0x00, 0x00, 0x00, 8, 1, 180, 180),
    /*  59 */ LF_DESC(SET_8, 1059, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  60 */ LF_DESC(SET_39, 1060, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  61 */ LF_DESC(SET_40, 1061, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 72),
    /*  62 */ LF_DESC(SET_41, 1062, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /*  63 */ LF_DESC(SET_42, 1063, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  64 */ LF_DESC(SET_43, 1064, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 84, 84),
    /*  65 */ LF_DESC(SET_43, 1065, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 84, 84),
    /*  66 */ LF_DESC(SET_43, 1066, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 84, 84),
    /*  67 */ LF_DESC(SET_43, 1067, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 84, 84),
    /*  68 */ LF_DESC(SET_44, 1068, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  69 */ LF_DESC(SET_8, 1069, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  70 */ LF_DESC(SET_8, 1070, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  71 */ LF_DESC(SET_8, 1071, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  72 */ LF_DESC(SET_8, 1072, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  73 */ LF_DESC(SET_8, 1073, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  74 */ LF_DESC(SET_17, 1074, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  75 */ LF_DESC(SET_11, 1075, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  76 */ LF_DESC(SET_45, 1076, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  77 */ LF_DESC(SET_45, 1077, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  78 */ LF_DESC(SET_8, 1078, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  79 */ LF_DESC(SET_46, 1079, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  80 */ LF_DESC(SET_46, 1080, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  81 */ LF_DESC(SET_47, 1081, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 60, 144),
    /*  82 */ LF_DESC(SET_48, 1082, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 144),
    /*  83 */ LF_DESC(SET_12, 1083, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  84 */ LF_DESC(SET_8, 1084, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  85 */ LF_DESC(SET_49, 1085, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 72, 72),
    /*  86 */ LF_DESC(SET_11, 1086, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 144),
    /*  87 */ LF_DESC(SET_50, 1087, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 72, 72),
    /*  88 */ LF_DESC(SET_50, 1088, 2, 1, 0, 0x00, 0x00, 0x03, 7, 7, 72, 72),
    /*  89 */ LF_DESC(SET_11, 1089, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 144),
    /*  90 */ LF_DESC(SET_8, 1090, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  91 */ LF_DESC(SET_51, 1091, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 120, 72),
    /*  92 */ LF_DESC(SET_52, 1092, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /*  93 */ LF_DESC(SET_28, 1093, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  94 */ LF_DESC(SET_28, 1094, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  95 */ LF_DESC(SET_8, 1095, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  96 */ LF_DESC(SET_11, 1096, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /*  97 */ LF_DESC(SET_53, 1097, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /*  98 */ LF_DESC(SET_54, 1098, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 75, 75),
    /*  99 */ LF_DESC(SET_55, 1099, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /* 100 */ LF_DESC(SET_56, 1100, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 300, 300),
    /* 101 */ LF_DESC(SET_57, 1101, 2, 1, 0, 0x00, 0x80, 0x00, 7, 7, 60, 60),
    /* 102 */ LF_DESC(SET_58, 1102, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 60),
    /* 103 */ LF_DESC(SET_30, 1103, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 104 */ LF_DESC(SET_30, 1104, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 105 */ LF_DESC(SET_30, 1105, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 106 */ LF_DESC(SET_59, 1106, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 60, 180),
    /* 107 */ LF_DESC(SET_60, 1107, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 108 */ LF_DESC(SET_28, 1108, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 109 */ LF_DESC(SET_30, 1109, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 110 */ LF_DESC(SET_61, 1110, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 111 */ LF_DESC(SET_62, 1111, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 144),
    /* 112 */ LF_DESC(SET_62, 1112, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 72, 144),
    /* 113 */ LF_DESC(SET_8, 1113, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),
    /* 114 */ LF_DESC(SET_63, 1114, 2, 1, 1, 0x80, 0x00, 0x00, 7, 7, 60, 72),
    /* 115 */ LF_DESC(SET_64, 1115, 2, 1, 0, 0x00, 0x00, 0x00, 8, 16, 120, 144),
    /* 116 */ LF_DESC(SET_1, 1116, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 117 */ LF_DESC(SET_1, 1117, 2, 0, 0, 0x00, 0x00, 0x00, 8, 8, 60, 72),
    /* 118 */ LF_DESC(SET_65, 1118, 2, 0, 0, 0x00, 0x00, 0x00, 8, 24, 180, 180),
    /* 119 */ LF_DESC(SET_66, 1119, 2, 0, 0, 0x00, 0x00, 0x00, 6, 24, 180, 180),
    /* 120 */ LF_DESC(SET_67, 1120, 2, 0, 0, 0x00, 0x00, 0x00, 6, 8, 180, 180),
    /* 121 */ LF_DESC(SET_68, 1121, 2, 0, 0, 0x00, 0x00, 0x00, 6, 24, 180, 180),
    /* 122 */ LF_DESC(SET_68, 1122, 2, 0, 0, 0x00, 0x00, 0x00, 6, 24, 180, 180),
    /* 123 */ LF_DESC(SET_69, 1123, 2, 0, 0, 0x00, 0x00, 0x00, 8, 1, 100, 100),  {nullptr, 0, 0, 0, {}},
};

int16_t printer_description_id(int model) {
  return model >= 0 && model < PRINTER_MODEL_COUNT ? PRINTER_DESCRIPTIONS[model].identifier : int16_t(0);
}
