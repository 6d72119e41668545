// A print job's real output: the channel of the output name, written without
// ever blocking the program. While the output takes nothing the job waits in
// short slices, tells its watcher what the printer's status is, abandons the
// job on Escape (the break key goes to its handler), and gives up when no
// byte has been taken for PRINTER_STALL_LIMIT_MS.
#pragma once
#include <cstdint>

#include "platform/printer_port.h"
#include "print/printer_sink.h"

constexpr int PRINTER_STALL_LIMIT_MS = 30000;  // no progress for this long abandons the job
constexpr int PRINTER_STALL_SHOWN_MS = 1000;   // a pause this long is shown to the user
constexpr int PRINTER_WAIT_SLICE_MS = 100;     // one wait for the output, then keys are looked at

// Told while the output takes nothing.
class PrinterWatch {
 public:
  virtual ~PrinterWatch() = default;
  // The output has taken nothing for a while; status is the printer status
  // text that fits (static text). Called again when the text changes.
  virtual void stalled(const char* status) = 0;
  // The output takes data again after stalled().
  virtual void resumed() = 0;
};

class PrinterOutput : public PrinterSink {
 public:
  explicit PrinterOutput(PrinterWatch* watch = nullptr) : watch_(watch) {}
  bool open(const char* name);
  // 0, or PRINT_ERR_SHORT_WRITE (the output failed), PRINT_ERR_ABANDONED
  // (Escape) or PRINT_ERR_TIMED_OUT.
  uint16_t write(const uint8_t* data, int count) override;
  // The job is complete: false when its file cannot take its name.
  bool finish() { return channel_.finish(); }
  // The job is given up (also when the output is destroyed unfinished).
  void discard() { channel_.discard(); }

 private:
  // What the output takes at the moment: the stall's status text.
  const char* stall_status() const;
  PcPrinterChannel channel_;
  PrinterWatch* watch_;
  int64_t last_progress_ms_ = 0;
  const char* shown_ = nullptr;
};
