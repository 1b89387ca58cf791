/*
 * Replays the search behind the current results on the input table's cells and returns its
 * recorded steps, or the outcome that explains their absence.
 */
#include "derived/steps_recording.h"

#include <exception>
#include <utility>

#include "derived/search_commands.h"

namespace velorn {

StepsRecording recordSteps(const ResultOrigin& origin, bool stale, const Table& input, const VertexNames& names)
{
    StepsRecording r;
    if (origin.kind == ResultOrigin::None) {
        r.outcome = StepsRecording::NoSearch;
    } else if (stale) {
        r.outcome = StepsRecording::Stale;
    } else if (origin.n > kMostStepsVertices) {
        r.outcome = StepsRecording::TooLarge;
    } else {
        try {
            // Stays local until the record calls below have returned, so an exception partway
            // leaves r.steps null.
            auto steps = std::make_shared<RecordedSteps>();
            steps->origin = origin;
            steps->names = names;
            // Converts each column only when a search reads it, so a text that is no integer
            // throws inside this try and ends as Failed.
            TableWeights weights(input.cells(), origin.n);
            if (origin.kind == ResultOrigin::AllPairs) steps->floyd = AllPairsSteps::record(weights);
            else {
                steps->scan = SingleSourceSteps::record(weights, origin.start);
                steps->textbook = TextbookSteps::record(weights, origin.start);
            }
            r.steps = std::move(steps);
            r.outcome = StepsRecording::Recorded;
        } catch (const std::exception& e) {
            r.outcome = StepsRecording::Failed;
            r.error = e.what();
        }
    }
    return r;
}

}  // namespace velorn
