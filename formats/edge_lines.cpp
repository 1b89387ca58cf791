#include "formats/edge_lines.h"

#include <unordered_map>
#include <vector>

#include "base/graph_rules.h"
#include "formats/format_names.h"
#include "graph/graph.h"
#include "graph/read_notes.h"
#include "graph/vertex_ids.h"
#include "graph/weight_field.h"
#include "text/int_text.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// Digits of the largest vertex number: a plain id of more is no vertex.
constexpr size_t kVertexDigits = decimalDigits(MaxVertices);

// Numbers until a name shows up, from 1 until a 0 shows up: each switch
// starts the reading again, at most twice in all.
struct Restart {
    bool names = false;
    bool shift = false;
};

class Reader {
public:
    Reader(std::string_view text, size_t skip, const EdgeLineParser& parse, SearchControl* control)
        : text_(text), skip_(skip), parse_(parse), control_(control)
    {
    }

    // One pass in the given mode; throws Restart to change it.
    void pass(bool names, IdShift shift, GraphBuilder& builder)
    {
        names_ = names;
        shift_ = shift;
        size_t seen = 0;
        forEachDataLine(
            text_,
            [&](std::string_view line, int64_t number) {
                if (seen++ < skip_) return true;
                EdgeLine e;
                if (!parse_(line, number, e)) {
                    ++emptyLines_;
                    return true;
                }
                const int32_t a = vertex(e.u, number, e.uField), b = vertex(e.v, number, e.vField);
                if (a == b) throw GraphFileError(selfLoopMessage(number, shownVertex(e.u), "edge", "that line"));
                uint16_t w = 1;
                if (e.w.empty()) {
                    ++unweighted_;
                } else {
                    bool decimal;
                    w = weightField(e.w, e.decimalComma, false, number, e.wField, decimal);
                    decimals_ += decimal;
                }
                builder.add(a, b, w);
                ++edges_;
                return true;
            },
            control_);
    }

    // Lines that give the pair (a, b): the first, and the first later one
    // with another weight.
    std::string conflict(const PairConflict& c)
    {
        std::string message;
        int64_t firstLine = 0;
        uint16_t firstWeight = 0;
        size_t seen = 0;
        forEachDataLine(text_, [&](std::string_view line, int64_t number) {
            if (seen++ < skip_) return true;
            EdgeLine e;
            if (!parse_(line, number, e)) return true;
            const int32_t a = vertex(e.u, number, e.uField), b = vertex(e.v, number, e.vField);
            if (std::min(a, b) != c.a || std::max(a, b) != c.b) return true;
            bool decimal;
            const uint16_t w = e.w.empty() ? 1 : weightField(e.w, e.decimalComma, false, number, e.wField, decimal);
            if (!firstLine) {
                firstLine = number;
                firstWeight = w;
                return true;
            }
            if (w == firstWeight) return true;
            message = lineNo(number) + " gives the edge " + std::string(e.u) + "-" + std::string(e.v) + " weight " +
                      std::to_string(w) + ", but " + lineNo(firstLine) + " gave it weight " +
                      std::to_string(firstWeight) + "; an edge has one weight, so correct one of the two lines";
            return false;
        });
        return message;
    }

    int32_t vertex(std::string_view raw, int64_t line, size_t field)
    {
        // Plain digits first: nearly every id of a large list.
        if (!names_) {
            const int64_t v = plainDigits(raw, kVertexDigits);
            if (v >= 0 && (v > 0 || shift_.fromZero()) && shift_.vertex(v) <= MaxVertices)
                return static_cast<int32_t>(shift_.vertex(v));
        }
        return vertexByRule(raw, line, field);
    }

