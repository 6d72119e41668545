// The PC's printer ports as Linux plays them. "LPT1".."LPT3" are the parallel
// printer devices /dev/lp0..2 and "COM1".."COM4" the serial devices
// /dev/ttyS0..3; each can be pointed elsewhere by an environment variable
// named after the port (LUNAFIN_LPT1=/dev/usb/lp0). A dated file name
// "Fmmdd.DAT" is a file in the current directory, replaced by each job. No
// other name is accepted.
#pragma once
#include <cstdint>
#include <string>

#include <termios.h>

// The path an output name stands for; false when the name is not one of the
// accepted forms (anything with a '/' among them).
bool pc_printer_path(const char* name, std::string& path, bool& is_device);

// One print job's output handle (DOS create, device information, write,
// close). A file is created or emptied, a device opened as it is; a terminal
// device is put into raw mode for the job and given back its settings when
// the channel closes.
class PcPrinterChannel {
 public:
  PcPrinterChannel() = default;
  ~PcPrinterChannel() { close(); }
  PcPrinterChannel(const PcPrinterChannel&) = delete;
  PcPrinterChannel& operator=(const PcPrinterChannel&) = delete;

  bool open(const char* name);
  bool is_open() const { return fd_ >= 0; }
  // Bytes written; fewer than count is a failure (no retry).
  int write(const uint8_t* data, int count);
  void close();

 private:
  int fd_ = -1;
  bool restore_termios_ = false;
  struct termios saved_ {};
};

// PC printer status bits (BIOS printer service, function 2).
constexpr uint8_t PC_LPT_TIMEOUT = 0x01;
constexpr uint8_t PC_LPT_IO_ERROR = 0x08;
constexpr uint8_t PC_LPT_SELECTED = 0x10;
constexpr uint8_t PC_LPT_OUT_OF_PAPER = 0x20;
constexpr uint8_t PC_LPT_ACK = 0x40;
constexpr uint8_t PC_LPT_NOT_BUSY = 0x80;

// The status byte of parallel port 0..2, from the lp driver's status. A port
// that cannot be opened reads 0 (off or not connected).
uint8_t pc_printer_status(int port);
// The lp driver's status register (as LPGETSTATUS gives it) as the PC BIOS
// reports it: the acknowledge and error lines are active low on the port and
// active high in the BIOS byte; the low three bits are not status lines.
uint8_t pc_printer_status_from_lp(int lp_status);
