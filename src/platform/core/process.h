#pragma once

// What the platform sets up for the whole process before anything else runs: the standard
// streams, signals, the allocator, the environment of toolkits loaded later. The first call in
// main, while the program has one thread.
void prepare_process();
