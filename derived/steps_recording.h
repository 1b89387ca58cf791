// The steps of the last search, recorded again on the weights it ran on,
// for people learning the two searches: every pivot of "Floid", or for
// "Deikstra" every scan of the program's own search and, beside it, every
// step of textbook Dijkstra from the same start, kept so that any step can
// be shown at once. Only for graphs small enough to read step by step; the
// outcome says why nothing was recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "document/result_origin.h"
#include "document/table.h"
#include "graph/vertex_names.h"
#include "search/all_pairs_steps.h"
#include "search/single_source_steps.h"
#include "search/textbook_dijkstra.h"

namespace velorn {

// Larger graphs give steps too long to read; the command line writes them
// for any size. At 200 vertices a trace records in about 15 ms.
inline constexpr int32_t kMostStepsVertices = 200;

// How the steps of "Deikstra" are told: as the program's scan ran them
// (what the button did), or as textbook Dijkstra takes them, for learners
// who know that one. Both end at the same distances; "Floid" has one way.
enum class StepsMode { Scan, Textbook };

struct RecordedSteps {
    ResultOrigin origin;
    VertexNames names;  // as they were when the steps were recorded
    std::optional<AllPairsSteps> floyd;
    std::optional<SingleSourceSteps> scan;
    std::optional<TextbookSteps> textbook;  // with scan, from the same start

    int32_t n() const { return origin.n; }
    int32_t count(StepsMode mode = StepsMode::Scan) const
    {
        if (floyd) return floyd->stepCount();
        return mode == StepsMode::Textbook ? textbook->stepCount() : scan->stepCount();
    }
};

struct StepsRecording {
    enum Outcome {
        Recorded,
        NoSearch,  // no search has written the results
        Stale,     // the weights changed after it: not the weights it ran on
        TooLarge,  // more than kMostStepsVertices vertices
        Failed,    // the search could not be run again; `error` says why
    };
    Outcome outcome = NoSearch;
    // Recorded: the steps, shared with whatever shows them.
    std::shared_ptr<const RecordedSteps> steps;
    std::string error;
};

// Runs the search `origin` names again on the input block, step by step.
// `stale`: the weights changed after that search.
StepsRecording recordSteps(const ResultOrigin& origin, bool stale, const Table& input, const VertexNames& names);

}  // namespace velorn
