// The results as NumPy arrays, as SciPy's shortest_path returns them, so
// that np.array_equal(np.load(f), shortest_path(W)) holds:
// - .npy: the distances as float64, inf where there is no path; N x N
//   after "Floid", N (from the start) after "Deikstra";
// - .npz: "distances" as above and "predecessors" as int32, vertices from
//   0, -9999 where there is none (the start itself, no path), as SciPy
//   gives them with return_predecessors=True.
// Every distance is exact, also those the table shows as "~".
#pragma once

#include "base/search_control.h"
#include "exports/results_file.h"
#include "text/text_sink.h"

namespace velorn {

enum class ResultArrays { Npy, Npz };

// Throws what writeResults throws (no result; weights gone), and Cancelled.
void writeResultArrays(const ResultSource& source, ResultArrays kind, TextSink& out, SearchControl* control = nullptr);

}  // namespace velorn
