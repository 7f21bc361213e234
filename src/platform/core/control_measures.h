#pragma once

// Measures of the window's controls that both platforms take alike; each platform measures its
// fonts and borders, and these say what follows from them.

// An entry's height: one line of its font and eight times the system's border (a one-pixel
// border where the platform has no such measure), room for the frame and the margins.
int entry_height(int line_height, int border);

// The bold headers' font size, in points: its size of `pixels` at `dpi` in whole points, times
// `scale`, the window's measured line height over the designed one; never less than one point.
int header_points(int pixels, int dpi, double scale);

// Whether a caption `text_width` wide is cut by a box `box_width` wide, so that its tooltip
// shows it whole. A caption exactly as wide as its box shows whole.
bool caption_cut(int text_width, int box_width);
