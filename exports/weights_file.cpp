#include "exports/weights_file.h"

#include <new>

#include "document/input_block.h"
#include "document/matrix_tables.h"
#include "exports/table_text.h"
#include "formats/graph_format.h"
#include "formats/graph_reader.h"
#include "formats/graph_writers.h"
#include "formats/graphml_writer.h"
#include "text/int_text.h"
#include "text/text_sink.h"

namespace velorn {

std::string fileErrorText(const std::string& path, const std::string& message)
{
    std::string s = path + ": " + message;
    // The error box's rule: a full stop when the last character sorts after ".".
    if (!s.empty() && static_cast<unsigned char>(s.back()) > '.') s += '.';
    return s;
}

WeightsFile readWeightsFile(const std::string& path, std::optional<bool> labels)
{
    WeightsFile out;
    char buf[16];
    ReadAnswers answers;
    answers.labels = labels;
    try {
        FileSource source(path);
        GraphBytes bytes = readAllBytes(source);
        ReadOutcome r = readGraphText(bytes, extensionOf(path, buf), answers);
        if (r.question) {
            std::string text = r.question->text;
            if (r.question->kind == ReadQuestion::Labels) text += "\nAnswer with --labels yes or --labels no.";
            out.error = fileErrorText(path, text);
            return out;
        }
        out.graph = std::move(r.graph);
        out.names = std::move(r.names);
        out.notes = std::move(r.notes);
    } catch (const GraphFileError& e) {
        out.error = fileErrorText(path, e.what());
    } catch (const std::bad_alloc&) {
        out.error = fileErrorText(path, "not enough memory to open it");
    }
    return out;
}

bool isWeightsExtension(const std::string& e)
{
    for (const char* x : {"csv", "tsv", "txt", "mtx", "gr", "graphml", "gml", "net"})
        if (e == x) return true;
    return false;
}

void writeWeightsAs(const std::string& e, const Graph& g, const VertexNames& names, TextSink& out)
{
    if (e == "csv" || e == "tsv" || e == "txt") {
        MatrixTables t;
        startUp(t);
        applyVertexCount(t, FormatInt(g.n));
        loadGraph(t.StringGrid1, g);
        if (e == "txt") writeEdgeList(t.StringGrid1, g.n, out, nullptr, names);
        else writeWeightMatrix(t.StringGrid1, g.n, out, nullptr, names, e == "tsv" ? '\t' : ',');
    } else if (e == "mtx") {
        writeMatrixMarket(g, out);
    } else if (e == "gr") {
        writeDimacs(g, out);
    } else if (e == "graphml") {
        writeGraphml(g, names, out);
    } else if (e == "gml") {
        writeGml(g, names, out);
    } else if (e == "net") {
        writePajek(g, names, out);
    }
}

}  // namespace velorn
