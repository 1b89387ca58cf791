// The number rule for fields that come from files and pastes: which texts
// count as a whole number, and which value. One place, so a file, a paste
// and every format read "80.0" the same way.
//
// - Integer texts as a typed weight reads them (text/int_text.h: "05",
//   "+3", " 7", "$A");
// - decimals whose value is whole: "80.0", "7.00", "8.0e+01",
//   "8.000000000000000000e+01", "1e1", and "31,0" where the fields are
//   separated by ";" (a decimal comma);
// - everything else is a fraction ("12.5") or not a number at all.
#pragma once

#include <cstdint>
#include <string_view>

namespace velorn {

struct NumberText {
    enum Kind : uint8_t {
        NotANumber,
        Whole,     // an integer text
        Decimal,   // a decimal or exponent form of a whole number
        Fraction,  // a decimal that is not whole
    };
    Kind kind = NotANumber;
    // The value for Whole and Decimal, saturated at +-2^40 (far outside
    // every range a caller accepts).
    int64_t value = 0;

    bool whole() const { return kind == Whole || kind == Decimal; }
};

// Reads a field without blanks around it. `decimalComma`: "," may stand for
// the decimal point (the fields are separated by ";").
NumberText readNumber(std::string_view field, bool decimalComma = false);

// The same for a field of a file, where numbers are decimal: the integer
// texts of a typed cell that are not ("$A", "0x10", "xA") are no number.
NumberText readFileNumber(std::string_view field, bool decimalComma = false);

// Whether a whole number is written in its plain form: decimal digits
// without a sign or a leading zero ("7", "0"; not "07", "+7", "7.0").
// Ids that are such texts may be vertex numbers; any other id is a name.
bool isPlainNumber(std::string_view field);

// Whether the field is one of the ways a matrix writes "no edge": empty,
// "0", "~", "-", "inf" (any case) or "∞", blanks around it ignored.
bool isNoEdgeText(std::string_view field);

// The same in a file, which may also write "no edge" as "nan" (NumPy,
// pandas), in any case.
bool isFileNoEdgeText(std::string_view field);

}  // namespace velorn
