// The threads that draw a batch's inputs each hold a few files open at once: the input, the
// output's temporary and its folder, and a palette or texture. Many threads (a large -j) could
// run past the process's limit of open files and fail inputs with "Too many open files"; the
// limit is raised as far as the system lets the process, and the threads kept within it.
#pragma once

namespace dotveil {

// The most files one input's thread holds open at once.
inline constexpr unsigned kFilesPerInputThread = 4;
// Open files left for the rest of the process (the standard streams and the like).
inline constexpr unsigned kFilesKeptBack = 16;

// Raises the soft limit of open files to the hard limit, and returns wanted, or fewer threads
// (at least one) where that many would not fit in the limit.
unsigned ThreadsWithinOpenFiles(unsigned wanted);

}  // namespace dotveil
