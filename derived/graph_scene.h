// What the graph window shows, worked out from the document: which
// vertices and edges, in which size regime, and what is highlighted (the
// path of the chosen result cell or of two picked vertices, or, after
// "Deikstra" with no cell chosen, the tree of shortest paths), with the
// lines of text that say so. Paths and the tree follow table_paths, so the
// picture never tells another path than the tooltip. The window lays the
// scene out, paints it and takes the input; nothing here knows pixels.
//
// Cost follows the graph's size: up to kAllEdgesLimit vertices every edge
// and weight is shown; up to kThinEdgesLimit thin edges without weights;
// beyond, only the current path, its vertices and their neighbours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/matrix_tables.h"
#include "graph/edge_marks.h"
#include "search/paths.h"

namespace velorn {
class ExactRoutes;
}

namespace velorn {

class GraphScene {
public:
    enum class Regime { AllEdges, ThinEdges, PathOnly };
    static constexpr int32_t kAllEdgesLimit = 200;
    static constexpr int32_t kThinEdgesLimit = 2000;
    // Most edges a ThinEdges picture draws; a denser graph shows an even
    // sample and says so. A long thin line costs about 2 us to draw (1.3
    // million lines of a 2000-vertex "Random" graph took 2.5 - 4.5 s; 20000
    // of them 70 - 98 ms with the vertices), so 12000 leave room.
    static constexpr int32_t kThinEdgeBudget = 12000;
    // Most vertices shown in the PathOnly regime (the path comes first).
    static constexpr int32_t kPathOnlyLimit = 400;

    struct Edge {
        int32_t u, v, w;  // u < v
    };

    // `tables` outlives the scene.
    // `exact`: the routes kept for the document (null: "~" shows no path).
    GraphScene(const MatrixTables& tables, ExactRoutes* exact) : tables_(tables), exact_(exact) {}

    // The weights or the count changed.
    void graphChanged();
    // The results, their staleness or the chosen result cell changed:
    // (0, 0) when none is chosen. A newly chosen cell ends a picked pair.
    void resultsChanged(int32_t chosenCol, int32_t chosenRow);
    // Two vertices picked in turn show the path between them.
    void pick(int32_t v);
    void clearChoice();
    int32_t picked() const { return picked_; }
    int32_t secondPicked() const { return second_; }

    int32_t vertexCount() const { return tables_.vertexCount(); }
    const VertexNames& names() const { return tables_.names(); }
    Regime regime() const;
    // Shown vertices, ascending, and the edges among them.
    const std::vector<int32_t>& shown();
    bool shows(int32_t v);
    const std::vector<Edge>& edges();
    // ThinEdges: every stride-th edge is drawn.
    size_t edgeStride();

    const GraphPath& path();
    // After "Deikstra" with no cell chosen: each vertex's predecessor on the
    // tree (0: none) and whether it is unreached; empty otherwise.
    const std::vector<int32_t>& treeFrom();
    const std::vector<bool>& unreached();
    // The start vertex of the current single-source results, or 0.
    int32_t start();

    // Edges of the whole graph as last read (a sample's full count), or -1
    // where only the path's surroundings are read.
    int64_t edgeCount();
    // The path's edges, or else the tree's, for an export.
    EdgeMarks marks();

    // The line above the picture: the path text, the stale notice or a hint.
    std::string pathText();
    // The second line: what the picture leaves out, if anything.
    std::string noticeText();

private:
    void ensureGraph();
    void ensurePath();
    void aroundPath();

    const MatrixTables& tables_;
    ExactRoutes* exact_;
    int32_t chosenCol_ = 0, chosenRow_ = 0;
    int32_t picked_ = 0, second_ = 0;

    bool dirty_ = true;  // the graph is read again when next asked
    int32_t readN_ = -1;
    std::vector<Edge> edges_;
    std::vector<int32_t> shown_;
    std::vector<bool> isShown_;
    bool cut_ = false;  // PathOnly: neighbours left out

    bool pathDirty_ = true;
    GraphPath path_;
    std::string pathText_;
    std::vector<int32_t> treeFrom_;
    std::vector<bool> unreached_;
    int32_t start_ = 0;
};

}  // namespace velorn
