#include "formats/edge_list_reader.h"

#include <algorithm>
#include <vector>

#include "formats/edge_lines.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

enum class Column { Other, Source, Target, Weight };

Column columnOf(std::string_view name)
{
    // The longest name has 10 letters: a much longer field is none, and is
    // not copied.
    name = fileField(name);
    if (name.size() > 32) return Column::Other;
    char folded[32];
    size_t size = 0;
    for (char c : name)
        if (c != ' ' && c != '_' && c != '-') folded[size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const std::string_view s(folded, size);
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
    std::string_view sourceName, targetName, weightName;
    // The other columns' names, the first few of them, and how many in all.
    std::vector<std::string> ignored;
    size_t ignoredCount = 0;
};

// Names of ignored columns a note lists; the rest are counted.
constexpr size_t kIgnoredShown = 8;

// The first fields of a line, and how many it has: a line of a million
// fields costs no more memory than one of a few.
struct FirstFields {
    static constexpr size_t kKept = 4;
    std::string_view field[kKept];
    size_t count = 0;
    explicit FirstFields(std::string_view line)
    {
        forEachField(line, [&](std::string_view f) {
            if (count < kKept) field[count] = f;
            ++count;
        });
    }
};

// Read field by field: a header of a million columns costs no more memory
// than one of three.
bool findColumns(std::string_view line, Columns& c)
{
    int found = 0;
    size_t idx[4] = {0, 0, 0, 0};
    std::string_view name[4];
    bool seen[4] = {false, false, false, false};
    size_t k = 0;
    std::string_view first;
    forEachField(line, [&](std::string_view f) {
        if (k == 0) first = f;
        const Column col = columnOf(f);
        const int i = static_cast<int>(col);
        if (col != Column::Other && !seen[i]) {
            seen[i] = true;
            idx[i] = k;
            name[i] = f;
            ++found;
        }
        ++k;
    });
    // Two columns alone, named by a word ("source,target", "from,to"), are
    // an unweighted list; "a,b" may as well label a matrix.
    const bool unweighted = found == 2 && !seen[3] && k == 2 && fileField(first).size() > 1;
    if (found != 3 && !unweighted) return false;
    c.source = idx[1], c.target = idx[2], c.weight = unweighted ? kNoColumn : idx[3];
    c.sourceName = name[1], c.targetName = name[2], c.weightName = name[3];
    c.count = std::max(c.source, c.target) + 1;
    if (!unweighted) c.count = std::max(c.count, c.weight + 1);
    k = 0;
    forEachField(line, [&](std::string_view f) {
        if (k != c.source && k != c.target && k != c.weight && c.ignoredCount++ < kIgnoredShown)
            c.ignored.emplace_back(fileField(f));
        ++k;
    });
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
    return findColumns(line, c);
}

ReadOutcome readEdgeList(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    std::string_view firstLine;
    int64_t firstNumber = 0;
    forEachDataLine(text, [&](std::string_view line, int64_t number) {
        firstLine = line;
        firstNumber = number;
        return false;
    });
    if (firstNumber == 0) throw GraphFileError("holds no edges");
    Columns cols;
    bool header = findColumns(firstLine, cols);
    if (!header) {
        // A header with other names: it holds a field that is not a number
        // where the weight goes.
        const FirstFields first(firstLine);
        bool anyText = false;
        forEachField(firstLine, [&](std::string_view f) {
            if (!anyText) anyText = !isNumberField(f) && !fileField(f).empty();
        });
        const bool weightIsNumber = first.count >= 3 && isNumberField(first.field[2]);
        if (anyText && !weightIsNumber) {
            if (first.count == 3) {
                header = true;
                cols.sourceName = first.field[0], cols.targetName = first.field[1], cols.weightName = first.field[2];
            } else if (first.count == 4 && fileField(first.field[0]).empty()) {
                header = true;  // pandas: its index, then the columns
                cols = {1, 2, 3, 4, first.field[1], first.field[2], first.field[3], {""}, 1};
            } else {
                throw GraphFileError(lineNo(firstNumber) +
                                     " is a header, but it does not say which columns hold the two vertices and the "
                                     "weight; name them source, target and weight and open the file again");
            }
        }
    }
    std::string ignoredNote;
    if (header && cols.ignoredCount) {
        std::string list;
        for (size_t k = 0; k < cols.ignored.size(); ++k)
            list += (k ? ", " : "") + (cols.ignored[k].empty() ? std::string("an unnamed index column") : shown(cols.ignored[k]));
        if (cols.ignoredCount > cols.ignored.size())
            list += " and " + std::to_string(cols.ignoredCount - cols.ignored.size()) + " other columns";
        ignoredNote = "Only the columns " + shown(fileField(cols.sourceName)) + ", " +
                      shown(fileField(cols.targetName)) + " and " + shown(fileField(cols.weightName)) +
                      " were read; " + list + (cols.ignoredCount == 1 ? " was" : " were") + " ignored.";
    }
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
        // Only the columns read are kept: a line of a million fields costs
        // no more memory than one of three.
        const char sep = fieldSeparator(line);
        size_t count = 0, used = 0;
        std::string_view firstField;
        forEachField(line, [&](std::string_view f) {
            if (count == 0) firstField = f;
            if (count == cols.source) e.u = f;
            if (count == cols.target) e.v = f;
            if (count == cols.weight) e.w = f;
            ++count;
            if (!isEmptyField(f)) used = count;
        });
        if (used == 0) return false;
        // A vertex without edges, as Velorn writes it: its id alone.
        const size_t alone = header ? cols.source : 0;
        if (used == 1 && count > alone && !isEmptyField(alone == 0 ? firstField : e.u)) {
            e.u = alone == 0 ? firstField : e.u;
            e.uField = alone + 1;
            e.single = true;
            edge(e);
            return true;
        }
        if ((header && count < cols.count) || (!header && count != 3 && count != 2))
            throw GraphFileError(lineNo(number) + " has " + std::to_string(count) +
                                 (count == 1 ? " field" : " fields") + "; each line of an edge list holds " +
                                 (header ? "the columns of the header" : "two vertices and a weight"));
        // Two fields without a header, or a header without a weight column:
        // an unweighted list.
        const bool weighted = cols.weight != kNoColumn && (header || count == 3);
        if (!weighted) {
            e.w = std::string_view();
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
