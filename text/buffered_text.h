// Text that leaves the program in bulk (copies, saved weights and
// results), gathered into large pieces before it goes to its sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/csv_field.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace velorn {

// Cells are a few bytes each, so every put is a store or two into the
// buffer.
class Buffered {
public:
    explicit Buffered(TextSink& out) : out_(out), buf_(takeBuffer()), p_(buf_.get()) {}
    ~Buffered() { keepBuffer(std::move(buf_)); }
    Buffered(const Buffered&) = delete;
    Buffered& operator=(const Buffered&) = delete;
    void put(char c)
    {
        *p_++ = c;
    }
    void put(std::string_view s)
    {
        if (s.size() > kSlack / 2) {
            flush();
            out_.write(s);
            return;
        }
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
        mayFlush();
    }
    void putInt(int32_t v)
    {
        if (v >= 0 && v < 10) {
            *p_++ = static_cast<char>('0' + v);
        } else if (v >= 10 && v < 100) {
            p_[0] = static_cast<char>('0' + v / 10);
            p_[1] = static_cast<char>('0' + v % 10);
            p_ += 2;
        } else {
            p_ += formatIntTo(v, p_);
        }
    }
    void putInt64(int64_t v)
    {
        if (v >= INT32_MIN && v <= INT32_MAX) {
            putInt(static_cast<int32_t>(v));
            return;
        }
        const std::string s = std::to_string(v);
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    // A field of delimited text, quoted when it needs it (csv_field.h).
    void putCsv(std::string_view s, char sep = ',')
    {
        if (needsQuotes(s, sep)) put(quotedField(s));
        else put(s);
    }
    // Called at least every kSlack / 24 fields (a number and a separator
    // take at most 21 bytes), and after every longer text.
    void mayFlush()
    {
        if (p_ - buf_.get() >= static_cast<ptrdiff_t>(kPiece)) flush();
    }
    void flush()
    {
        out_.write(std::string_view(buf_.get(), static_cast<size_t>(p_ - buf_.get())));
        p_ = buf_.get();
    }

private:
    static constexpr size_t kPiece = 1u << 20;
    static constexpr size_t kSlack = 1u << 20;
    // Each thread keeps the buffer of its last save for the next one:
    // fresh pages cost more than a small table's whole save.
    static std::unique_ptr<char[]> takeBuffer();
    static void keepBuffer(std::unique_ptr<char[]> buf) noexcept;
    TextSink& out_;
    std::unique_ptr<char[]> buf_;
    char* p_;
};

}  // namespace velorn
