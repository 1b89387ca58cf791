/*
 * Turns the recorded steps of three searches into sentences, short lists and a position in each
 * search's pseudocode. Nothing is searched here: each function reads a steps object by step number
 * and looks up vertex names, and the only lasting state is the constant rule text. In each caption
 * step 0 is the starting position and is answered first, before anything is asked about a pivot, a
 * scan or a settled vertex. The scan and textbook captions build their own reason for choosing a
 * vertex, then share one helper that words what the step lowered. A scanned or settled vertex of 0
 * marks the closing step.
 */
#include "exports/step_captions.h"

#include <algorithm>

#include "text/int_text.h"

namespace velorn {

namespace {

// Improvements and vertices named in one caption; the rest are counted.
constexpr size_t kMostNamed = 6;

std::string number(int64_t v) { return std::to_string(v); }

// "vertex 3", or "vertex 3 (Paris)" when it has a name.
std::string vertexWords(int32_t v, const VertexNames& names)
{
    std::string s = "vertex " + FormatInt(v);
    if (!names.name(v).empty()) s += " (" + names.name(v) + ")";
    return s;
}

// "3, 4, 7", or "3, 4, 7, 9, 11, 12 and 5 more".
std::string listed(const std::vector<int32_t>& vertices, const VertexNames& names)
{
    // An empty list gives an empty string, so a caller that needs words for that case tests for it
    // first.
    std::string s;
    for (size_t k = 0; k < vertices.size() && k < kMostNamed; ++k) {
        if (k) s += ", ";
        s += names.label(vertices[k]);
    }
    // The sizes are unsigned, so the comparison must come before the subtraction, which would wrap
    // for a short list. With 11 vertices, 6 are named and "and 5 more" follows.
    if (vertices.size() > kMostNamed) s += " and " + number(static_cast<int64_t>(vertices.size() - kMostNamed)) + " more";
    return s;
}

// "2 gets 6 through 4 (was 8), 3 gets 9 through 4 (was unreached)".
std::string improvementsText(const LabelImprovement* begin, const LabelImprovement* end, int32_t through,
                             const VertexNames& names, const char* none)
{
    // An empty range returns the caller's own phrase, which must not be null because it becomes a
    // std::string.
    if (begin == end) return none;
    std::string s;
    size_t k = 0;
    for (const LabelImprovement* c = begin; c != end && k < kMostNamed; ++c, ++k) {
        if (k) s += ", ";
        // One step relaxes the edges of a single vertex, so `through` is the same for the whole
        // range. The state, not the number in `before`, decides whether the old value is worded as
        // unreached.
        s += names.label(c->vertex) + " gets " + number(c->after) + " through " + names.label(through) + " (was " +
             (c->stateBefore == Unreached ? std::string("unreached") : number(c->before)) + ")";
    }
    // Counted from the range, not from k, which stops at the naming limit: 8 improvements name 6
    // and end with "and 2 more improve".
    const size_t count = static_cast<size_t>(end - begin);
    if (count > kMostNamed) s += " and " + number(static_cast<int64_t>(count - kMostNamed)) + " more improve";
    return s;
}

std::string plural(size_t count, const char* one, const char* many)
{
    // Zero takes the plural form, so a pivot that changes nothing reads "0 distances improved".
    return number(static_cast<int64_t>(count)) + " " + (count == 1 ? one : many);
}

}  // namespace

const char* stateName(uint8_t state)
{
    // The default also covers a value that is none of the known states, so the result is never
    // null.
    switch (state) {
    case Pending: return "pending";
    case Scanned: return "scanned";
    default: return "unreached";
    }
}

const char* textbookStateName(uint8_t state)
{
    switch (state) {
    case Pending: return "in queue";
    case Scanned: return "settled";
    default: return "unreached";
    }
}

std::string pivotCaption(const AllPairsSteps& steps, int32_t k, const VertexNames& names)
{
    if (k == 0) return "Start: the weights, 0 on the diagonal, ~ for no edge";
    return "Pivot " + FormatInt(k) + " of " + FormatInt(steps.size()) + ": " +
           plural(steps.improvementCount(k), "distance", "distances") + " improved through " + vertexWords(k, names);
}

std::string scanCaption(const SingleSourceSteps& steps, int32_t s, const VertexNames& names)
{
    if (s == 0) {
        // Vertices are numbered from 1, so both ends of the range are checked before the start is
        // looked up in the names.
        if (steps.start() < 1 || steps.start() > steps.size())
            return "Start: vertex " + FormatInt(steps.start()) + " is not in the graph; every vertex stays unreached";
        return "Start: " + vertexWords(steps.start(), names) + " at distance 0, every other vertex unreached";
    }
    const SingleSourceSteps::Step& st = steps.step(s);
    const std::string pass = "Pass " + FormatInt(st.pass) + ": ";
    if (st.scanned == 0)
        return pass + "no label went down since its vertex was last scanned, so no vertex is pending: the search ends";
    const int32_t v = st.scanned;
    bool again = false;
    // Looks back through the earlier scans until it finds one of the same vertex. The cost of a
    // caption therefore grows with s, up to one look at every step before it.
    for (int32_t t = 1; t < s && !again; ++t) again = steps.step(t).scanned == v;
    const std::string who = names.label(v);
    // The order of the tests matters: an earlier scan is the stronger reason, and the start only
    // counts as scanned first when there was none.
    const std::string why = again                ? who + " improved since its last scan, so it is scanned again"
                            : v == steps.start() ? who + " is the start, so it is scanned first"
                                                 : who + " is pending (reached, not yet scanned), so it is scanned";
    return pass + why + "; " +
           improvementsText(steps.improvementsBegin(s), steps.improvementsEnd(s), v, names, "nothing improves");
}

std::string textbookCaption(const TextbookSteps& steps, int32_t s, const VertexNames& names)
{
    const int32_t n = steps.size();
    if (s == 0) {
        if (steps.start() < 1 || steps.start() > n)
            return "Start: vertex " + FormatInt(steps.start()) +
                   " is not in the graph; the queue is empty and every vertex stays unreached";
        return "Start: " + vertexWords(steps.start(), names) +
               " has label 0 and is the only vertex in the queue; every other vertex is unreached";
    }
    const int32_t u = steps.settled(s);
    if (u == 0) {
        std::string text = "The queue is empty: the search ends, and every settled label is final";
        std::vector<int32_t> unreached;
        // Labels are indexed by vertex number, so the loop runs from 1 to n and slot 0 is not a
        // vertex.
        const std::vector<VertexLabel> end = steps.labelsAt(s);
        for (int32_t v = 1; v <= n; ++v)
            if (end[static_cast<size_t>(v)].State == Unreached) unreached.push_back(v);
        if (!unreached.empty())
            text += "; " + listed(unreached, names) + (unreached.size() == 1 ? " was" : " were") + " never reached";
        return text;
    }
    // The choice of u is explained from the labels before this step, because in the labels after
    // it u is already settled and gone from the queue. Step 0 has returned above, so s - 1 is at
    // least 0.
    const std::vector<VertexLabel> before = steps.labelsAt(s - 1);
    std::vector<int32_t> queue = queueOf(before);
    const int64_t du = before[static_cast<size_t>(u)].Distance;
    std::string why;
    if (queue.size() == 1) {
        why = "label " + number(du) + ", alone in the queue";
    } else {
        std::vector<int32_t> ties;
        // Only the other vertices with u's label are ties. With 3 at 4, 5 at 4 and 4 at 7, u is 3
        // and the text becomes "smallest label 4 among 3, 4, 5; 5 ties, the smaller number goes
        // first".
        for (int32_t v : queue)
            if (v != u && before[static_cast<size_t>(v)].Distance == du) ties.push_back(v);
        // Sorted by vertex number for reading only; u was already fixed by the recorded step.
        std::sort(queue.begin(), queue.end());
        why = "smallest label " + number(du) + " among " + listed(queue, names);
        if (!ties.empty())
            why += "; " + listed(ties, names) + (ties.size() == 1 ? " ties" : " tie") +
                   ", the smaller number goes first";
    }
    return "Settle " + names.label(u) + (u == steps.start() ? ", the start" : "") + " (" + why + "); " +
           improvementsText(steps.improvementsBegin(s), steps.improvementsEnd(s), u, names,
                            "no label of an unsettled neighbour goes down");
}

std::string fromText(int32_t from, const VertexNames& names) { return from ? names.label(from) : "—"; }

std::string settledList(const TextbookSteps& steps, int32_t s, const VertexNames& names)
{
    std::string text;
    for (int32_t t = 1; t <= s; ++t) {
        // The closing step settles no vertex and must not appear as a name.
        if (steps.settled(t) == 0) continue;
        if (!text.empty()) text += ", ";
        text += names.label(steps.settled(t));
    }
    return text.empty() ? "none" : text;
}

std::string queueList(const TextbookSteps& steps, int32_t s, const VertexNames& names)
{
    const std::vector<VertexLabel> labels = steps.labelsAt(s);
    std::string text;
    for (int32_t v : queueOf(labels)) {
        if (!text.empty()) text += ", ";
        text += names.label(v) + " (" + number(labels[static_cast<size_t>(v)].Distance) + ")";
    }
    return text.empty() ? "empty" : text;
}

const StepRule& pivotRule()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The order of the lines is fixed by pivotRuleLine, which returns indexes into
    // them counted from 0.
    static const StepRule rule{
        "Floid: all pairs",
        "Pivot k lets every path pass through vertex k: a pair's distance goes down where the way through k is "
        "shorter. After the last pivot, paths may pass through any vertex.",
        {
            "d(i, j) := weight of i-j; 0 for i = j; ~ for no edge",
            "for each pivot k = 1 .. n:",
            "  for each pair i, j:",
            "    if d(i, k) + d(k, j) < d(i, j): d(i, j) := d(i, k) + d(k, j)",
        }};
    return rule;
}

