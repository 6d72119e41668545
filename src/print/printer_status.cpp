#include "print/printer_status.h"

#include "platform/printer_port.h"
#include "print/printer_engine.h"

const char* const PRINTER_MSG_OFF = "Printer is off or not connected to designated port.";
const char* const PRINTER_MSG_OFF_LINE = "Printer is not on line.";
const char* const PRINTER_MSG_PAPER = "Printer is out of paper or warming up.";
const char* const PRINTER_MSG_IO_ERROR = "I/O ERROR";

const char* printer_status_message(uint8_t status) {
  const uint8_t s = status & 0xF9;
  if (s == (PC_LPT_NOT_BUSY | PC_LPT_SELECTED)) return nullptr;
  if (!(s & (PC_LPT_TIMEOUT | PC_LPT_IO_ERROR)) || (s & PC_LPT_NOT_BUSY)) return PRINTER_MSG_OFF;
  if (!(s & (PC_LPT_OUT_OF_PAPER | PC_LPT_ACK | PC_LPT_NOT_BUSY))) return PRINTER_MSG_OFF_LINE;
  if (s & PC_LPT_OUT_OF_PAPER) return PRINTER_MSG_PAPER;
  return PRINTER_MSG_IO_ERROR;
}

const char* printer_port_status(const char* output_name) {
  if (!output_name || output_name[0] != 'L') return nullptr;  // files and serial ports
  if (output_name[1] == '\0' || output_name[2] == '\0' || output_name[3] == '\0') {
    printer_set_error(PRINT_ERR_BAD_PORT);
    return nullptr;
  }
  int port = output_name[3] - '1';
  if (port < 0 || port > 2) {
    printer_set_error(PRINT_ERR_BAD_PORT);
    return nullptr;
  }
  return printer_status_message(pc_printer_status(port));
}
