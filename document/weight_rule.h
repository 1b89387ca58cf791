// What the input table keeps as a weight: any text that converts to
// kMinWeight .. kMaxWeight (the typed rule of graph/weight_field.h), kept
// as it was written ("05", "+5" and "$A" stay); everything else leaves the
// cell empty, which means no edge. Every weight has its mirror across the
// diagonal, and the diagonal stays empty.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/table.h"

namespace velorn {

// Whether a text is kept as a weight.
bool isWeightText(std::string_view text);

// Keeps the input cell (col, row) a weight or empty, copies it to its
// mirror (row, col), and empties it on the diagonal.
void checkWeight(Table& input, int32_t col, int32_t row);

}  // namespace velorn
