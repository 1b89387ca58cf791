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
    Reader(std::string_view text, size_t skip, const EdgeLineParser& parse, std::optional<bool> asNumbers,
           SearchControl* control, bool hashLines)
        : text_(text), skip_(skip), parse_(parse), asNumbers_(asNumbers), control_(control), hashLines_(hashLines)
    {
    }

    // One pass in the given mode; throws Restart to change it.
    void pass(bool names, IdShift shift, GraphBuilder& builder)
    {
        names_ = names;
        shift_ = shift;
        seen_.assign(static_cast<size_t>(MaxVertices) + 1, 0);
        firstIds_.clear();
        distinct_ = 0;
        highest_ = 0;
        size_t skipped = 0;
        given_ = 0;
        const EdgeSink edge = [&](const EdgeLine& e) {
            ++given_;
            const int32_t a = vertex(e.u, line_, e.uField);
            if (e.single) return;
            const int32_t b = vertex(e.v, line_, e.vField);
            uint16_t w = 1;
            if (e.w.empty()) {
                ++unweighted_;
            } else {
                bool decimal;
                w = weightField(e.w, e.decimalComma, false, line_, e.wField, decimal);
                decimals_ += decimal;
            }
            builder.add(a, b, w);
        };
        const auto each = [&](std::string_view line, int64_t number) {
            if (skipped++ < skip_) return true;
            line_ = number;
            if (!parse_(line, number, edge)) ++emptyLines_;
            return true;
        };
        if (!hashLines_) {
            forEachDataLine(text_, each, control_);
            return;
        }
        int64_t number = 0;
        forEachLine(
            text_,
            [&](std::string_view line) {
                if ((++number & 4095) == 0) checkCancel(control_);
                return trimBlanks(line).empty() || each(line, number);
            },
            [&](size_t) { checkCancel(control_); });
    }

    int32_t vertex(std::string_view raw, int64_t line, size_t field)
    {
        // Plain digits first: nearly every id of a large list.
        if (!names_) {
            const int64_t v = plainDigits(raw, kVertexDigits);
            if (v >= 0 && (v > 0 || shift_.fromZero()) && shift_.vertex(v) <= MaxVertices) {
                mark(v, raw);
                return static_cast<int32_t>(shift_.vertex(v));
            }
        }
        return vertexByRule(raw, line, field);
    }

    // Every other id, apart, so the plain path above needs no frame.
    [[gnu::noinline]] int32_t vertexByRule(std::string_view raw, int64_t line, size_t field)
    {
        const std::string_view id = fileField(raw);
        if (names_) {
            // Keyed by the name as kept: " a" in quotes is not "a".
            std::string name = nameOfField(raw);
            if (name.empty()) throw GraphFileError(at(line, field) + ": the vertex is missing");
            auto [it, fresh] = nameIndex_.try_emplace(name, static_cast<int32_t>(namesList_.size()) + 1);
            if (fresh) {
                if (namesList_.size() >= static_cast<size_t>(MaxVertices))
                    throw GraphFileError(at(line, field) + ": the list names more than " +
                                         std::to_string(MaxVertices) + " vertices; " + atMostVertices());
                namesList_.push_back(std::move(name));
            }
            return it->second;
        }
        if (isEmptyField(raw)) throw GraphFileError(at(line, field) + ": the vertex is missing");
        const bool plain = isPlainNumberField(raw);
        const int64_t v = plain ? readFileNumber(id).value : -1;
        if (plain && v == 0 && !shift_.fromZero()) throw Restart{false, true};
        if (plain && shift_.vertex(v) <= MaxVertices) {
            mark(v, id);
            return static_cast<int32_t>(shift_.vertex(v));
        }
        // Not a vertex number: every id is a name, unless they were to be
        // numbers.
        if (!asNumbers_.value_or(false)) throw Restart{true, false};
        if (!plain)
            throw GraphFileError(at(line, field) + ": " + shown(id) +
                                 " is not a vertex number (digits without a sign or a leading zero); read the ids as "
                                 "names");
        throw GraphFileError(at(line, field) + ": vertex " + std::string(id) + shift_.countedFrom() + " is more than " +
                             std::to_string(MaxVertices) +
                             " vertices allow; number the vertices from 1 (or 0) without large gaps, or read the ids "
                             "as names");
    }

    void mark(int64_t v, std::string_view id)
    {
        uint8_t& s = seen_[static_cast<size_t>(v)];
        if (s) return;
        s = 1;
        ++distinct_;
        highest_ = std::max(highest_, v);
        if (firstIds_.size() < 4) firstIds_.emplace_back(fileField(id));
    }

    // Numbers that are not every vertex from the lowest to the highest.
    bool gaps() const { return distinct_ != highest_ + (shift_.fromZero() ? 1 : 0); }

    bool names_ = false;
    IdShift shift_;
    int64_t decimals_ = 0, unweighted_ = 0, emptyLines_ = 0;
    int64_t given_ = 0;  // edges and vertices alone
    std::vector<std::string> namesList_;
    std::vector<std::string> firstIds_;
    int64_t distinct_ = 0, highest_ = 0;

