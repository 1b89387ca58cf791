// What every fuzz target needs: a check that stops the run with a readable
// message (libFuzzer then keeps the input), and cell texts drawn from the
// input with a bias towards the texts the tables give meaning to.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velorn::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const std::string& what)
{
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n", file, line, what.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, what)                                   \
    do {                                                         \
        if (!(cond)) ::velorn::fuzz::fail(__FILE__, __LINE__, what); \
    } while (0)

inline std::string quoted(std::string_view s)
{
    std::string q = "\"";
    for (unsigned char ch : s) {
        if (ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\') {
            q += static_cast<char>(ch);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            q += buf;
        }
    }
    return q + "\"";
}

// Texts with a meaning somewhere in the tables, and near misses of them.
inline constexpr const char* kNotableTexts[] = {
    "",          "0",          "1",           "5",          "9",         "10",          "05",
    "007",       "9999",       "10000",       "99999",      "100000",    "100001",      "200000",
    "~",         "-1",         "-3",          "+5",         " 7",        "7 ",          "$A",
    "x1F",       "0x10",       "0X7FFFFFFF",  "$FFFFFFFF",  "-$80000000", "2147483646", "2147483647",
    "2147483648", "-2147483648", "-2147483649", "4294967296", "-0",      "00",          "1.5",
    "abc",       "+",          "-",           "$",          "0x",        " ",           "~~",
};

// Characters the conversions treat specially, for texts built one by one.
inline constexpr std::string_view kTextAlphabet = " +-$xX0123456789aAfFgG~.,\t";

// One text: a notable one, a short one over the alphabet, or raw bytes.
inline std::string drawText(FuzzedDataProvider& in, size_t maxLen = 12)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.PickValueInArray(kNotableTexts);
    case 1: {
        const size_t len = in.ConsumeIntegralInRange<size_t>(0, maxLen);
        std::string s;
        for (size_t k = 0; k < len && in.remaining_bytes() > 0; ++k)
            s += kTextAlphabet[in.ConsumeIntegralInRange<size_t>(0, kTextAlphabet.size() - 1)];
        return s;
    }
    case 2:
        return std::to_string(in.ConsumeIntegralInRange<int>(-20, 10050));
    default:
        return in.ConsumeRandomLengthString(maxLen);
    }
}

}  // namespace velorn::fuzz
