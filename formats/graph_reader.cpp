#include "formats/graph_reader.h"

#include "formats/dimacs_reader.h"
#include "formats/edge_list_reader.h"
#include "formats/gml_reader.h"
#include "formats/graph_format.h"
#include "formats/graphml_reader.h"
#include "formats/matrix_market_reader.h"
#include "formats/matrix_reader.h"
#include "formats/networkx_lines_reader.h"
#include "formats/pajek_reader.h"
#include "text/text_encoding.h"

namespace velorn {

namespace {

// The message with the format it was read as, so a file read as a
// different format than meant says so.
[[noreturn]] void rethrowNamed(const GraphFileError& e, const std::string& format)
{
    const char* article = format.starts_with("edge") ? "an " : "a ";
    throw GraphFileError(std::string(e.what()) + " (read as " + article + format + ").");
}

template <class Read>
ReadOutcome named(const std::string& format, Read read)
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
    std::optional<GraphFileError> matrixError;
    std::optional<ReadOutcome> matrix;
    try {
        matrix = readMatrix(text, answers, control);
        bool diagonal = false;
        for (const std::string& n : matrix->notes) diagonal |= n.find("on the diagonal") != std::string::npos;
        if (!diagonal || matrix->question) return std::move(*matrix);
    } catch (const GraphFileError& e) {
        matrixError = e;
    }
    try {
        return readEdgeList(text, control);
    } catch (const GraphFileError& e) {
        if (matrix) return std::move(*matrix);
        const std::string m = matrixError->what();
        if (m.starts_with("has ragged") || m.starts_with("is not square")) rethrowNamed(e, "edge list");
        rethrowNamed(*matrixError, "weight matrix");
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
    refuseNonText(bytes.view(), extension);
    const std::string_view text = decodeText(bytes).text;
    ReadOutcome out;
    switch (detectFormat(text, extension)) {
    case GraphFormat::Matrix:
        out = named("weight matrix", [&] { return readMatrix(text, answers, control); });
        break;
    case GraphFormat::EdgeList:
        out = named("edge list", [&] { return readEdgeList(text, control); });
        break;
    case GraphFormat::MatrixOrEdgeList:
        out = matrixOrEdgeList(text, answers, control);
        break;
    case GraphFormat::NetworkxLines:
        out = named("NetworkX edge list", [&] { return readNetworkxLines(text, control); });
        break;
    case GraphFormat::MatrixMarket:
        out = named("Matrix Market file", [&] { return readMatrixMarket(text, control); });
        break;
    case GraphFormat::Dimacs:
        out = named("DIMACS shortest-path file", [&] { return readDimacs(text, control); });
        break;
    case GraphFormat::Graphml:
        out = named("GraphML file", [&] { return readGraphml(text, answers, control); });
        break;
    case GraphFormat::Gml:
        out = named("GML file", [&] { return readGml(text, control); });
        break;
    case GraphFormat::Pajek:
        out = named("Pajek file", [&] { return readPajek(text, control); });
        break;
    }
    return out;
}

ReadOutcome readGraph(ByteSource& source, std::string_view extension, const ReadAnswers& answers,
                      SearchControl* control)
{
    GraphBytes bytes = readAllBytes(source, control);
    return readGraphText(bytes, extension, answers, control);
}

}  // namespace velorn
