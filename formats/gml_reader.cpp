/*
 * Turns GML text into a graph in two stages. Tokens cuts the text into keys, values and brackets,
 * and readGml walks them, collecting the nodes and edges of the "graph" list and stepping over
 * everything else with skipValue. Only after that list closes are identifiers chosen and edges
 * resolved, because the choice depends on all nodes and an edge may stand before the nodes it
 * joins. Tokens and entries are views into the text, which must stay alive throughout the read. A
 * question for the user ends the read early, before any edge is built.
 */
#include "formats/gml_reader.h"

#include <vector>

#include "formats/format_names.h"
#include "formats/node_identifiers.h"
#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"
#include "text/text_encoding.h"

namespace velorn {

namespace {

// Nested lists deeper than this are no graph a program writes.
constexpr int kMaxDepth = 32;

// For a String, text excludes the quotes and its entities are still encoded. line is where the
// token starts, even when a string runs over several lines.
struct Token {
    enum Kind { End, Key, Open, Close, Value, String } kind = End;
    std::string_view text;
    int64_t line = 0;
};

// A forward-only scanner without lookahead: a token taken by next() cannot be put back, so callers
// pass it on, as readGml does when it hands a value to skipValue. At the end of the text, each
// further call gives End again.
class Tokens {
public:
    explicit Tokens(std::string_view s) : s_(s) {}
    Token next()
    {
        for (;;) {
            while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) {
                line_ += s_[p_] == '\n';
                ++p_;
            }
            // A "#" opens a comment only where a token could start; inside a string or a plain
            // word it is ordinary text.
            if (p_ < s_.size() && s_[p_] == '#') {  // a comment to the end of the line
                while (p_ < s_.size() && s_[p_] != '\n') ++p_;
                continue;
            }
            break;
        }
        Token t;
        t.line = line_;
        if (p_ >= s_.size()) return t;
        const char c = s_[p_];
        if (c == '[' || c == ']') {
            t.kind = c == '[' ? Token::Open : Token::Close;
            t.text = s_.substr(p_++, 1);
            return t;
        }
        if (c == '"') {
            // There is no backslash escape: the next quote ends the string, and a quote inside one
            // has to be written as an entity, which decodeEntities resolves later.
            const size_t end = s_.find('"', p_ + 1);
            if (end == std::string_view::npos) throw GraphFileError(lineNo(line_) + ": a string that never ends");
            t.kind = Token::String;
            t.text = s_.substr(p_ + 1, end - p_ - 1);
            // Line breaks inside the string are counted here because the blank-skipping loop above
            // never sees them; without this, later messages would name too low a line.
            for (char ch : t.text) line_ += ch == '\n';
            p_ = end + 1;
            return t;
        }
        const size_t start = p_;
        while (p_ < s_.size() && s_[p_] != ' ' && s_[p_] != '\t' && s_[p_] != '\n' && s_[p_] != '\r' && s_[p_] != '[' &&
               s_[p_] != ']')
            ++p_;
        t.text = s_.substr(start, p_ - start);
        // Never empty: blanks, brackets and the end of the text were handled above, so the loop
        // took at least one character.
        const char f = t.text[0];
        // The first character alone decides: "80", "-1" and ".5" are values, while an unquoted
        // word is a key even where a value belongs, so "weight abc" in an edge is reported as
        // having no value.
        t.kind = (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z') || f == '_' ? Token::Key : Token::Value;
        return t;
    }

private:
    std::string_view s_;
    size_t p_ = 0;
    int64_t line_ = 1;
};

// Serves nodes and edges alike; each uses its own part of the fields. The has flags tell an entry
// that is present but empty from one that is absent.
struct Entry {
    std::string_view id, label, name, source, target, weight;
    int64_t line = 0, weightLine = 0;
    bool hasLabel = false, hasName = false, hasWeight = false;
};

// "&#233;" and "&#xE9;", as NetworkX writes every character beyond ASCII.
bool numericEntity(std::string_view e, std::string& out)
{
    if (e.size() < 2 || e[0] != '#') return false;
    const bool hex = e[1] == 'x' || e[1] == 'X';
    const std::string_view digits = e.substr(hex ? 2 : 1);
    // Eight digits at most keep the sum within 32 bits: the largest are FFFFFFFF in hex and
    // 99999999 in decimal.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t c = 0;
    for (char ch : digits) {
        const int d = ch >= '0' && ch <= '9'               ? ch - '0'
                      : hex && ch >= 'a' && ch <= 'f'      ? ch - 'a' + 10
                      : hex && ch >= 'A' && ch <= 'F'      ? ch - 'A' + 10
                                                           : -1;
        if (d < 0) return false;
        // For "#xE9" the digits give 14, then 14 * 16 + 9 = 233, the same character as "#233".
        c = c * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    }
    // Zero, surrogates and values above the last Unicode code point are no characters; false
    // leaves out untouched, and the caller keeps the entity as written.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    appendUtf8(out, c);
    return true;
}

// Skips a value: a plain one, or a whole list.
void skipValue(Tokens& tokens, const Token& first, int depth)
{
    if (first.kind != Token::Open) return;
    // The recursion goes one call deeper per nested list, so this limit also bounds the stack that
    // a file can use up.
    if (depth > kMaxDepth) throw GraphFileError(lineNo(first.line) + ": lists nested too deeply for a graph");
    for (;;) {
        const Token key = tokens.next();
        if (key.kind == Token::Close) return;
        // The end of the text lands here too, so a list cut short raises an error instead of
        // looping.
        if (key.kind != Token::Key) throw GraphFileError(lineNo(key.line) + ": a key was expected, not " + shown(key.text));
        skipValue(tokens, tokens.next(), depth + 1);
    }
}

// Makes one pass, so decoded text is not decoded again: "&amp;lt;" becomes "&lt;", not "<". An
// ampersand that starts no known entity is copied as it is, and the scan goes on with the next
// character.
std::string decodeEntities(std::string_view s)
{
    std::string out;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '&') {
            const size_t end = s.find(';', k);
            if (end != std::string_view::npos) {
                const std::string_view e = s.substr(k + 1, end - k - 1);
                const char* r = e == "quot" ? "\"" : e == "amp" ? "&" : e == "lt" ? "<" : e == "gt" ? ">" : e == "apos" ? "'" : nullptr;
                if (r) {
                    out += r;
                    k = end;
                    continue;
                }
                if (numericEntity(e, out)) {
                    k = end;
                    continue;
                }
            }
        }
        out += s[k];
    }
    return out;
}

}  // namespace

