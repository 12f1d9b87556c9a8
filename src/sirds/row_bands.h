// Work over the rows of a picture spread on the machine's cores. Rows of a linked stereogram are
// independent, so drawing and decoding hand out bands of rows to threads, each band to one.
#pragma once

#include <functional>

namespace dotveil {

// The processor cores this process may run on (at least 1): fewer than the machine's when it is
// pinned to some (taskset, a container's share).
unsigned UsableCores();

// Calls work(first_row, end_row) for bands that together cover rows 0 .. rows - 1 once each, on up
// to threads threads at once (0: one per core the process may use). Returns when every band is done; an exception
// thrown by work is thrown again here, after the other threads have stopped.
void ForEachRowBand(int rows, const std::function<void(int first_row, int end_row)>& work,
                    unsigned threads = 0);

}  // namespace dotveil
