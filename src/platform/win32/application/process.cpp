#include "platform/core/process.h"

// Windows sets up what the program needs of its process itself: its density awareness comes
// from the manifest, its standard streams from terminal_streams() when an answer needs them,
// and closing the session reaches the window as a message.
void prepare_process() {}
