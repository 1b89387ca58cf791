// Weight matrices in delimited text (commas, tabs, semicolons or blanks):
// full, or only the upper or the lower triangle (mirrored); with or
// without a first row and a first column of labels. Labels that are 1 .. N
// or 0 .. N - 1, in any order, name vertices by number; other labels are
// vertex names, in the order of the label row. Empty rows and columns a
// spreadsheet adds at the end are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/search_control.h"
#include "graph/read_outcome.h"
#include "text/graph_file_error.h"

namespace velorn {

// A text whose lines make no matrix at all (ragged lines, or not as many
// fields as lines), as against a matrix with a wrong value in it.
class MatrixShapeError : public GraphFileError {
public:
    using GraphFileError::GraphFileError;
};

// What a reading met, beyond its notes, for a caller to decide on.
struct MatrixFacts {
    int64_t diagonal = 0;  // values on the diagonal, ignored
};

// Throws GraphFileError (MatrixShapeError for the shape), or Cancelled
// when control asks. When the first row and column could be labels or
// weights and `answers` does not say, the outcome holds the question and
// no graph. `facts`, when given, gets what the reading met.
ReadOutcome readMatrix(std::string_view text, const ReadAnswers& answers, SearchControl* control = nullptr,
                       MatrixFacts* facts = nullptr);

// A pasted block with a label row and column, rewritten as the plain block
// of vertices 1 .. n in vertex order (tab-separated, the fields as they
// were), so it pastes like any block at (1, 1).
struct UnlabelledBlock {
    std::string text;
    int32_t n = 0;
    VertexNames names;
    std::vector<std::string> notes;
};

// nullopt when the block has no labels (it pastes as it is). When it may
// have them and `answers` does not say, `question` is set instead. Throws
// GraphFileError when the labels are certain but do not match.
std::optional<UnlabelledBlock> unlabelBlock(std::string_view text, const ReadAnswers& answers,
                                            std::optional<ReadQuestion>& question);

}  // namespace velorn
