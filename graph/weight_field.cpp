/*
 * Sorts a text into a kind of weight field, by the typed rule or the file rule, and gives file
 * readers a strict version that returns a number or throws. The two classifiers differ mainly in
 * order: the typed rule tries integer spellings first, while the file rule never tries them.
 * weightField answers plain weights at once and sends the rest through the file rule.
 */
#include "graph/weight_field.h"

#include <optional>

#include "text/graph_file_error.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

std::string weightRange() { return "from " + std::to_string(kMinWeight) + " to " + std::to_string(kMaxWeight); }

int32_t typedWeight(std::string_view text)
{
    // The plain test settles common texts without the general parser; 0 can stand for "none" since
    // no weight is 0.
    if (const int32_t v = plainWeight(text)) return v;
    const std::optional<int32_t> v = tryParseInt(text);
    return v && isWeight(*v) ? *v : 0;
}

FieldWeight readFieldWeight(std::string_view field, bool decimalComma)
{
    FieldWeight w;
    if (const int32_t v = typedWeight(field)) {
        w.kind = FieldWeight::Weight;
        w.value = static_cast<uint16_t>(v);
        w.plain = plainWeight(field) != 0;
        return w;
    }
    if (isNoEdgeText(field)) {
        w.kind = FieldWeight::NoEdge;
        return w;
    }
    // What arrives here is neither a typed weight nor a "no edge" text. "80.0" becomes weight 80
    // marked decimal, "00" becomes Zero, and 10000 matches no branch and stays NotAWeight.
    const NumberText n = readNumber(trimBlanks(field), decimalComma);
    if (n.kind == NumberText::Fraction) {
        w.kind = FieldWeight::Fraction;
    } else if (n.kind == NumberText::Decimal && (isWeight(n.value) || n.value == 0)) {
        w.kind = n.value == 0 ? FieldWeight::NoEdge : FieldWeight::Weight;
        w.value = static_cast<uint16_t>(n.value);
        w.decimal = true;
    } else if (n.kind == NumberText::Whole && n.value == 0) {
        w.kind = FieldWeight::Zero;
    }
    return w;
}

FieldWeight readFileWeight(std::string_view field, bool decimalComma)
{
    FieldWeight w;
    if (isFileNoEdgeText(field)) {
        w.kind = FieldWeight::NoEdge;
        return w;
    }
    const NumberText n = readFileNumber(trimBlanks(field), decimalComma);
    if (n.kind == NumberText::Fraction) {
        w.kind = FieldWeight::Fraction;
    } else if (n.whole() && isWeight(n.value)) {
        w.kind = FieldWeight::Weight;
        w.value = static_cast<uint16_t>(n.value);
        w.decimal = n.kind == NumberText::Decimal;
        w.plain = plainWeight(field) != 0;
    } else if (n.whole() && n.value == 0) {
        // A decimal zero such as "0.0" means no edge, while an integer spelling such as "00" is
        // kept apart as Zero.
        w.kind = n.kind == NumberText::Decimal ? FieldWeight::NoEdge : FieldWeight::Zero;
        w.decimal = n.kind == NumberText::Decimal;
    }
    return w;
}

namespace {

// Every field that is not a plain weight, apart, so the plain path of
// weightField needs no frame.
[[gnu::noinline]] uint16_t weightByRule(std::string_view raw, bool decimalComma, bool allowNoEdge, int64_t line,
                                        size_t fieldNo, bool& decimal)
{
    const std::string_view f = fileField(raw);
    const FieldWeight w = readFileWeight(f, decimalComma);
    switch (w.kind) {
    case FieldWeight::Weight:
        decimal = w.decimal;
        return w.value;
    case FieldWeight::NoEdge:
    case FieldWeight::Zero:
        // Where an edge is required, both kinds of zero leave the switch and end in the error
        // below.
        if (!allowNoEdge) break;
        decimal = w.decimal;
        return 0;
    case FieldWeight::Fraction:
        throw GraphFileError(at(line, fieldNo) + ": " + shown(f) +
                             " is not a whole number; weights are whole numbers " + weightRange());
    case FieldWeight::NotAWeight:
        break;
    }
    // A text a typed cell would read, such as "$A" or "0x10": no number here.
    const std::string decimalOnly = typedWeight(f) ? " (numbers in files are written in decimal digits)" : "";
    throw GraphFileError(at(line, fieldNo) + ": " + shown(f) + " is not a weight " + weightRange() + decimalOnly);
}

}  // namespace

uint16_t weightField(std::string_view raw, bool decimalComma, bool allowNoEdge, int64_t line, size_t fieldNo,
                     bool& decimal)
{
    // Cleared first because the plain path returns without touching it again. "80" returns there;
    // "80.0" goes on and sets it, and "12.5" throws.
    decimal = false;
    if (const int32_t v = plainWeight(raw)) return static_cast<uint16_t>(v);
    return weightByRule(raw, decimalComma, allowNoEdge, line, fieldNo, decimal);
}

}  // namespace velorn
