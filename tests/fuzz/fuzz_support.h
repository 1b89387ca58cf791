// What every fuzz target needs: a check that stops the run with a readable
// message (libFuzzer then keeps the input), and cell texts drawn from the
// input with a bias towards the texts the tables give meaning to.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph.h"
#include "graph/vertex_names.h"
#include "text/number_text.h"
#include "text/text_encoding.h"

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

// Delimited text as RFC 4180 reads it: fields split at commas, a field in
// double quotes may hold commas, quotes (doubled) and line breaks.
inline std::vector<std::vector<std::string>> csvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool inQuotes = false, any = false;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (inQuotes) {
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') field += '"', ++k;
            else if (c == '"') inQuotes = false;
            else field += c;
        } else if (c == '"') {
            inQuotes = any = true;
        } else if (c == ',') {
            row.push_back(field), field.clear();
        } else if (c == '\n') {
            row.push_back(field), field.clear();
            rows.push_back(row), row.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    FUZZ_CHECK(!inQuotes, "a quote that never ends in " + quoted(text));
    if (any || !row.empty()) row.push_back(field), rows.push_back(row);
    return rows;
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

// Names as users bring them from spreadsheets and graph libraries: the
// separators and quotes of every format, line breaks, blanks around,
// comment marks, non-ASCII, texts that read as numbers or as no edge.
inline constexpr const char* kNotableNames[] = {
    "a",     "b c",   "a,b",        "x;y",    "tab\there", "\"quoted\"", "it's",     "line\nbreak", "cr\rhere",
    " pad ", "#hash", "%pct",       "1",      "007",       "2.5",       "-",        "~",           "inf",
    "\xC3\xA9", "\xE5\x8C\x97\xE4\xBA\xAC", "\xF0\x9F\x98\x80", "&amp;", "<n>", "a\"b", "'", "*Vertices",
    "node",  "[",     "]",          "{'w': 1}", "\\",     "a  b",      "source",   "c",           "p",
};

// Characters names are built of, one by one.
inline constexpr std::string_view kNameAlphabet = "ab1 ,;\t\"'\n\r#%&<>[]{}\\~.-";

inline std::string drawName(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1:
        return in.PickValueInArray(kNotableNames);
    case 2: {
        std::string s;
        for (size_t k = in.ConsumeIntegralInRange<size_t>(1, 6); k > 0 && in.remaining_bytes(); --k)
            s += kNameAlphabet[in.ConsumeIntegralInRange<size_t>(0, kNameAlphabet.size() - 1)];
        return s;
    }
    default: {
        // Names come from files that were read, so they are UTF-8 without
        // zero bytes.
        std::string s = in.ConsumeRandomLengthString(8);
        if (s.find('\0') != std::string::npos || !velorn::isValidUtf8(s)) s = "x";
        return s;
    }
    }
}

// A graph of 2 .. maxN vertices with weights 1 .. 9999, and names for all
// of them, some of them or none; every label (name, or number for a
// vertex without one) differs from every other, as every reader makes sure.
struct DrawnGraph {
    Graph graph;
    VertexNames names;
};

inline DrawnGraph drawGraph(FuzzedDataProvider& in, int32_t maxN)
{
    DrawnGraph d;
    const int32_t n = in.ConsumeIntegralInRange<int32_t>(2, maxN);
    GraphBuilder builder;
    for (int k = in.ConsumeIntegralInRange<int>(0, 3 * maxN); k > 0 && in.remaining_bytes(); --k) {
        const int32_t a = in.ConsumeIntegralInRange<int32_t>(1, n), b = in.ConsumeIntegralInRange<int32_t>(1, n);
        const uint16_t w = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(1, 20)
                                            : in.ConsumeIntegralInRange<uint16_t>(1, 9999);
        if (a != b) builder.add(a, b, w);
    }
    d.graph = builder.finish(n);  // the smallest weight of a pair given twice stays
    const int mode = in.ConsumeIntegralInRange<int>(0, 2);  // none, all, some
    if (mode == 0) return d;
    std::vector<std::string> names(static_cast<size_t>(n));
    auto taken = [&](const std::string& s, int32_t v) {
        for (int32_t u = 1; u <= n; ++u) {
            const std::string& other = names[static_cast<size_t>(u - 1)];
            if (u != v && (other.empty() ? std::to_string(u) : other) == s) return true;
        }
        return false;
    };
    for (int32_t v = 1; v <= n; ++v) {
        if (mode == 2 && in.ConsumeBool()) continue;
        std::string s = drawName(in);
        while (!s.empty() && taken(s, v)) s += "'";
        names[static_cast<size_t>(v - 1)] = s;
    }
    // A name that became another vertex's number: that vertex gets a name.
    for (int32_t v = 1; v <= n; ++v) {
        std::string& name = names[static_cast<size_t>(v - 1)];
        if (!name.empty() || !taken(std::to_string(v), v)) continue;
        std::string s = "v" + std::to_string(v);
        while (taken(s, v)) s += "'";
        name = s;
    }
    d.names = VertexNames(std::move(names));
    return d;
}

// "n: a-b=w ..." in pair order.
inline std::string edgesOf(const Graph& g)
{
    std::string s = std::to_string(g.n) + ":";
    g.forEachEdge([&](int32_t i, int32_t j, uint16_t w) {
        s += " " + std::to_string(i) + "-" + std::to_string(j) + "=" + std::to_string(w);
    });
    return s;
}

// The edges of a graph by the labels a list of edges gives them, each
// pair once whichever way round: a list keeps every name, numbers too.
inline std::string listedEdges(const Graph& g, const VertexNames& names)
{
    std::vector<std::string> edges;
    g.forEachEdge([&](int32_t a, int32_t b, uint16_t w) {
        std::string x = names.label(a), y = names.label(b);
        if (y < x) std::swap(x, y);
        edges.push_back(quoted(x) + "-" + quoted(y) + "=" + std::to_string(w));
    });
    std::sort(edges.begin(), edges.end());
    std::string s;
    for (const std::string& e : edges) s += e + " ";
    return s;
}

// The labels of vertices 1 .. n, quoted, for messages and comparisons.
inline std::string labelsOf(const VertexNames& names, int32_t n)
{
    std::string s;
    for (int32_t v = 1; v <= n; ++v) s += (v > 1 ? " " : "") + quoted(names.label(v));
    return s;
}

}  // namespace velorn::fuzz
