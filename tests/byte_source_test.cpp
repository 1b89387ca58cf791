// Reading bounded on any input: how much of a source is read before it is
// refused, Cancel inside one long line, UTF-16 converted while its bytes
// are given back, and lines found across the windows their scan moves by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/graph_reader.h"
#include "text/byte_source.h"
#include "text/read_fields.h"
#include "text/text_encoding.h"
#include "text/text_fields.h"

namespace velorn {
namespace {

// Endless bytes, like /dev/zero or `yes`: counts what it hands out.
class EndlessSource : public ByteSource {
public:
    explicit EndlessSource(std::string pattern) : pattern_(std::move(pattern)) {}
    size_t read(char* buf, size_t cap) override
    {
        for (size_t k = 0; k < cap; ++k) buf[k] = pattern_[(given_ + k) % pattern_.size()];
        given_ += cap;
        return cap;
    }
    size_t given() const { return given_; }

private:
    std::string pattern_;
    size_t given_ = 0;
};

std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GraphFileError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ByteSource, AStreamIsRefusedAsItPassesTheLimit)
{
    EndlessSource source("1,");
    const int64_t limit = int64_t(5) << 20;
    EXPECT_EQ(errorOf([&] { readAllBytes(source, nullptr, limit); }),
              "is too large for a weight file (more than 5 MB); no graph of 9999 vertices needs more than 5 MB");
    EXPECT_EQ(source.given(), static_cast<size_t>(limit) + 1);
}

TEST(ByteSource, AKnownSizeOverTheLimitIsRefusedBeforeReading)
{
    const std::string text(3 << 20, ',');
    MemorySource source(text);
    EXPECT_EQ(errorOf([&] { readAllBytes(source, nullptr, int64_t(2) << 20); }),
              "is too large for a weight file (3 MB); no graph of 9999 vertices needs more than 2 MB");
}

TEST(ByteSource, ZeroBytesAreRefusedFromTheFirstPiece)
{
    EndlessSource zeros(std::string(1, '\0'));
    EXPECT_EQ(errorOf([&] { readAllBytes(zeros); }), "is not a text file (line 1 holds a zero byte)");
    EXPECT_LE(zeros.given(), kCancelCheckBytes);
    // Text first, then a zero byte: refused with its line, also when the
    // zero comes only after the first piece.
    std::string late(200000, ',');
    late[100] = '\n';
    late[150000] = '\0';
    MemorySource source(late);
    EXPECT_EQ(errorOf([&] {
                  GraphBytes b = readAllBytes(source);
                  decodeText(b);
              }),
              "is not a text file (line 2 holds a zero byte)");
}

struct ZeroCase {
    const char* name;
    std::string bytes;
    const char* error;
};

void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class ZeroByteTest : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroByteTest, SaysWhatTheBytesAre)
{
    EXPECT_EQ(errorOf([&] { refuseZeroBytes(GetParam().bytes); }), GetParam().error);
}

