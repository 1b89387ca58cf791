/*
 * Collects the distinct ids of a file and turns them into vertex numbers, either by their own
 * value or by order of first appearance. A reader adds every id, calls decide() once the last is
 * in, and only then asks for vertices, names, the note or the question. Positions in order_ tie
 * the parts together: index_ maps an id to its position, and vertex_ maps that position to the
 * vertex. The last function guards the way back, when names are about to be written as ids.
 */
#include "graph/vertex_ids.h"

#include <algorithm>
#include <stdexcept>

#include "base/graph_rules.h"
#include "graph/read_notes.h"
#include "text/graph_file_error.h"
#include "text/number_text.h"
#include "text/read_fields.h"

namespace velorn {

namespace {

// The dots depend on `count`, not on ids.size(), because `ids` may hold just the first few: 10,
// 20, 30 with a count of 12 gives "10, 20, 30, ...".
std::string firstIds(const std::vector<std::string>& ids, size_t count)
{
    std::string list;
    for (size_t k = 0; k < ids.size() && k < 3; ++k) list += (k ? ", " : "") + ids[k];
    return list + (count > 3 ? ", ..." : "");
}

}  // namespace

ReadQuestion idsQuestion(const std::vector<std::string>& ids, size_t count, int64_t highest, bool fromZero)
{
    // Counted from 0, the highest id is one less than its vertex. Ids 10, 20, 30 make 30 vertices,
    // 27 of them without edges; ids 0, 5, 7 make 8, 5 of them without edges.
    const int64_t numbered = highest + (fromZero ? 1 : 0);
    ReadQuestion q;
    q.kind = ReadQuestion::Ids;
    q.text = "Read the vertex ids as names or as vertex numbers?\n\nThe file names its vertices by the whole numbers " +
             firstIds(ids, count) + ", which are not the numbers 1 to " + std::to_string(count) +
             ". As names, the graph has " + std::to_string(count) + " vertices, each keeping its id as its name; as "
             "vertex numbers, it has " + std::to_string(numbered) + ", " + std::to_string(numbered - int64_t(count)) +
             " of them without edges.";
    // The order matters: ReadAnswers::answer takes option 1 as "numbers".
    q.options = {"Names (" + std::to_string(count) + " vertices)", "Numbers (" + std::to_string(numbered) + " vertices)"};
    return q;
}

void VertexIds::add(std::string_view id)
{
    // The next free position is stored with a new id, so it must be taken before order_ grows; a
    // repeated id changes neither container.
    auto [it, fresh] = index_.try_emplace(std::string(id), static_cast<int32_t>(order_.size()));
    if (fresh) order_.emplace_back(id);
}

void VertexIds::decide(const std::string& what, std::optional<bool> asNumbers)
{
    // Filled completely only if every id is plain, since the loop stops at the first that is not;
    // later uses of the numbers therefore depend on `plain`.
    std::vector<int64_t> numbers(order_.size());
    bool plain = !order_.empty();
    int64_t lowest = INT64_MAX, highest = 0;
    for (size_t k = 0; k < order_.size() && plain; ++k) {
        plain = isPlainNumber(order_[k]);
        numbers[k] = plain ? readFileNumber(order_[k]).value : 0;
        lowest = std::min(lowest, numbers[k]);
        highest = std::max(highest, numbers[k]);
    }
    const int64_t m = static_cast<int64_t>(order_.size());
    // Distinct plain numbers: 1 .. m or 0 .. m - 1 exactly when the ends are.
    const bool exact = plain && ((lowest == 1 && highest == m) || (lowest == 0 && highest == m - 1));
    const IdShift shift = IdShift::ofLowest(plain ? lowest : 1);
    // If the highest id could not be a vertex, reading as numbers would fail, so there is nothing
    // to ask and the ids become names.
    const bool possible = plain && shift.vertex(highest) <= MaxVertices;
    doubtful_ = false;
    integerNames_ = plain && !exact;
    highest_ = highest;
    if (asNumbers.value_or(false) && !exact) {
        if (!plain) {
            const auto it = std::find_if(order_.begin(), order_.end(), [](const std::string& s) { return !isPlainNumber(s); });
            throw GraphFileError(what + " names a vertex " + shown(*it) +
                                 ", which is not a vertex number (digits without a sign or a leading zero); read the "
                                 "ids as names");
        }
    }
    // An exact run is numbered even when the answer was "names". Ids 1, 2, 4 are not exact (3 ids,
    // highest 4) and need a yes; they then make 4 vertices.
    numbered_ = exact || (plain && asNumbers.value_or(false));
    // A doubtful set still gets the full names reading below, so the object is usable while the
    // question is open.
    doubtful_ = plain && !exact && !asNumbers && possible;
    vertex_.assign(order_.size(), 0);
    if (numbered_) {
        shift_ = shift;
        // The check comes before the casts below, which rely on each vertex fitting in 32 bits.
        if (shift_.vertex(highest) > MaxVertices)
            throw GraphFileError(what + " names vertex " + std::to_string(highest) + shift_.countedFrom() +
                                 "; vertices are numbered up to " + std::to_string(MaxVertices) +
                                 " at most. Number them from 1 (or 0) without large gaps, or read the ids as names");
        for (size_t k = 0; k < order_.size(); ++k) vertex_[k] = static_cast<int32_t>(shift_.vertex(numbers[k]));
        count_ = static_cast<int32_t>(shift_.vertex(highest));
        return;
    }
    shift_ = IdShift();
    if (order_.size() > static_cast<size_t>(MaxVertices))
        throw GraphFileError(what + " names " + std::to_string(order_.size()) + " vertices; " + atMostVertices());
    for (size_t k = 0; k < order_.size(); ++k) vertex_[k] = static_cast<int32_t>(k) + 1;
    count_ = static_cast<int32_t>(order_.size());
}

ReadQuestion VertexIds::question() const
{
    // Whether ids count from 0 is looked up again, because decide() resets shift_ for names. Plain
    // zero has the single spelling "0".
    return idsQuestion(order_, order_.size(), highest_, std::find(order_.begin(), order_.end(), "0") != order_.end());
}

int32_t VertexIds::vertexOf(std::string_view id) const
{
    const auto it = index_.find(std::string(id));
    // 0 can mean "unknown" because vertices start at 1. An id added after decide() has no entry in
    // vertex_ yet.
    return it == index_.end() ? 0 : vertex_[static_cast<size_t>(it->second)];
}

VertexNames VertexIds::names() const
{
    if (numbered_) return {};
    return VertexNames(order_);
}

std::string IdShift::note() const { return fromZero() ? shiftedIdsNote() : std::string(); }

std::string VertexIds::note() const
{
    if (numbered_) {
        // More vertices than ids means gaps, which are numbered only on request: 10, 20, 30 leave
        // 27 vertices without edges.
        if (count_ > static_cast<int32_t>(order_.size()))
            return "The ids were read as vertex numbers, as asked; " +
                   countOf(count_ - static_cast<int64_t>(order_.size()), "vertex", "vertices") +
                   " between them have no edges.";
        return shift_.note();
    }
    std::string list;
    for (size_t k = 0; k < order_.size() && k < 3; ++k) list += (k ? ", " : "") + shown(order_[k]);
    if (order_.size() > 3) list += ", ...";
    return std::string(integerNames_ ? "The vertex ids are whole numbers but not 1 to " + std::to_string(count_) +
                                           ", so they were read as names (" + list + ")"
                                     : "The vertices have names (" + list + ")") +
           "; they are kept, and the tables number the vertices 1 to " + std::to_string(count_) +
           " in the order the names first appear.";
}

// Mirrors the exact case of decide(): such names would be read as numbers and lost. Names 2, 3, 1
// would swap the vertices, and 0, 1, 2 would come back as unnamed vertices 1 to 3. One label that
// is not a plain number ends the check, as it makes every id a name.
void refuseNamesReadAsVertexNumbers(const VertexNames& names, int32_t n, const std::string& form)
{
    if (names.empty() || n < 1) return;
    std::vector<int64_t> values;
    bool own = true;
    for (int32_t v = 1; v <= n; ++v) {
        const std::string label = names.label(v);
        if (!isPlainNumber(label)) return;
        values.push_back(readNumber(label).value);
        own &= label == std::to_string(v);
    }
    // Each label is its vertex's own number, so reading them as numbers changes nothing.
    if (own) return;
    std::sort(values.begin(), values.end());
    for (const int64_t first : {int64_t{1}, int64_t{0}}) {
        bool run = true;
        // Sorted values must match the run one by one, so a duplicate or a gap, as in 10, 20, 30,
        // passes without an error.
        for (size_t k = 0; k < values.size() && run; ++k) run = values[k] == first + static_cast<int64_t>(k);
        if (run)
            throw std::runtime_error("The vertex names are the numbers " + std::to_string(first) + " to " +
                                     std::to_string(first + n - 1) + (first == 0 ? "" : " in another order") +
                                     ", which " + form +
                                     " opens as vertex numbers, each vertex then being the one its number names; "
                                     "rename the vertices (a letter in one name is enough)");
    }
}

}  // namespace velorn
