// The chart's drawing, pass by pass: frame and headings, the moon notes, the
// sweep's bands and labels, scale and species panel, curve and cursor.
#pragma once

#include "chart/format.h"
#include "chart/session.h"

void chart_header_style(const ChartSession& c);
void chart_day_label_style(const ChartSession& c);

// Title, frame, brand and footer rule; fills the day labels.
void draw_frame_and_headings(ChartSession& c);
void draw_moon_notes(const ChartSession& c);
// The scale labels and, when the panel is shown, the ranked species with
// their leader lines.
void draw_scale_and_species(const ChartSession& c);
void draw_curve(const ChartSession& c);
// The time cursor at its column, in XOR: drawing it twice removes it.
void draw_cursor(const ChartSession& c);

// The model's sweep drawn column by column (column i is step i): the bands,
// ticks, hour and day labels and event times; fills the cursor's clock text
// of every column (slot i - 1 for column i).
void draw_sweep(const ChartSession& c, ColumnClockSlot* clocks);

// The key loop after a pass: cursor keys and mouse motion move the cursor, P
// prints, T toggles the species panel, anything else leaves.
enum class LoopEnd { LEAVE, TOGGLE };
LoopEnd chart_key_loop(ChartSession& c, const ColumnClockSlot* clocks);