    // Every other id, apart, so the plain path above needs no frame.
    [[gnu::noinline]] int32_t vertexByRule(std::string_view raw, int64_t line, size_t field)
    {
        const std::string_view id = fileField(raw);
        if (names_) {
            auto [it, fresh] = nameIndex_.try_emplace(std::string(id), static_cast<int32_t>(names_list_.size()) + 1);
            if (fresh) {
                if (names_list_.size() >= static_cast<size_t>(MaxVertices))
                    throw GraphFileError(at(line, field) + ": the list names more than " +
                                         std::to_string(MaxVertices) + " vertices; " + atMostVertices());
                names_list_.push_back(nameOfField(raw));
            }
            return it->second;
        }
        const NumberText n = readNumber(id);
        if (!n.whole() || n.value < 0 || id.empty()) {
            if (id.empty()) throw GraphFileError(at(line, field) + ": the vertex is missing");
            throw Restart{true, false};
        }
        const int64_t v = n.value;
        if (v == 0 && !shift_.fromZero()) throw Restart{false, true};
        if (shift_.vertex(v) > MaxVertices)
            throw GraphFileError(at(line, field) + ": vertex " + std::to_string(v) + shift_.countedFrom() +
                                 " is more than " + std::to_string(MaxVertices) +
                                 " vertices allow; number the vertices from 1 (or 0) without large gaps");
        return static_cast<int32_t>(shift_.vertex(v));
    }

    std::string shownVertex(std::string_view raw) const
    {
        const std::string_view id = fileField(raw);
        return names_ ? shown(id) : "vertex " + std::string(id);
    }

    bool names_ = false;
    IdShift shift_;
    int64_t decimals_ = 0, unweighted_ = 0, emptyLines_ = 0, edges_ = 0;
    std::vector<std::string> names_list_;

private:
    std::string_view text_;
    size_t skip_;
    const EdgeLineParser& parse_;
    SearchControl* control_;
    std::unordered_map<std::string, int32_t> nameIndex_;
};

}  // namespace

ReadOutcome readEdgeLines(std::string_view text, GraphFormat format, size_t skipLines, const EdgeLineParser& parse,
                          SearchControl* control)
{
    Reader reader(text, skipLines, parse, control);
    bool names = false;
    IdShift shift;
    GraphBuilder builder;
    for (;;) {
        try {
            builder = GraphBuilder();
            reader.decimals_ = reader.unweighted_ = reader.emptyLines_ = reader.edges_ = 0;
            reader.pass(names, shift, builder);
            break;
        } catch (const Restart& r) {
            if (r.names) names = true;
            if (r.shift) shift = IdShift(true);
            reader.names_list_.clear();
        }
    }
    // A list gives its vertices only by its edges: without one, there is
    // no graph to open, not even its count of vertices.
    if (reader.edges_ == 0)
        throw GraphFileError(std::string("holds no edges, only ") +
                             (reader.emptyLines_ ? "lines of empty fields" : "a header") +
                             "; an edge list gives the graph by its edges, one on each line");
    ReadOutcome out;
    out.format = formatName(format).name;
    const int32_t n =
        std::max(MinVertices, names ? static_cast<int32_t>(reader.names_list_.size()) : builder.largestVertex());
    PairConflict conflict;
    out.graph = builder.finish(n, conflict);
    if (conflict.a) throw GraphFileError(reader.conflict(conflict));
    if (names) {
        VertexIds ids;
        for (const std::string& s : reader.names_list_) ids.add(s);
        ids.decide(out.format);
        out.names = ids.names();
        out.notes.push_back(ids.note());
    } else if (shift.fromZero()) {
        out.notes.push_back(shift.note());
    }
    if (reader.emptyLines_)
        out.notes.push_back(std::to_string(reader.emptyLines_) +
                            (reader.emptyLines_ == 1 ? " line of empty fields was" : " lines of empty fields were") +
                            " ignored.");
    if (reader.unweighted_) out.notes.push_back(unweightedNote(reader.unweighted_, "weight"));
    if (reader.decimals_) out.notes.push_back(decimalsNote(reader.decimals_));
    return out;
}

}  // namespace velorn
