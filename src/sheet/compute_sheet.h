#pragma once

// What SUM does. For every race in row order it converts the six entries, writes each cell as
// (entry - 1) * cost and the row's total as the sum of the cells read back; then it paints the
// first smallest total lime and the others white. Arithmetic wraps at 32 bits.
//
// A text that is no whole number throws EConvertError and leaves the sheet as far as it was
// written: only the Barbarian cells of the attributes before the bad entry have changed.

class CostSheet;

void compute_sheet(CostSheet& sheet);
