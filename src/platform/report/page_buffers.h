#pragma once

namespace murav::report {

// Qt's PDF engine compresses each page through two buffers of 16 MiB that it allocates and
// frees once per page. With the C library's defaults the heap grows by both and is trimmed
// back to the system every page, and the pages touched are faulted in anew each time. This
// lets the library keep them: blocks up to 32 MiB come from the heap, and freed memory on
// its top is returned only beyond 64 MiB. Only what was touched stays resident, so memory
// stays flat with the number of pages. Once per process; safe to call more than once.
void keepPageBuffers();

}  // namespace murav::report
