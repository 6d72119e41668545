// The two seams of a print job: where its bytes go and where its pixels come
// from.
#pragma once
#include <cstdint>

// Takes a job's bytes block by block.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // 0 when every byte was taken, else the error word value that ends the
  // job's output (the sink takes nothing more after it).
  virtual uint16_t write(const uint8_t* data, int count) = 0;
};

// The colour index (0..15) of the screen pixel at (x, y), as the graphics
// library's getpixel gives it.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual int pixel(int x, int y) const = 0;
};