private:
    std::string_view text_;
    size_t skip_;
    const EdgeLineParser& parse_;
    std::optional<bool> asNumbers_;
    SearchControl* control_;
    bool hashLines_;
    int64_t line_ = 0;
    std::vector<uint8_t> seen_;  // raw ids met, numbers mode
    std::unordered_map<std::string, int32_t> nameIndex_;
};

}  // namespace

ReadOutcome readEdgeLines(std::string_view text, GraphFormat format, size_t skipLines, const EdgeLineParser& parse,
                          const ReadAnswers& answers, SearchControl* control, bool hashLines)
{
    Reader reader(text, skipLines, parse, answers.idsAreNumbers, control, hashLines);
    bool names = false;
    IdShift shift;
    GraphBuilder builder;
    ReadOutcome out;
    out.format = formatName(format).name;
    for (;;) {
        try {
            builder = GraphBuilder();
            reader.decimals_ = reader.unweighted_ = reader.emptyLines_ = 0;
            reader.pass(names, shift, builder);
            if (!names && reader.distinct_ && reader.gaps()) {
                // Whole numbers that are not 1 .. N: names, or numbers as asked.
                if (!answers.idsAreNumbers) {
                    out.question = idsQuestion(reader.firstIds_, static_cast<size_t>(reader.distinct_),
                                               reader.highest_, shift.fromZero());
                    return out;
                }
                if (!*answers.idsAreNumbers) throw Restart{true, false};
            }
            break;
        } catch (const Restart& r) {
            if (r.names) names = true;
            if (r.shift) shift = IdShift(true);
            reader.namesList_.clear();
        }
    }
    // Neither an edge nor a vertex alone: no graph to open, not even its
    // count of vertices.
    if (reader.given_ == 0)
        throw GraphFileError(std::string("holds no edges, only ") +
                             (reader.emptyLines_ ? "lines of empty fields" : skipLines ? "a header" : "comments") +
                             "; an edge list gives the graph by its edges, one on each line");
    const int32_t n = names ? static_cast<int32_t>(reader.namesList_.size())
                            : static_cast<int32_t>(shift.vertex(reader.highest_));
    // One named vertex is no graph; a second one made up for it would have
    // a number for its label that may be the first one's name.
    if (names && n < MinVertices)
        throw GraphFileError("names 1 vertex (" + shown(reader.namesList_.front()) + "); " + atLeastVertices());
    if (names) {
        VertexIds ids;
        for (const std::string& s : reader.namesList_) ids.add(s);
        ids.decide(out.format, false);
        out.names = ids.names();
        out.notes.push_back(ids.note());
    } else if (reader.gaps()) {
        out.notes.push_back("The ids were read as vertex numbers, as asked; " +
                            countOf(shift.vertex(reader.highest_) - reader.distinct_, "vertex", "vertices") +
                            " between them have no edges.");
    } else if (shift.fromZero()) {
        out.notes.push_back(shift.note());
    }
    out.graph = finishEdges(builder, n, out.notes);
    if (reader.emptyLines_)
        out.notes.push_back(std::to_string(reader.emptyLines_) +
                            (reader.emptyLines_ == 1 ? " line of empty fields was" : " lines of empty fields were") +
                            " ignored.");
    if (reader.unweighted_) out.notes.push_back(unweightedNote(reader.unweighted_, "weight"));
    if (reader.decimals_) out.notes.push_back(decimalsNote(reader.decimals_));
    return out;
}

}  // namespace velorn
