#include "chart/print_flow.h"

bool chart_print_flow() { return true; }
