#include "print/printer_models.h"

#include <cstdio>

const char* const PRINTER_MODEL_NAMES[PRINTER_MODEL_COUNT] = {
    "AMT Office Printer      ",  // 0
    "ATT 475                 ",  // 1
    "Alps ALQ200             ",  // 2
    "Alps ALQ300             ",  // 3
    "Alps P2000              ",  // 4
    "Alps P2100              ",  // 5
    "Alps P2400C             ",  // 6
    "Anadex DP-6500          ",  // 7
    "Anadex DP-9000 Series   ",  // 8
    "Anadex WP-6000          ",  // 9
    "Apple Imagewriter II    ",  // 10
    "Brother HL-8            ",  // 11
    "Brother M-1009          ",  // 12
    "Brother M-1109          ",  // 13
    "C. Itoh 1550            ",  // 14
    "C. Itoh 8510 Prowriter  ",  // 15
    "C. Itoh 8600            ",  // 16
    "C. Itoh C-310 CP        ",  // 17
    "C. Itoh C-310 EP/CXP    ",  // 18
    "C. Itoh C-715F          ",  // 19
    "C. Itoh C-815           ",  // 20
    "C. Itoh Prowriter II    ",  // 21
    "Canon BJ 10-e Bubble Jet",  // 22
    "Canon LBP-8 A1/A2       ",  // 23
    "Canon LBP-8II/8IIT      ",  // 24
    "Canon PW-1156A          ",  // 25
    "Centronix - Most Models ",  // 26
    "Citizen 120D            ",  // 27
    "Citizen MSP-10/15       ",  // 28
    "Citizen MSP-20/25       ",  // 29
    "Citizen Tribute 224     ",  // 30
    "Commodore MPS 1250      ",  // 31
    "Cordata LP300/300X      ",  // 32
    "DEC LA100               ",  // 33
    "DEC LA50                ",  // 34
    "DECwriter IV            ",  // 35
    "Dataproducts 8052C      ",  // 36
    "Dataproducts LZR-1230   ",  // 37
    "Destiny Laseract I      ",  // 38
    "Diconix 150             ",  // 39
    "Epson EX-800            ",  // 40
    "Epson FX-100            ",  // 41
    "Epson FX-286e           ",  // 42
    "Epson FX-80             ",  // 43
    "Epson LQ Series - Color ",  // 44
    "Epson LQ Series 24-pin  ",  // 45
    "Epson MX-80             ",  // 46
    "Fortis/Dynax DM1310     ",  // 47
    "Fortis/Dynax DM2015     ",  // 48
    "Fujitsu DL-2400C        ",  // 49
    "Fujitsu DL-2600         ",  // 50
    "Fujitsu DL-3400         ",  // 51
    "Fujitsu DX-2200 Series  ",  // 52
    "Genicom 3180/3184       ",  // 53
    "Genicom 3304/3404       ",  // 54
    "HP DeskJet              ",  // 55
    "HP LaserJet             ",  // 56
    "HP PaintJet             ",  // 57
    "HP PaintJet XL          ",  // 58
    "HP QuietJet Plus        ",  // 59
    "HP ThinkJet             ",  // 60
    "IBM PC Graphics Printer ",  // 61
    "IBM Proprinter          ",  // 62
    "IBM Quietwriter II/III  ",  // 63
    "IDS IDS-480             ",  // 64
    "IDS IDS-560             ",  // 65
    "IDS P132                ",  // 66
    "IDS P80                 ",  // 67
    "JDL-850                 ",  // 68
    "Kyocera F-1000/F-1010   ",  // 69
    "Kyocera F-2010          ",  // 70
    "Kyocera F-3010          ",  // 71
    "LaserImage 1000         ",  // 72
    "LaserPro Silver Express ",  // 73
    "MT Spirit-80            ",  // 74
    "Mannesmann Tally MT-290 ",  // 75
    "NEC Pinwriter P2200     ",  // 76
    "NEC Pinwriter P5/P6/P7  ",  // 77
    "NEC Silentwriter LC-860+",  // 78
    "NLQ SC-1200             ",  // 79
    "NLQ SC-1500             ",  // 80
    "Okidata 2350/2410       ",  // 81
    "Okidata 2410 (IBM)      ",  // 82
    "Okidata 393/393C        ",  // 83
    "Okidata Laserline 6     ",  // 84
    "Okidata ML192/ML193     ",  // 85
    "Okidata ML292 (IBM)     ",  // 86
    "Okidata ML84            ",  // 87
    "Okidata ML92/ML93       ",  // 88
    "Okidata Okimate 20 (IBM)",  // 89
    "Olympia Laserstar 6     ",  // 90
    "Panasonic KX-P10XX      ",  // 91
    "Panasonic KX-P1524      ",  // 92
    "Panasonic KX-P1592      ",  // 93
    "Panasonic KX-P1595      ",  // 94
    "Panasonic KX-P4450      ",  // 95
    "Printronix S7024        ",  // 96
    "QMS Kiss Plus           ",  // 97
    "Qume LaserTen Plus      ",  // 98
    "Ricoh PC Laser6000 - 100",  // 99
    "Ricoh PC Laser6000 - 300",  // 100
    "Seikosha GP-100A        ",  // 101
    "Seikosha SP-1000A       ",  // 102
    "Star Micronix Delta 10  ",  // 103
    "Star Micronix Gemini 10x",  // 104
    "Star Micronix Gemini 15x",  // 105
    "Star Micronix NB-15     ",  // 106
    "Star Micronix ND-15     ",  // 107
    "Star Micronix NX-1000   ",  // 108
    "Star Micronix Radix 10  ",  // 109
    "TI 850                  ",  // 110
    "TI 855                  ",  // 111
    "TI 857                  ",  // 112
    "TI OmniLaser 2015       ",  // 113
    "Tandy DMP 130           ",  // 114
    "Tandy DMP 440           ",  // 115
    "Tandy DMP-2100 (IBM)    ",  // 116
    "Tandy DMP-430 (IBM)     ",  // 117
    "Tandy LP-1000           ",  // 118
    "Toshiba 1351 24-pin mode",  // 119
    "Toshiba 1351 8-pin mode ",  // 120
    "Toshiba P321, P321SL/SX ",  // 121
    "Toshiba P351/P351C      ",  // 122
    "Toshiba PageLaser 12    ",  // 123
};

const char* const OUTPUT_FILE_PATTERN = "F%02d%02d.DAT";

const char* const OUTPUT_PORTS[OUTPUT_PORT_COUNT] = {
    "LPT1", "LPT2", "LPT3", "-", "COM1", "COM2", "COM3", "COM4", "-", OUTPUT_FILE_PATTERN,
};

void make_output_file_name(char out[OUTPUT_NAME_SIZE], int16_t month, int16_t day) {
  // Month and day come from AppState; out-of-range values are kept to two
  // digits so the name always fits and keeps its form.
  int m = (month + 1) % 100, d = day % 100;
  if (m < 0) m = -m;
  if (d < 0) d = -d;
  std::snprintf(out, OUTPUT_NAME_SIZE, OUTPUT_FILE_PATTERN, m, d);
}
