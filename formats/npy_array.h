// NumPy's array file (.npy): a magic string, a version, a header that is a
// Python dict literal ({'descr': '<f8', 'fortran_order': False, 'shape':
// (3, 3), }), then the values raw. Read here for any integer, float or
// bool type of either byte order; written as little-endian float64 or
// int32, the types SciPy's shortest_path returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velorn {

struct NpyArray {
    char kind = 0;       // 'f' float, 'i' signed, 'u' unsigned, 'b' bool
    int itemSize = 0;    // bytes per value
    bool bigEndian = false;
    bool fortranOrder = false;
    std::vector<int64_t> shape;
    std::string_view data;  // the raw values, into the bytes read

    int64_t count() const;
    // Value k in the order of the data, as a double (integers up to 2^53
    // exactly, which is far more than any weight).
    double at(int64_t k) const;
    // Value (i, j) of a two-dimensional array, in either order.
    double at(int64_t i, int64_t j) const { return at(fortranOrder ? j * shape[0] + i : i * shape[1] + j); }
};

bool isNpyBytes(std::string_view bytes);

// Throws GraphFileError saying what is wrong with the array file.
NpyArray parseNpy(std::string_view bytes);

// The text of a one-value array of bytes ('|S3') or text ('<U3'), such
// as SciPy's "csr"; "" for any other array.
std::string npyText(std::string_view bytes);

// The header of a little-endian array of `descr` ("<f8", "<i4") and
// `shape`, C order, padded as NumPy pads it so the data starts aligned.
std::string npyHeader(const char* descr, const std::vector<int64_t>& shape);

}  // namespace velorn
