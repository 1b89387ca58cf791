#include "text/buffered_text.h"

namespace velorn {

namespace {

thread_local std::unique_ptr<char[]> spare;

}  // namespace

std::unique_ptr<char[]> Buffered::takeBuffer()
{
    // Left uninitialised: a first save touches only the pages it fills.
    if (spare) return std::move(spare);
    return std::unique_ptr<char[]>(new char[kPiece + kSlack]);
}

void Buffered::keepBuffer(std::unique_ptr<char[]> buf) noexcept
{
    if (!spare) spare = std::move(buf);
}

}  // namespace velorn
