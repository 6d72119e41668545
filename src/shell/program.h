// The program: start-up, the main menu loop and shutdown, on whatever front
// end is attached to the PC. Returns the exit status.
#pragma once

int program_main();