std::string utf16le(const std::string& ascii)
{
    std::string s;
    for (char c : ascii) s += std::string{c, '\0'};
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    ByteSource, ZeroByteTest,
    ::testing::Values(
        ZeroCase{"AllZero", std::string(4096, '\0'), "is not a text file (line 1 holds a zero byte)"},
        ZeroCase{"Utf16WithoutMark", utf16le(",5\n5,\n"),
                 "looks like UTF-16 text without a byte-order mark; save it as UTF-8 (or as UTF-16 with a byte-order "
                 "mark) and open it again"},
        ZeroCase{"Utf16BigEndianWithoutMark", std::string("\0,\0" "5\0\n", 6),
                 "looks like UTF-16 text without a byte-order mark; save it as UTF-8 (or as UTF-16 with a byte-order "
                 "mark) and open it again"},
        ZeroCase{"Utf16WithMarkIsItsOwn", "\xFF\xFE" + utf16le("1,2"), "no error"},
        ZeroCase{"PngHeader", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16),
                 "is not a text file (line 3 holds a zero byte)"},
        // Binary forms their readers judge: arrays, and archives (.npz or a
        // spreadsheet, whose reason names it).
        ZeroCase{"NumpyArray", std::string("\x93NUMPY\x01\0v\0{'descr'", 17), "no error"},
        ZeroCase{"ZipArchive", std::string("PK\x03\x04\x14\0\0\0", 8), "no error"},
        ZeroCase{"Text", "1,2\n", "no error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteSource, CancelIsSeenInsideOneLongLine)
{
    const std::string line(1 << 20, '1');
    SearchControl control;
    control.cancel = true;
    EXPECT_THROW(forEachDataLine(line, [](std::string_view, int64_t) { return true; }, &control), Cancelled);
    GraphBytes bytes{line};
    EXPECT_THROW(decodeText(bytes, &control), Cancelled);
    MemorySource source(line);
    EXPECT_THROW(readAllBytes(source, &control), Cancelled);
}

TEST(ByteSource, LargeUtf16IsConvertedWhileItsBytesAreGivenBack)
{
    // Some megabytes, so the bytes live in memory of their own and are
    // given back as the conversion passes them: names of one, two, three
    // and four UTF-8 bytes, the last as a surrogate pair.
    const std::u16string names[] = {u"a", u"\u00e9t\u00e9", u"\u5317\u4eac", u"\U0001F600"};
    std::u16string text16 = u"source,target,weight\r\n";
    std::string want = "source,target,weight\r\n";
    const char* names8[] = {"a", "\xC3\xA9t\xC3\xA9", "\xE5\x8C\x97\xE4\xBA\xAC", "\xF0\x9F\x98\x80"};
    for (int k = 0; k < 100000; ++k) {
        const int a = k % 4, b = (k + 1) % 4;
        text16 += names[a] + u"," + names[b] + u",7\r\n";
        want += std::string(names8[a]) + "," + names8[b] + ",7\r\n";
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text16) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    MemorySource source(bytes);
    GraphBytes read = readAllBytes(source);
    const DecodedText decoded = decodeText(read);
    EXPECT_TRUE(decoded.fromUtf16);
    EXPECT_TRUE(decoded.text == want);
    // The same bytes read as a graph: four named vertices.
    MemorySource again(bytes);
    const ReadOutcome r = readGraph(again);
    EXPECT_EQ(r.graph.n, 4);
    ASSERT_EQ(r.names.size(), 4u);
    EXPECT_EQ(r.names.label(3), names8[2]);
}

// Lines split by hand, for comparison.
std::vector<std::string> naiveLines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || text[k] == '\r') {
            out.push_back(line);
            line.clear();
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        } else {
            line += text[k];
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

TEST(ByteSource, LinesAreFoundAcrossTheScanWindows)
{
    // Line ends of every kind just before, on and after the edges of the
    // windows the scan moves by, in long and short lines.
    const size_t w = LineEndFinder::kWindow;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string text;
        for (size_t len : {w - 2, size_t(0), w - 1, size_t(1), w, 2 * w + 3, size_t(5), 3 * w - 1})
            text += std::string(len, 'x') + end;
        text += std::string(w + 7, 'y');  // a last line without an end
        std::vector<std::string> got;
        std::vector<size_t> ticks;
        forEachLine(
            text,
            [&](std::string_view line) {
                got.emplace_back(line);
                return true;
            },
            [&](size_t at) { ticks.push_back(at); });
        EXPECT_EQ(got, naiveLines(text)) << "ends " << (end[0] == '\n' ? "LF" : end[1] ? "CRLF" : "CR");
        // Checked at least once per window inside the long lines.
        EXPECT_GE(ticks.size(), 6u);
    }
}

TEST(ByteSource, WordsOfALongLineCostNoMoreThanNine)
{
    std::string line;
    for (int k = 0; k < 100000; ++k) line += " w" + std::to_string(k);
    const Words w = blankSeparatedWords(line);
    EXPECT_EQ(w.size(), Words::kKept + 1);
    EXPECT_EQ(w[0], "w0");
    EXPECT_EQ(w[7], "w7");
    const Words three = blankSeparatedWords("\t1  2 3 ");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2], "3");
    EXPECT_TRUE(blankSeparatedWords(" \t ").empty());
}

}  // namespace
}  // namespace velorn