ReadOutcome readGml(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    ReadOutcome out;
    out.format = formatName(GraphFormat::Gml).name;
    Tokens tokens(text);
    // Up to "graph [".
    for (;;) {
        const Token t = tokens.next();
        if (t.kind == Token::End) throw GraphFileError("has no \"graph [\" list");
        if (t.kind == Token::Key && t.text == "graph") {
            if (tokens.next().kind != Token::Open) throw GraphFileError(lineNo(t.line) + ": \"graph\" is not followed by \"[\"");
            break;
        }
        if (t.kind != Token::Key) throw GraphFileError(lineNo(t.line) + ": a key was expected, not " + shown(t.text));
        // Entries before the graph, such as a creator or version, are skipped as whole values, so
        // a "graph" key nested inside one is not taken for the start.
        skipValue(tokens, tokens.next(), 1);
    }
    std::vector<Entry> nodes, edges;
    int64_t count = 0;
    bool directed = false;
    for (;;) {
        const Token key = tokens.next();
        // The bracket that closes the graph ends the scan; text after it is not read.
        if (key.kind == Token::Close) break;
        if (key.kind == Token::End) throw GraphFileError("ends inside the graph's list; the file may have been cut short");
        if (key.kind != Token::Key) throw GraphFileError(lineNo(key.line) + ": a key was expected, not " + shown(key.text));
        const Token value = tokens.next();
        // Looks for a cancel once every 4096 entries of the graph's list, which keeps the check
        // cheap.
        if ((++count & 4095) == 0) checkCancel(control);
        // Any plain value but "0" counts as directed, and a later entry overrides an earlier one.
        // The entry then falls through to skipValue, which has nothing to skip for a plain value.
        if (key.text == "directed" && value.kind == Token::Value) directed = value.text != "0";
        if ((key.text != "node" && key.text != "edge") || value.kind != Token::Open) {
            skipValue(tokens, value, 2);
            continue;
        }
        Entry e;
        e.line = key.line;
        for (;;) {
            const Token k = tokens.next();
            if (k.kind == Token::Close) break;
            if (k.kind != Token::Key)
                throw GraphFileError(lineNo(k.line) + ": a key was expected inside the " + std::string(key.text) +
                                     ", not " + shown(k.text));
            const Token v = tokens.next();
            if (v.kind == Token::Open) {
                // Lists inside a node or edge, such as drawing attributes, are dropped whole, so
                // an "id" or "weight" within them cannot overwrite the entry's own.
                skipValue(tokens, v, 3);
                continue;
            }
            if (v.kind != Token::Value && v.kind != Token::String)
                throw GraphFileError(lineNo(k.line) + ": " + shown(k.text) + " has no value");
            if (k.text == "id") e.id = v.text;
            else if (k.text == "label") e.label = v.text, e.hasLabel = true;
            else if (k.text == "name") e.name = v.text, e.hasName = true;
            else if (k.text == "source") e.source = v.text;
            else if (k.text == "target") e.target = v.text;
            else if (k.text == "weight") e.weight = v.text, e.hasWeight = true, e.weightLine = v.line;
        }
        (key.text == "node" ? nodes : edges).push_back(e);
    }
    if (directed)
        if (std::optional<ReadQuestion> q = askDirected("\"directed 1\"", answers, out.notes)) {
            // The edges are not built yet; the outcome carries the question instead of a graph.
            out.question = std::move(q);
            return out;
        }
    // Identifiers: the labels when every node has one (NetworkX), else the
    // names (igraph, R), else the ids.
    bool labels = !nodes.empty(), names = !nodes.empty();
    // One node without a label turns labels off for all: with labels on two of three nodes, the
    // names are used if all three have one, else the ids. A graph without nodes uses neither.
    for (const Entry& n : nodes) labels &= n.hasLabel, names &= n.hasName;
    NodeIdentifiers ids;
    // Each node is added under its id as well as its chosen identifier, since the edges' source
    // and target refer to ids.
    for (const Entry& n : nodes)
        ids.add(n.id, labels ? decodeEntities(n.label) : names ? decodeEntities(n.name) : std::string(n.id), n.line);
    if (!ids.decide(labels ? "label" : "name", answers, out)) return out;
    GraphBuilder builder;
    int64_t unweighted = 0, decimals = 0;
    for (const Entry& e : edges) {
        // Resolves both ends through the ids collected above, which is why all nodes are added
        // before the first edge.
        const auto [a, b] = ids.edge(e.source, e.target, e.line);
        uint16_t w = 1;
        if (e.hasWeight) {
            bool decimal;
            w = weightField(e.weight, false, false, e.weightLine, 2, decimal);
            decimals += decimal;
        } else {
            // Counted so that a single note can report all edges that took the default weight of
            // 1.
            ++unweighted;
        }
        builder.add(a, b, w);
    }
    ids.finish(builder, out);
    if (unweighted) out.notes.push_back(unweightedNote(unweighted, "weight"));
    if (decimals) out.notes.push_back(decimalsNote(decimals));
    return out;
}

}  // namespace velorn
