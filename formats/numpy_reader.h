// Graphs from NumPy and SciPy arrays:
// - a .npy file (numpy.save) of an N x N array, C or Fortran order, of any
//   integer, float or bool type: the weight matrix, 0, nan and inf for no
//   edge, the diagonal ignored with a note;
// - a .npz archive from scipy.sparse.save_npz (CSR, CSC or COO): each
//   stored entry is an edge, a stored 0 is refused, nan and inf are no
//   edge; or from numpy.savez holding one N x N array: as a .npy.
// Values must be whole numbers 1 .. 9999. A matrix that is neither
// symmetric nor one triangle is directed (read_notes.h: askDirected).
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

bool isNpy(std::string_view bytes);
// A zip archive holding .npy members.
bool isNpz(std::string_view bytes);

// Throws GraphFileError, or Cancelled when control asks.
ReadOutcome readNpy(std::string_view bytes, const ReadAnswers& answers = {}, SearchControl* control = nullptr);
ReadOutcome readNpz(std::string_view bytes, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
