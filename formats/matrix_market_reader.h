// Matrix Market files (scipy.io.mmwrite, MATLAB, Julia): coordinate and
// array format; integer, real (whole values) and pattern (weight 1)
// fields; general and symmetric matrices. A general matrix gives each pair
// from both ends: the same weight, or one end alone; ends that disagree
// are an error naming both. The diagonal is ignored, as in a matrix.
#pragma once

#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"

namespace velorn {

ReadOutcome readMatrixMarket(std::string_view text, const ReadAnswers& answers = {}, SearchControl* control = nullptr);

}  // namespace velorn
