/*
 * Turns GraphML into a graph in two passes. GraphmlHandler first collects keys, nodes and edges
 * from the XML events, interpreting no weights, because a key's meaning and the node identifiers
 * are settled only once the whole file is known. readGraphml then picks the weight key, names the
 * nodes, deals with direction and adds the edges to a builder. Wherever the file leaves a choice
 * open, it returns early with a question in the outcome and no graph; the choice comes back
 * through the answers on another call.
 */
#include "formats/graphml_reader.h"

#include <map>
#include <vector>

#include "formats/format_names.h"
#include "formats/node_identifiers.h"
#include "graph/read_notes.h"
#include "graph/weight_field.h"
#include "text/read_fields.h"
#include "text/xml_reader.h"

namespace velorn {

namespace {

// A declared attribute. Data elements refer to it by id, while name is what users see and what the
// weight is looked up by.
struct Key {
    std::string id, forWhat, name, type;
    std::string defaultValue;
    bool hasDefault = false;
};

// A node or an edge; nodes leave source and target empty. The line is kept for errors found after
// parsing.
struct Item {
    std::string id, source, target;
    std::map<std::string, std::string> data;  // key id -> value
    int64_t line = 0;
};

class GraphmlHandler : public XmlHandler {
public:
    explicit GraphmlHandler(SearchControl* control) : control_(control) {}

    void start(std::string_view name, const std::vector<XmlAttribute>& a, int64_t line) override
    {
        // The mask lets one start tag in 4096 check for cancelling, which keeps the check cheap on
        // large files.
        if ((++count_ & 4095) == 0) checkCancel(control_);
        auto get = [&](std::string_view n) {
            const std::string* v = xmlAttribute(a, n);
            return v ? *v : std::string();
        };
        // Cleared at every start and end tag, so at an end tag text_ holds only the characters
        // since the tag before it. Blanks between elements therefore never leak into a value.
        text_.clear();
        // The stack is empty only at the root element, so this tests the root alone.
        if (stack_.empty() && name != "graphml")
            throw GraphFileError(lineNo(line) + " starts with <" + std::string(name) +
                                 ">, not <graphml>: this XML file is not GraphML");
        stack_.emplace_back(name);
        if (name == "key") {
            keys.push_back({get("id"), get("for"), get("attr.name"), get("attr.type"), {}, false});
        } else if (name == "graph") {
            // Any other value, or none, counts as undirected. Edges read this flag as they start,
            // so it must be set before the first of them.
            directed = get("edgedefault") == "directed";
            if (++graphs_ > 1)
                throw GraphFileError(lineNo(line) +
                                     " holds a second graph (nested or one after another); Velorn reads files with "
                                     "one graph");
        } else if (name == "node") {
            nodes.push_back({get("id"), {}, {}, {}, line});
            inNode_ = true;
        } else if (name == "edge") {
            edges.push_back({get("id"), get("source"), get("target"), {}, line});
            // An edge's own attribute overrides the default: under edgedefault="directed", an edge
            // with directed="false" adds 0 and one without the attribute adds 1.
            if (const std::string d = get("directed"); !d.empty()) directedEdges += d == "true";
            else directedEdges += directed;
            inEdge_ = true;
        } else if (name == "data") {
            dataKey_ = get("key");
        } else if (name == "hyperedge") {
            throw GraphFileError(lineNo(line) + " holds a hyperedge, which no graph of Velorn's has");
        }
    }
    void end(std::string_view name, int64_t) override
    {
        if (name == "data") {
            // Data outside a node or edge, such as the graph's own, matches neither flag and is
            // dropped. A key repeated within one element keeps its last value.
            if (inEdge_) edges.back().data[dataKey_] = text_;
            else if (inNode_) nodes.back().data[dataKey_] = text_;
        } else if (name == "default" && !keys.empty()) {
            // A default element sits inside its key, so it belongs to the key added last.
            keys.back().defaultValue = text_;
            keys.back().hasDefault = true;
        } else if (name == "node") {
            inNode_ = false;
        } else if (name == "edge") {
            inEdge_ = false;
        }
        stack_.pop_back();
        text_.clear();
    }
    // Appends, so a value delivered in several pieces is still joined whole.
    void text(std::string_view t, int64_t) override { text_ += t; }

