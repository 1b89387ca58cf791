// Where the result table's texts came from: which search wrote them and
// what it ran on. The document keeps it, with whether the weights or the
// count changed since (the results are then stale).
#pragma once

#include <cstdint>

namespace velorn {

struct ResultOrigin {
    enum Kind { None, SingleSource, AllPairs };
    Kind kind = None;
    int32_t n = 0;      // vertex count of the search
    int32_t start = 0;  // SingleSource: the start vertex

    bool operator==(const ResultOrigin&) const = default;
};

}  // namespace velorn
