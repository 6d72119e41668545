// The check made before printing: the status of a parallel port as a message.
#pragma once
#include <cstdint>

// Messages of the status check, in the order the checks test them.
extern const char* const PRINTER_MSG_OFF;       // "Printer is off or not connected to designated port."
extern const char* const PRINTER_MSG_OFF_LINE;  // "Printer is not on line."
extern const char* const PRINTER_MSG_PAPER;     // "Printer is out of paper or warming up."
extern const char* const PRINTER_MSG_IO_ERROR;  // "I/O ERROR"

// The message for a PC printer status byte (bits 0x02 and 0x04 are ignored);
// nullptr when the printer is ready.
const char* printer_status_message(uint8_t status);

// The status check for an output name (pass AppState's printer_port): a
// parallel port "LPTn" is asked for its status; files ("F...") and serial
// ports are never checked. nullptr when there is nothing to tell, else the
// message (static text). A parallel port number outside 0..2 records error
// 0x03 in the engine's error word and gives no message.
const char* printer_port_status(const char* output_name);
