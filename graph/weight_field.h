// Which texts are weights, by the two rules that read them: the typed
// rule of a cell (any integer text of 1 .. 9999, kept as written) and the
// rule of a field from a file or a paste (text/number_text.h: "80.0" is
// 80). The field rule sorts every text into one kind; a paste and a file
// each react to the kinds in their own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/graph_rules.h"
#include "text/int_text.h"

namespace velorn {

// Digits of the largest weight: a plain text of more is no weight.
inline constexpr size_t kWeightDigits = decimalDigits(kMaxWeight);

// The weight of a text that is exactly FormatInt of it, 0 for any other
// text. Nearly every weight of a large file or paste is such a text.
inline int32_t plainWeight(std::string_view text)
{
    const int64_t v = plainDigits(text, kWeightDigits);
    return v > 0 ? static_cast<int32_t>(v) : 0;
}

// "from 1 to 9999", as every message about weights says it.
std::string weightRange();

// The weight the typed rule reads in a text, 0 when it reads none.
int32_t typedWeight(std::string_view text);

// What a field of a file or a paste holds.
struct FieldWeight {
    enum Kind : uint8_t {
        Weight,      // 1 .. 9999: an integer text as a cell reads it ("5", "05", " 7", "$A"), or a decimal
        NoEdge,      // a way a matrix writes "no edge" ("", "0", "~", "inf", ...), or a decimal equal to 0
        Zero,        // an integer text equal to 0 other than "0" ("00", "+0")
        Fraction,    // a number that is not whole ("12.5")
        NotAWeight,  // anything else: other whole numbers, texts that are no number
    };
    Kind kind = NotAWeight;
    uint16_t value = 0;    // Weight: the weight
    bool decimal = false;  // Weight, NoEdge: written as a decimal ("80.0", "0.0")
    bool plain = false;    // Weight: the text is exactly FormatInt of it
};

// `decimalComma`: "," may stand for the decimal point (the fields are
// separated by ";"). Blanks before an integer text are allowed, as when
// typed; a file's reader removes blanks and quotes around a field first.
// This is the rule of a paste, which reads a field as a typed cell would.
FieldWeight readFieldWeight(std::string_view field, bool decimalComma);

// The rule of a field in a file, where numbers are decimal ("$A" is no
// weight) and "nan" is also no edge.
FieldWeight readFileWeight(std::string_view field, bool decimalComma);

// A weight written in a file: 1 .. 9999 by the file's rule. With
// `allowNoEdge`, also 0 for the ways a matrix writes "no edge" and for
// numbers equal to 0 ("0.0"). `decimal` is set when the value was written
// as a decimal. Throws GraphFileError "line L, field F: ..." with what is
// wrong and what weights may be.
uint16_t weightField(std::string_view field, bool decimalComma, bool allowNoEdge, int64_t line, size_t fieldNo,
                     bool& decimal);

}  // namespace velorn
