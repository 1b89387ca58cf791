/*
 * Chooses one reader for a file's bytes or a pasted text and returns what that reader makes of it.
 * The overloads on a source and on plain text both end in the one on GraphBytes, which tests for
 * binary arrays, refuses other non-text, decodes, detects the format and switches on it. A
 * reader's GraphFileError gains the format's name on the way out, through named or, for text that
 * fits two formats, in matrixOrEdgeList. Errors from before a format is chosen pass through
 * unnamed.
 */
#include "formats/graph_reader.h"

#include "formats/adjacency_list_reader.h"
#include "formats/dimacs_reader.h"
#include "formats/edge_list_reader.h"
#include "formats/format_names.h"
#include "formats/gml_reader.h"
#include "formats/graph_format.h"
#include "formats/graphml_reader.h"
#include "formats/matrix_market_reader.h"
#include "formats/matrix_reader.h"
#include "formats/networkx_lines_reader.h"
#include "formats/numpy_reader.h"
#include "formats/pajek_reader.h"
#include "text/text_encoding.h"

namespace velorn {

namespace {

// The message with the format it was read as, so a file read as a
// different format than meant says so.
[[noreturn]] void rethrowNamed(const GraphFileError& e, GraphFormat format)
{
    // Adds the closing full stop, so a reader's own message should end without one.
    throw GraphFileError(std::string(e.what()) + " (read as " + formatName(format).readAs + ").");
}

// The reading has to happen inside this try, so callers pass a lambda and not a finished outcome.
// rethrowNamed never returns, which is why nothing follows the catch.
template <class Read>
ReadOutcome named(GraphFormat format, Read read)
{
    try {
        return read();
    } catch (const GraphFileError& e) {
        rethrowNamed(e, format);
    }
}

// Both readings of three lines of three fields: the matrix when it holds
// with an empty diagonal, else the edge list. When neither holds, the
// error of the matrix, unless its lines make no square.
ReadOutcome matrixOrEdgeList(std::string_view text, const ReadAnswers& answers, SearchControl* control)
{
    // Filled by both handlers below, so it is set whenever matrix is empty; the last rethrow
    // relies on that.
    std::optional<GraphFileError> matrixError;
    bool noSquare = false;
    std::optional<ReadOutcome> matrix;
    try {
        MatrixFacts facts;
        matrix = readMatrix(text, answers, control, &facts);
        // A directed matrix may as well be three edges.
        const bool directed = matrix->question && matrix->question->kind == ReadQuestion::Directed;
        // Lines "0 5 7", "5 0 2", "7 2 0" have an empty diagonal and mirror each other, so the
        // matrix is returned here. Lines "1 2 5", "2 3 4", "1 3 7" put 1, 3 and 7 on the diagonal,
        // so the edge list is tried first. A question other than the one about direction is passed
        // on at once, whatever the diagonal.
        if ((facts.diagonal == 0 && !directed) || (matrix->question && !directed)) return std::move(*matrix);
    } catch (const MatrixShapeError& e) {
        matrixError = e;
        noSquare = true;
    } catch (const GraphFileError& e) {
        matrixError = e;
    }
    try {
        return readEdgeList(text, answers, control);
    } catch (const GraphFileError& e) {
        // The matrix did hold, only with a filled diagonal or a question about direction, so it is
        // preferred to an error.
        if (matrix) return std::move(*matrix);
        if (noSquare) rethrowNamed(e, GraphFormat::EdgeList);
        rethrowNamed(*matrixError, GraphFormat::Matrix);
    }
}

}  // namespace

ReadOutcome readGraphText(std::string_view text, std::string_view extension, const ReadAnswers& answers,
                          SearchControl* control)
{
    GraphBytes bytes{std::string(text)};
    return readGraphText(bytes, extension, answers, control);
}

ReadOutcome readGraphText(GraphBytes& bytes, std::string_view extension, const ReadAnswers& answers,
                          SearchControl* control)
{
    // Arrays are binary: read before any text is looked for.
    if (isNpy(bytes.view())) return named(GraphFormat::Npy, [&] { return readNpy(bytes.view(), answers, control); });
    // Has to precede refuseNonText: an .npz file is a zip archive, and archives are refused there.
    if (isNpz(bytes.view())) return named(GraphFormat::Npz, [&] { return readNpz(bytes.view(), answers, control); });
    refuseNonText(bytes.view(), extension);
    // Decoding may convert bytes in place, so every test on the raw bytes comes before it.
    const std::string_view text = decodeText(bytes).text;
    const GraphFormat format = detectFormat(text, extension);
    switch (format) {
    case GraphFormat::Matrix:
        return named(format, [&] { return readMatrix(text, answers, control); });
    case GraphFormat::EdgeList:
        return named(format, [&] { return readEdgeList(text, answers, control); });
    case GraphFormat::MatrixOrEdgeList:
        return matrixOrEdgeList(text, answers, control);
    case GraphFormat::NetworkxLines:
        return named(format, [&] { return readNetworkxLines(text, answers, control); });
    case GraphFormat::MatrixMarket:
        return named(format, [&] { return readMatrixMarket(text, answers, control); });
    case GraphFormat::Dimacs:
        return named(format, [&] { return readDimacs(text, answers, control); });
    case GraphFormat::Graphml:
        return named(format, [&] { return readGraphml(text, answers, control); });
    case GraphFormat::Gml:
        return named(format, [&] { return readGml(text, answers, control); });
    case GraphFormat::Pajek:
        return named(format, [&] { return readPajek(text, answers, control); });
    case GraphFormat::AdjacencyList:
        return named(format, [&] { return readAdjacencyList(text, answers, control); });
    case GraphFormat::MultilineAdjacencyList:
        return named(format, [&] { return readMultilineAdjacencyList(text, answers, control); });
    case GraphFormat::Lgl:
        return named(format, [&] { return readLgl(text, answers, control); });
    case GraphFormat::Npy:
    case GraphFormat::Npz:
        break;  // read above, from the bytes
    }
    return {};
}

ReadOutcome readGraph(ByteSource& source, std::string_view extension, const ReadAnswers& answers,
                      SearchControl* control)
{
    GraphBytes bytes = readAllBytes(source, control);
    return readGraphText(bytes, extension, answers, control);
}

}  // namespace velorn
