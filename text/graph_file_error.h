// A file or pasted text that cannot be read as a graph. The message says
// where and what is wrong and, where it helps, what to do; it never names
// the file (the window and the command line add that).
#pragma once

#include <stdexcept>

namespace velorn {

class GraphFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velorn
