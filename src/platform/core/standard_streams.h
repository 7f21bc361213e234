#pragma once

// Opens standard input, output and error on /dev/null where the program was started without
// them (`korvane >&- 2>&-`). Call first in main, before anything opens a file: a descriptor
// opened while 0, 1 or 2 is free takes that number, and every later warning or read on the
// standard streams would go to it (a pipe, the display connection).
void open_standard_streams();
