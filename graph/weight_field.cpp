#include "graph/weight_field.h"

#include <optional>

#include "base/graph_rules.h"
#include "text/graph_file_error.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

// Weight of a field as the weight rule reads it, 0 when it fails;
// `canonical` tells whether the field is exactly FormatInt of it.
int32_t typedWeight(std::string_view field, bool& canonical)
{
    // The common case without the general conversion: 1 to 4 plain digits.
    canonical = false;
    if (!field.empty() && field.size() <= 4 && field[0] >= '1' && field[0] <= '9') {
        int32_t v = 0;
        bool digits = true;
        for (char ch : field) {
            if (ch < '0' || ch > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (ch - '0');
        }
        if (digits) {
            canonical = true;
            return v;
        }
    }
    const std::optional<int32_t> v = tryParseInt(field);
    return v && isWeight(*v) ? *v : 0;
}

int32_t typedWeight(std::string_view field)
{
    bool canonical;
    return typedWeight(field, canonical);
}

uint16_t weightField(std::string_view raw, bool decimalComma, bool allowNoEdge, int64_t line, size_t fieldNo,
                     bool& decimal)
{
    decimal = false;
    // 1 to 4 plain digits: nearly every weight of a large file.
    if (!raw.empty() && raw.size() <= 4 && raw[0] >= '1' && raw[0] <= '9') {
        int32_t v = 0;
        size_t k = 0;
        for (; k < raw.size() && raw[k] >= '0' && raw[k] <= '9'; ++k) v = v * 10 + (raw[k] - '0');
        if (k == raw.size()) return static_cast<uint16_t>(v);
    }
    if (allowNoEdge && raw.empty()) return 0;
    const std::string_view f = fileField(raw);
    if (allowNoEdge && isNoEdgeText(f)) return 0;
    const NumberText n = readNumber(f, decimalComma);
    if (n.kind == NumberText::Fraction)
        throw GraphFileError(at(line, fieldNo) + ": " + shown(f) +
                             " is not a whole number; weights are whole numbers from 1 to 9999");
    if (n.whole() && allowNoEdge && n.value == 0) {
        decimal = n.kind == NumberText::Decimal;
        return 0;
    }
    if (!n.whole() || !isWeight(n.value))
        throw GraphFileError(at(line, fieldNo) + ": " + shown(f) + " is not a weight from 1 to 9999");
    decimal = n.kind == NumberText::Decimal;
    return static_cast<uint16_t>(n.value);
}

std::string decimalsNote(int64_t count)
{
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " weight was" : " weights were") +
           " written as decimals (such as \"80.0\") and read as the whole numbers they are.";
}

std::string unweightedNote(int64_t count, const char* what)
{
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " edge has" : " edges have") + " no " + what +
           " in the file and got weight 1.";
}

}  // namespace velorn
