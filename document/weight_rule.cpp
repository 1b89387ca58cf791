/*
 * Applies the weight rule to one cell and its mirror inside one batch.
 */
#include "document/weight_rule.h"

#include <string>

#include "graph/weight_field.h"

namespace velorn {

bool isWeightText(std::string_view text) { return typedWeight(text) != 0; }

void checkWeight(Table& input, int32_t col, int32_t row)
{
    Table::Batch batch(input);
    if (!isWeightText(input.text(col, row))) input.setText(col, row, {});
    // Read again after the possible clearing, so a rejected text such as "abc" empties the mirror
    // as well.
    const std::string text = input.text(col, row);
    if (text != input.text(row, col)) input.setText(row, col, text);
    if (col == row) input.setText(col, row, {});
}

}  // namespace velorn
