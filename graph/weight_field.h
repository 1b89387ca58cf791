// Which texts are weights, by the two rules that read them: the typed
// rule of a cell (any integer text of 1 .. 9999, kept as written) and the
// file rule of a field (graph/number rule: "80.0" is 80).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velorn {

// The weight the typed rule reads in a field, 0 when it reads none;
// `canonical` tells whether the field is exactly FormatInt of it.
int32_t typedWeight(std::string_view field, bool& canonical);
int32_t typedWeight(std::string_view field);

// A weight written in a file: 1 .. 9999 by the number rule. With
// `allowNoEdge`, also 0 for the ways a matrix writes "no edge" (tables/
// number_text.h) and for numbers equal to 0 ("0.0"). `decimal` is set when
// the value was written as a decimal. Throws GraphFileError "line L, field
// F: ..." with what is wrong and what weights may be.
uint16_t weightField(std::string_view field, bool decimalComma, bool allowNoEdge, int64_t line, size_t fieldNo,
                     bool& decimal);

// The note for weights read from decimals, or "" when there were none.
std::string decimalsNote(int64_t count);
// "3 edges have no weight in the file and got weight 1." (`what`: "weight",
// "numeric attribute"), or "" for none.
std::string unweightedNote(int64_t count, const char* what);

}  // namespace velorn
