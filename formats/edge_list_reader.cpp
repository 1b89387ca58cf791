#include "formats/edge_list_reader.h"

#include <vector>

#include "formats/edge_lines.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

enum class Column { Other, Source, Target, Weight };

Column columnOf(std::string_view name)
{
    std::string s;
    for (char c : fileField(name))
        if (c != ' ' && c != '_' && c != '-') s += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const char* n : {"source", "from", "u", "node1", "src", "start", "a", "i", "head", "sourcenode", "fromnode"})
        if (s == n) return Column::Source;
    for (const char* n : {"target", "to", "v", "node2", "dst", "end", "b", "j", "tail", "targetnode", "tonode"})
        if (s == n) return Column::Target;
    for (const char* n : {"weight", "w", "cost", "length", "distance", "dist", "value", "len"})
        if (s == n) return Column::Weight;
    return Column::Other;
}

constexpr size_t kNoColumn = static_cast<size_t>(-1);

struct Columns {
    size_t source = 0, target = 1, weight = 2;  // weight kNoColumn: unweighted
    size_t count = 3;  // fields a line has at least
    std::vector<std::string> ignored;
};

bool findColumns(const std::vector<std::string_view>& fields, Columns& c)
{
    int found = 0;
    size_t idx[4] = {0, 0, 0, 0};
    bool seen[4] = {false, false, false, false};
    for (size_t k = 0; k < fields.size(); ++k) {
        const Column col = columnOf(fields[k]);
        const int i = static_cast<int>(col);
        if (col != Column::Other && !seen[i]) {
            seen[i] = true;
            idx[i] = k;
            ++found;
        }
    }
    // Two columns alone, named by a word ("source,target", "from,to"), are
    // an unweighted list; "a,b" may as well label a matrix.
    const bool unweighted = found == 2 && !seen[3] && fields.size() == 2 && fileField(fields[0]).size() > 1;
    if (found != 3 && !unweighted) return false;
    c.source = idx[1], c.target = idx[2], c.weight = unweighted ? kNoColumn : idx[3];
    c.count = std::max(c.source, c.target) + 1;
    if (!unweighted) c.count = std::max(c.count, c.weight + 1);
    for (size_t k = 0; k < fields.size(); ++k)
        if (k != c.source && k != c.target && k != c.weight) c.ignored.emplace_back(fileField(fields[k]));
    return true;
}

bool isNumberField(std::string_view f)
{
    const NumberText n = readFileNumber(fileField(f), false);
    return n.kind != NumberText::NotANumber;
}

}  // namespace

bool isEdgeListHeader(std::string_view line)
{
    Columns c;
    return findColumns(splitFields(line), c);
}

ReadOutcome readEdgeList(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    std::vector<std::string_view> first;
    int64_t firstNumber = 0;
    forEachDataLine(text, [&](std::string_view line, int64_t number) {
        first = splitFields(line);
        firstNumber = number;
        return false;
    });
    if (first.empty()) throw GraphFileError("holds no edges");
    Columns cols;
    bool header = findColumns(first, cols);
    if (!header) {
        // A header with other names: it holds a field that is not a number
        // where the weight goes.
        const bool weightIsNumber = first.size() >= 3 && isNumberField(first[2]);
        const bool anyText = std::any_of(first.begin(), first.end(), [](std::string_view f) {
            return !isNumberField(f) && !fileField(f).empty();
        });
        if (anyText && !weightIsNumber) {
            if (first.size() == 3) {
                header = true;
            } else if (first.size() == 4 && fileField(first[0]).empty()) {
                header = true;  // pandas: its index, then the columns
                cols = {1, 2, 3, 4, {""}};
            } else {
                throw GraphFileError(lineNo(firstNumber) +
                                     " is a header, but it does not say which columns hold the two vertices and the "
                                     "weight; name them source, target and weight and open the file again");
            }
        }
    }
    std::string ignoredNote;
    if (header && !cols.ignored.empty()) {
        std::string list;
        for (size_t k = 0; k < cols.ignored.size(); ++k)
            list += (k ? ", " : "") + (cols.ignored[k].empty() ? std::string("an unnamed index column") : shown(cols.ignored[k]));
        ignoredNote = "Only the columns " + shown(fileField(first[cols.source])) + ", " +
                      shown(fileField(first[cols.target])) + " and " + shown(fileField(first[cols.weight])) +
                      " were read; " + list + (cols.ignored.size() == 1 ? " was" : " were") + " ignored.";
    }
    std::vector<std::string_view> fields;
    const bool plainColumns = cols.source == 0 && cols.target == 1 && cols.weight == 2;
    const EdgeLineParser parse = [&](std::string_view line, int64_t number, const EdgeSink& edge) {
        EdgeLine e;
        // Nearly every line of a large list is three runs of digits and two
        // separators: split here, without the general rules.
        if (plainColumns) {
            const char* p = line.data();
            const char* const end = p + line.size();
            std::string_view run[3];
            int k = 0;
            char sep = 0;
            while (k < 3) {
                const char* start = p;
                while (p != end && static_cast<unsigned>(*p - '0') < 10) ++p;
                if (p == start) break;
                run[k++] = std::string_view(start, static_cast<size_t>(p - start));
                if (k == 3 || p == end) break;
                if (sep == 0 && (*p == ',' || *p == '\t' || *p == ' ')) sep = *p;
                if (*p != sep) break;
                ++p;
            }
            if (k == 3 && p == end) {
                e.u = run[0], e.v = run[1], e.w = run[2];
                edge(e);
                return true;
            }
        }
        const char sep = fieldSeparator(line);
        fields.clear();
        forEachField(line, [&](std::string_view f) { fields.push_back(f); });
        bool empty = true;
        for (std::string_view f : fields) empty &= fileField(f).empty();
        if (empty) return false;
        // A vertex without edges, as Velorn writes it: its id alone.
        size_t used = fields.size();
        while (used > 0 && fileField(fields[used - 1]).empty()) --used;
        if (used == 1 && !fileField(fields[header ? cols.source : 0]).empty()) {
            e.u = fields[header ? cols.source : 0];
            e.uField = (header ? cols.source : 0) + 1;
            e.single = true;
            edge(e);
            return true;
        }
        if ((header && fields.size() < cols.count) || (!header && fields.size() != 3 && fields.size() != 2))
            throw GraphFileError(lineNo(number) + " has " + std::to_string(fields.size()) +
                                 (fields.size() == 1 ? " field" : " fields") + "; each line of an edge list holds " +
                                 (header ? "the columns of the header" : "two vertices and a weight"));
        e.u = fields[cols.source];
        e.v = fields[cols.target];
        // Two fields without a header, or a header without a weight column:
        // an unweighted list.
        const bool weighted = cols.weight != kNoColumn && (header || fields.size() == 3);
        e.w = weighted ? fields[cols.weight] : std::string_view();
        if (!weighted) {
            e.decimalComma = false;
            edge(e);
            return true;
        }
        e.uField = cols.source + 1;
        e.vField = cols.target + 1;
        e.wField = cols.weight + 1;
        e.decimalComma = sep == ';';
        if (fileField(e.w).empty()) throw GraphFileError(at(number, e.wField) + ": the weight is missing");
        edge(e);
        return true;
    };
    ReadOutcome out = readEdgeLines(text, GraphFormat::EdgeList, header ? 1 : 0, parse, answers, control);
    if (!ignoredNote.empty() && !out.question) out.notes.insert(out.notes.begin(), ignoredNote);
    return out;
}

}  // namespace velorn