const StepRule& scanRule()
{
    // scanRuleLine points into these lines by index: adding, removing or moving one means changing
    // its numbers too.
    static const StepRule rule{
        "This program's scan",
        "Label-correcting: pass after pass over the vertices in index order, every vertex whose label went down "
        "since its last scan is scanned. Labels can go down more than once, so a vertex can be scanned again; "
        "the search ends when a pass finds nothing to scan.",
        {
            "label(start) := 0; every other label := ~ (unreached)",
            "repeat, pass after pass:",
            "  for each vertex v = 1 .. n, in index order:",
            "    if v is pending (its label went down since its last scan):",
            "      for each edge v-u of weight w: if label(v) + w < label(u):",
            "        label(u) := label(v) + w; from(u) := v; u is pending",
            "      v is scanned",
            "until a pass finds no pending vertex",
        }};
    return rule;
}

const StepRule& textbookRule()
{
    // textbookRuleLine depends on these positions in the same way.
    static const StepRule rule{
        "Textbook Dijkstra",
        "Each step settles the queued vertex of smallest label. Every weight is positive, so no path found later "
        "can be shorter: a settled label is final, and each vertex is settled once.",
        {
            "label(start) := 0; every other label := ~; queue := {start}",
            "while the queue is not empty:",
            "  settle u, the queued vertex of smallest label (smaller number on a tie)",
            "  for each neighbour v of u not settled, in increasing order:",
            "    if label(u) + w(u, v) < label(v):",
            "      label(v) := label(u) + w(u, v); from(v) := u; v is in the queue",
            "the settled labels are the distances; the rest are unreachable",
        }};
    return rule;
}

int pivotRuleLine(const AllPairsSteps& steps, int32_t k)
{
    if (k == 0) return 0;
    return steps.improvementCount(k) ? 3 : 2;
}

int scanRuleLine(const SingleSourceSteps& steps, int32_t s)
{
    if (s == 0) return 0;
    if (steps.step(s).scanned == 0) return 7;
    return steps.improvementCount(s) ? 5 : 6;
}

int textbookRuleLine(const TextbookSteps& steps, int32_t s)
{
    if (s == 0) return 0;
    if (steps.settled(s) == 0) return 6;
    return steps.improvementCount(s) ? 5 : 2;
}

}  // namespace velorn
