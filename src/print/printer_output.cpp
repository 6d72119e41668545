#include "print/printer_output.h"

#include "platform/console.h"
#include "platform/system.h"
#include "print/printer_engine.h"
#include "print/printer_status.h"

namespace {
constexpr int KEY_ESCAPE = 27;
}

bool PrinterOutput::open(const char* name) {
  if (!channel_.open(name)) return false;
  last_progress_ms_ = pc_monotonic_ms();
  shown_ = nullptr;
  return true;
}

const char* PrinterOutput::stall_status() const {
  // A parallel printer tells why; any other output that takes nothing is a
  // printer that is not on line.
  uint8_t status = 0;
  if (channel_.printer_status(status)) {
    if (const char* message = printer_status_message(status)) return message;
  }
  return PRINTER_MSG_OFF_LINE;
}

uint16_t PrinterOutput::write(const uint8_t* data, int count) {
  while (count > 0) {
    const int n = channel_.write(data, count);
    if (n < 0) return PRINT_ERR_SHORT_WRITE;
    if (n > 0) {
      data += n;
      count -= n;
      last_progress_ms_ = pc_monotonic_ms();
      if (shown_) {
        shown_ = nullptr;
        if (watch_) watch_->resumed();
      }
      continue;
    }
    const int64_t stalled_ms = pc_monotonic_ms() - last_progress_ms_;
    if (stalled_ms >= PRINTER_STALL_LIMIT_MS) return PRINT_ERR_TIMED_OUT;
    if (stalled_ms >= PRINTER_STALL_SHOWN_MS) {
      const char* status = stall_status();
      if (status != shown_) {
        shown_ = status;
        if (watch_) watch_->stalled(status);
      }
    }
    if (channel_.ready_now())
      pc_sleep_ms(PRINTER_WAIT_SLICE_MS);  // polling would not wait
    else
      pc_wait_output(channel_.fd(), PRINTER_WAIT_SLICE_MS);
    // Keys typed while the printer waits: Escape abandons the job, others
    // are dropped. The break key and a shutdown request arrive here too.
    while (pc_console_key_waiting()) {
      const int key = pc_console_read_key();
      if (key == 0) {
        pc_console_read_key();
        continue;
      }
      if (key == KEY_ESCAPE) return PRINT_ERR_ABANDONED;
    }
  }
  return 0;
}
