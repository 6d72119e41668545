// The PC's printer ports as Linux plays them. "LPT1".."LPT3" are the parallel
// printer devices /dev/lp0..2 and "COM1".."COM4" the serial devices
// /dev/ttyS0..3; each can be pointed elsewhere by an environment variable
// named after the port (LUNAFIN_LPT1=/dev/usb/lp0). A dated file name
// "Fmmdd.DAT" is a file in the current directory, replaced by each complete
// job. No other name is accepted.
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/atomic_file.h"

// The path an output name stands for; false when the name is not one of the
// accepted forms (anything with a '/' among them).
bool pc_printer_path(const char* name, std::string& path, bool& is_device);

// Removes, from the current directory, the temporaries of dated-file jobs
// that a killed run left (".Fmmdd.DAT." and six letters or digits): only
// this user's regular files with no other link. Call it only while no other
// run can be printing here (the profile's lock held).
void pc_printer_remove_stale_temporaries();

// One print job's output handle (DOS create, device information, write,
// close). Writes never block: the output takes what it can at the moment.
//
// - A port's path may name a character device (a printer, a serial line),
//   a FIFO with a reader, or an existing regular file (emptied first). A
//   directory, a block device, a socket, a missing path and a FIFO without
//   a reader cannot be opened. A terminal device is put into raw mode for
//   the job and given back its settings at the end.
// - A dated file is written to a temporary file beside it that takes the
//   name when the job is complete. A dated name that is a link, a directory
//   or anything but a regular file we may write cannot be opened.
//
// A job that is not finished (failed, abandoned, or the channel destroyed
// while unwinding) leaves no partial file: the temporary goes, and so does
// an earlier dated file of that name (the job was to replace it); a port's
// regular file is emptied. A device's unsent output is discarded.
class PcPrinterChannel {
 public:
  PcPrinterChannel() = default;
  ~PcPrinterChannel() { discard(); }
  PcPrinterChannel(const PcPrinterChannel&) = delete;
  PcPrinterChannel& operator=(const PcPrinterChannel&) = delete;

  bool open(const char* name);
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Bytes taken (> 0), 0 when the output takes nothing at the moment (a
  // parallel printer out of paper or off line included), -1 on an error (a
  // full disk, a device error, a reader gone).
  int write(const uint8_t* data, int count);
  // Whether a poll says the output takes data now. A parallel printer says
  // so even when its writes take nothing: waiting on it means sleeping.
  bool ready_now() const;
  // The parallel printer status byte of the output, when it has one.
  bool printer_status(uint8_t& status) const;
  // The job is complete: the dated file takes its name. False when that
  // fails (the job then leaves nothing, as discard does).
  bool finish();
  // The job is given up: see above.
  void discard();

 private:
  enum class Kind { DEVICE, PORT_FILE, DATED_FILE };
  void release_device();
  int fd_ = -1;
  Kind kind_ = Kind::DEVICE;
  std::string path_;
  PcAtomicFile dated_;  // the dated file's job, while it is written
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
// that cannot be opened or is no printer output (a directory, a block
// device, a socket, a file we may not write) reads 0 (off or not connected);
// a device without printer status lines, a FIFO and a writable regular file
// read ready.
uint8_t pc_printer_status(int port);
// The lp driver's status register (as LPGETSTATUS gives it) as the PC BIOS
// reports it: the acknowledge and error lines are active low on the port and
// active high in the BIOS byte; the low three bits are not status lines.
uint8_t pc_printer_status_from_lp(int lp_status);