    std::vector<Key> keys;
    std::vector<Item> nodes, edges;
    bool directed = false;       // the graph's edgedefault
    int64_t directedEdges = 0;   // edges directed by it or by their own attribute

private:
    SearchControl* control_;
    std::vector<std::string> stack_;
    std::string text_, dataKey_;
    bool inNode_ = false, inEdge_ = false;
    int graphs_ = 0;
    int64_t count_ = 0;
};

bool numericType(const std::string& t)
{
    return t == "int" || t == "long" || t == "float" || t == "double";
}

}  // namespace

ReadOutcome readGraphml(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    ReadOutcome out;
    out.format = formatName(GraphFormat::Graphml).name;
    GraphmlHandler h(control);
    readXml(text, h);
    // The weight key.
    const Key* weight = nullptr;
    // Points into h.keys, which no longer grows once readXml has returned.
    std::vector<const Key*> numeric;
    for (const Key& k : h.keys) {
        if (k.forWhat != "edge" && k.forWhat != "all") continue;
        // The name alone decides here, whatever the declared type; values that are no weights are
        // refused edge by edge below.
        if (k.name == "weight") weight = &k;
        if (numericType(k.type)) numeric.push_back(&k);
    }
    // The answer is matched against numeric keys only. One that matches none leaves weight unset,
    // so the steps below apply as if nothing had been answered.
    if (!weight && answers.weightAttribute) {
        for (const Key* k : numeric)
            if (k->name == *answers.weightAttribute) weight = k;
    }
    if (!weight && numeric.size() == 1) {
        weight = numeric.front();
        out.notes.push_back("The edges' weights are their attribute " + shown(weight->name) +
                            ", the only numeric one.");
    }
    if (!weight && numeric.size() > 1) {
        ReadQuestion q;
        q.kind = ReadQuestion::WeightAttribute;
        std::string list;
        for (size_t k = 0; k < numeric.size(); ++k) {
            list += (k ? ", " : "") + shown(numeric[k]->name);
            // Options are quoted for display, values are the bare names compared with
            // answers.weightAttribute; both lists must keep the same order.
            q.options.push_back("\"" + numeric[k]->name + "\"");
            q.values.push_back(numeric[k]->name);
        }
        q.text = "Which edge attribute holds the weights?\n\nThe edges have " + std::to_string(numeric.size()) +
                 " numeric attributes (" + list + ") and none is named \"weight\".";
        out.question = std::move(q);
        return out;
    }
    // Identifiers: the node's "name" attribute (igraph), else its id.
    const Key* nameKey = nullptr;
    for (const Key& k : h.keys)
        if ((k.forWhat == "node" || k.forWhat == "all") && k.name == "name") nameKey = &k;
    NodeIdentifiers ids;
    for (const Item& n : h.nodes) {
        std::string name = n.id;
        if (nameKey) {
            const auto it = n.data.find(nameKey->id);
            // A node with a missing or empty name falls back to its id.
            if (it != n.data.end() && !it->second.empty()) name = it->second;
        }
        // Both are passed because edges refer to nodes by id, even where the name becomes the
        // identifier.
        ids.add(n.id, std::move(name), n.line);
    }
    if (h.nodes.empty()) throw GraphFileError("holds no nodes");
    // h.directed changes only the wording of the question; a single directed edge is enough to
    // raise it.
    if (h.directedEdges)
        if (std::optional<ReadQuestion> q =
                askDirected(h.directed ? "edgedefault=\"directed\"" : "edges with directed=\"true\"", answers, out.notes)) {
            out.question = std::move(q);
            return out;
        }
    // Comes after all nodes are added and before any edge is looked up; on false, the outcome is
    // returned as it stands.
    if (!ids.decide("name", answers, out)) return out;
    GraphBuilder builder;
    int64_t decimals = 0, unweighted = 0;
    for (const Item& e : h.edges) {
        const auto [a, b] = ids.edge(e.source, e.target, e.line);
        uint16_t w = 1;
        if (weight) {
            const auto it = e.data.find(weight->id);
            // The edge's own data comes first, then the key's default. With a default of 1, an
            // edge without data gets 1, but an empty data element counts as present and is judged
            // as it is.
            const std::string* value = it != e.data.end() ? &it->second : weight->hasDefault ? &weight->defaultValue : nullptr;
            if (!value)
                throw GraphFileError(lineNo(e.line) + ": the edge has no " + shown(weight->name) +
                                     " and the key gives no default; every edge needs a weight");
            const FieldWeight read = readFileWeight(fileField(*value), false);
            if (read.kind != FieldWeight::Weight)
                throw GraphFileError(lineNo(e.line) + ": the edge's " + shown(weight->name) + " " +
                                     shown(trimBlanks(*value)) + " is not a weight " + weightRange() +
                                     " (a whole number)");
            w = read.value;
            decimals += read.decimal;
        } else {
            // The weight key is the same for all edges, so this ends as either 0 or the number of
            // edges.
            ++unweighted;
        }
        builder.add(a, b, w);
    }
    ids.finish(builder, out);
    if (unweighted) out.notes.push_back(unweightedNote(unweighted, "numeric attribute"));
    if (decimals) out.notes.push_back(decimalsNote(decimals));
    return out;
}

}  // namespace velorn
