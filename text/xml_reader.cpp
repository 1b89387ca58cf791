/*
 * Walks the input from front to back and turns its markup into handler calls, without building a
 * tree. run() takes the text up to the next "<", then picks a branch by what follows it. A stack
 * of open names checks the nesting, and p_ and line_ advance together so that a failure can name
 * its line. Text and attribute values pass through decode(); CDATA goes out as it stands. Calls
 * are made while reading, so a handler may have received part of a document before GraphFileError
 * is thrown.
 */
#include "text/xml_reader.h"

#include "text/graph_file_error.h"
#include "text/read_fields.h"
#include "text/text_encoding.h"

namespace velorn {

namespace {

// Bytes from 0x80 up are accepted unchecked, so names with UTF-8 letters pass whole. A first
// character gets no stricter test than the rest.
bool nameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// Cuts at the last colon, so "a:b:c" gives "c".
std::string_view local(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

class Parser {
public:
    Parser(std::string_view s, XmlHandler& h) : s_(s), h_(h) {}

    void run()
    {
        std::vector<std::string_view> open;
        bool root = false;
        while (p_ < s_.size()) {
            const size_t lt = s_.find('<', p_);
            const size_t stop = lt == std::string_view::npos ? s_.size() : lt;
            if (stop > p_) {
                const std::string_view raw = s_.substr(p_, stop - p_);
                // Kept before countLines() moves on, so the text is reported at the line where it
                // begins.
                const int64_t line = line_;
                countLines(raw);
                if (open.empty()) {
                    if (!trimBlanks(raw).empty() && raw.find_first_not_of(" \t\r\n") != std::string_view::npos)
                        fail(line, "text outside the document's element");
                } else {
                    // One element can get several text calls, since a comment, a CDATA section or
                    // a child element splits its text. Blank text between tags is passed on too.
                    h_.text(decode(raw, line), line);
                }
            }
            if (lt == std::string_view::npos) break;
            p_ = lt;
            // The specific openings are tested before the bare "<!", which would otherwise match
            // comments, CDATA and DOCTYPE as well.
            if (starts("<!--")) {
                skipPast("-->", "a comment that never ends");
            } else if (starts("<?")) {
                skipPast("?>", "a processing instruction that never ends");
            } else if (starts("<![CDATA[")) {
                if (open.empty()) fail(line_, "character data outside the document's element");
                const size_t end = s_.find("]]>", p_);
                if (end == std::string_view::npos) fail(line_, "a CDATA section that never ends");
                // The opening mark is 9 characters long: for "<![CDATA[ab]]>" at p_ 0, end is 11
                // and the data is 2 characters from 9.
                const std::string_view data = s_.substr(p_ + 9, end - p_ - 9);
                h_.text(data, line_);
                countLines(s_.substr(p_, end + 3 - p_));
                p_ = end + 3;
            } else if (starts("<!DOCTYPE") || starts("<!doctype")) {
                fail(line_, "a document type declaration (<!DOCTYPE ...>), which Velorn does not read for safety; "
                            "remove it and open the file again");
            } else if (starts("<!")) {
                fail(line_, "a markup declaration Velorn does not read");
            } else if (starts("</")) {
                p_ += 2;
                const std::string_view name = readName();
                skipBlanks();
                if (p_ >= s_.size() || s_[p_] != '>') fail(line_, "a closing tag without \">\"");
                ++p_;
                // Names are compared with their prefixes, so </b:x> does not close <a:x>; only the
                // handler sees the shortened name.
                if (open.empty() || open.back() != name)
                    fail(line_, "the closing tag </" + std::string(name) + "> does not match " +
                                    (open.empty() ? std::string("any open element") : "<" + std::string(open.back()) + ">"));
                open.pop_back();
                h_.end(local(name), line_);
            } else {
                ++p_;
                // A tag can run over several lines; its element is reported at the line of the
                // "<".
                const int64_t line = line_;
                const std::string_view name = readName();
                if (name.empty()) fail(line_, "\"<\" that starts no element");
                if (open.empty() && root) fail(line_, "a second document element");
                root = true;
                // The vector is reused for each start tag, so the reference given to start() holds
                // these attributes only until the next one.
                attributes_.clear();
                for (;;) {
                    skipBlanks();
                    if (p_ >= s_.size()) fail(line, "a tag that never ends");
                    if (s_[p_] == '>' || starts("/>")) break;
                    const std::string_view an = readName();
                    if (an.empty()) fail(line_, "a malformed attribute in <" + std::string(name) + ">");
                    skipBlanks();
                    if (p_ >= s_.size() || s_[p_] != '=') fail(line_, "the attribute " + std::string(an) + " has no value");
                    ++p_;
                    skipBlanks();
                    if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) fail(line_, "an attribute value without quotes");
                    const char q = s_[p_++];
                    const size_t end = s_.find(q, p_);
                    if (end == std::string_view::npos) fail(line_, "an attribute value that never ends");
                    const std::string_view raw = s_.substr(p_, end - p_);
                    if (raw.find('<') != std::string_view::npos) fail(line_, "\"<\" inside an attribute value");
                    // Decoded before its line breaks are counted, so an error in the value names
                    // the line where the value begins.
                    attributes_.push_back({local(an), decode(raw, line_)});
                    countLines(raw);
                    p_ = end + 1;
                }
                const bool empty = s_[p_] == '/';
                p_ += empty ? 2 : 1;
                if (!empty) {
                    // Checked before the push, so at most kMaxXmlDepth elements are open at once.
                    // An empty element is never pushed and is still accepted inside the deepest
                    // one.
                    if (open.size() >= static_cast<size_t>(kMaxXmlDepth))
                        fail(line, "elements nested more than " + std::to_string(kMaxXmlDepth) + " deep");
                    open.push_back(name);
                }
                h_.start(local(name), attributes_, line);
                if (empty) h_.end(local(name), line);
            }
        }
        if (!open.empty()) fail(line_, "the end of the file inside <" + std::string(open.back()) + ">; it may have been cut short");
        if (!root) fail(line_, "no document element");
    }

private:
    [[noreturn]] void fail(int64_t line, const std::string& what)
    {
        throw GraphFileError("line " + std::to_string(line) + " holds " + what);
    }
    // Near the end of the input substr() gives a shorter piece, which then compares unequal. p_
    // must not exceed the size, or substr() throws.
    bool starts(std::string_view w) const { return s_.substr(p_, w.size()) == w; }
    // Counts only "\n", so a CR LF pair is one line.
    void countLines(std::string_view s)
    {
        for (char c : s) line_ += c == '\n';
    }
    void skipBlanks()
    {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) {
            line_ += s_[p_] == '\n';
            ++p_;
        }
    }
    // Fails before counting, so the message names the line where the unfinished construct starts.
    void skipPast(std::string_view end, const char* what)
    {
        const size_t k = s_.find(end, p_);
        if (k == std::string_view::npos) fail(line_, what);
        countLines(s_.substr(p_, k + end.size() - p_));
        p_ = k + end.size();
    }
    // Returns an empty view when no name character is at p_; callers that need a name test for
    // that. A name holds no line break, so line_ stays right.
    std::string_view readName()
    {
        const size_t start = p_;
        while (p_ < s_.size() && nameChar(s_[p_])) ++p_;
        return s_.substr(start, p_ - start);
    }
    // Copies raw with its references replaced. The output is not scanned again, so "&amp;lt;"
    // becomes "&lt;" and not "<".
    std::string decode(std::string_view raw, int64_t line)
    {
        std::string out;
        out.reserve(raw.size());
        for (size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            const size_t end = raw.find(';', k);
            // The limit stops a stray "&" from pairing with a distant ";". The longest plain
            // references, such as &#x10FFFF; with a distance of 9, fit with room for a few leading
            // zeros.
            if (end == std::string_view::npos || end - k > 12) fail(line, "a \"&\" that starts no entity");
            const std::string_view e = raw.substr(k + 1, end - k - 1);
            if (e == "lt") out += '<';
            else if (e == "gt") out += '>';
            else if (e == "amp") out += '&';
            else if (e == "quot") out += '"';
            else if (e == "apos") out += '\'';
            else if (e.size() >= 2 && e[0] == '#') {
                // Built digit by digit: &#x41; gives 4, then 4 * 16 + 1 = 65, the letter A.
                uint32_t cp = 0;
                const bool hex = e[1] == 'x';
                for (char c : e.substr(hex ? 2 : 1)) {
                    const int d = c >= '0' && c <= '9' ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                 : -1;
                    // Testing cp before each multiplication keeps it from overflowing: the largest
                    // value let through, times 16 plus 15, still fits 32 bits.
                    if (d < 0 || cp > 0x10FFFF) fail(line, "a malformed character reference &" + std::string(e) + ";");
                    cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
                }
                // The loop does not test the result of the last digit, so the upper bound is
                // tested again here. Zero also covers "&#x;", which has no digits; surrogates are
                // not characters and have no valid UTF-8 form.
                if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    fail(line, "the character reference &" + std::string(e) + "; to no character");
                appendUtf8(out, cp);
            } else {
                fail(line, "the entity &" + std::string(e) + ";, which XML does not define");
            }
            // Leaves k on the ";", which the loop's ++k then steps over.
            k = end;
        }
        return out;
    }

    std::string_view s_;
    XmlHandler& h_;
    size_t p_ = 0;
    int64_t line_ = 1;
    std::vector<XmlAttribute> attributes_;
};

}  // namespace

// Names handed to the handler are views into xml, so one that is kept needs xml to stay alive or a
// copy.
void readXml(std::string_view xml, XmlHandler& handler)
{
    Parser(xml, handler).run();
}

// The first match wins if a name occurs twice, as "a:id" and "id" do once prefixes are dropped.
// The pointer is good only while the vector is unchanged.
const std::string* xmlAttribute(const std::vector<XmlAttribute>& attributes, std::string_view name)
{
    for (const XmlAttribute& a : attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

}  // namespace velorn
