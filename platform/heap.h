#pragma once
// How the program keeps memory it has freed.
//
// A screen's key reads and drops the same rows each time (the work row, a
// page of a list), and laying out or printing a report allocates and frees
// its page model, content buffers and the compressor's tables. With the C
// library's defaults such memory goes back to the system as soon as the top
// of the heap is free, and is faulted in afresh at the next key or page,
// which costs more than the work itself; from the first call on, the program
// keeps 64 MB of freed memory, and gives memory back only once more than
// 128 MB lies free.

namespace platform {

void keepFreedMemory();

}  // namespace platform
