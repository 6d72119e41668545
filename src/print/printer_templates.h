// The printer template interpreter: the job's output buffer, the data byte
// transform, and the nine templates of a description with their tags
// (values, formats, position, palette, image configuration), written to a
// byte sink.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "print/printer_descriptions.h"
#include "print/printer_sink.h"

// What the interpreter reads and writes of the loaded description and the
// engine's state.
struct TemplateContext {
  const uint8_t* const* templates;  // TEMPLATE_SLOTS templates
  const PrinterParams* params;
  int16_t* pos_x;  // the position values, set by <X> and <Y>
  int16_t* pos_y;
  uint16_t* error;      // the error word: the first problem of the job
  int16_t mode_planes;  // the plane count <U> and <Z> take
};

class TemplateWriter {
 public:
  // Takes the 1024-byte output buffer, or 64 bytes when that cannot be had.
  TemplateWriter(const TemplateContext& context, PrinterSink& sink);

  // Job values the tags read; the renderers set them.
  int16_t dot_count = 0, byte_count = 0;
  int16_t planes = 1, plane = 0;

  bool failed() const { return *ctx_.error != 0; }
  void fail(uint16_t error) {
    if (*ctx_.error == 0) *ctx_.error = error;
  }

  // A template byte: sent as it is. Once the error word is set nothing more
  // is sent.
  void put(uint8_t b);
  // A raster byte: goes out through the description's transform.
  void put_data(int b);
  // The template of a slot, tags interpreted.
  void send_slot(int slot);
  // The position template for a margin of left, top (hundredths of an inch).
  void send_position(int left, int top);
  // Writes out what the buffer holds.
  void flush();

 private:
  void put_decimal(int value, int width, bool data);
  void send_palette();
  void send_image_configuration();
  int tag_value(uint8_t letter);
  void send_value(int value, uint8_t format);
  void send(const uint8_t* p, const uint8_t* end);

  TemplateContext ctx_;
  PrinterSink& sink_;
  std::unique_ptr<uint8_t[]> big_;
  std::array<uint8_t, 64> small_{};
  uint8_t* buffer_ = nullptr;
  int capacity_ = 0;
  int used_ = 0;
  bool transform_ = false;
};

// nearest(a * b / c): the quotient of the product to the nearest integer,
// halves away from zero (64-bit product: large sizes cannot overflow).
int32_t printer_nearest(int64_t a, int64_t b, int64_t c);
