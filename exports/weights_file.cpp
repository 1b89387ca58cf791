/*
 * Turns a weight file into a graph with names and notes, or into one error text, and writes a
 * graph back in the format an extension names. Reading loads the bytes once and parses them, a
 * second time when the ids are in doubt; GraphFileError and lack of memory end up in the result
 * instead of being thrown. Writing picks the writer by comparing the extension, so the list of
 * extensions, the test for names and that chain have to change together.
 */
#include "exports/weights_file.h"

#include <iterator>
#include <new>

#include "document/input_block.h"
#include "document/table.h"
#include "exports/table_text.h"
#include "formats/graph_format.h"
#include "formats/graph_reader.h"
#include "formats/graph_writers.h"
#include "formats/graphml_writer.h"
#include "text/text_sink.h"

namespace velorn {

std::string fileErrorText(const std::string& path, const std::string& message)
{
    // The cast below makes bytes above 127, as in UTF-8 text, sort after "." even where char is
    // signed. A message ending in a letter or "?" gains a stop; one ending in ".", ")" or a quote
    // does not.
    std::string s = path + ": " + message;
    // The error box's rule: a full stop when the last character sorts after ".".
    if (!s.empty() && static_cast<unsigned char>(s.back()) > '.') s += '.';
    return s;
}

WeightsFile readWeightsFile(const std::string& path, const ReadAnswers& given)
{
    WeightsFile out;
    char buf[16];
    ReadAnswers answers = given;
    try {
        FileSource source(path);
        GraphBytes bytes = readAllBytes(source);
        ReadOutcome r = readGraphText(bytes, extensionOf(path, buf), answers);
        std::string idsNote;
        // The bytes are still in memory, so the second reading differs only in the answer about
        // ids.
        if (r.question && r.question->kind == ReadQuestion::Ids) {
            // Without --ids, ids in doubt are names, and standard error says so.
            const std::string reason = r.question->text.substr(r.question->text.find("\n\n") + 2);
            idsNote = reason + " They were read as names; --ids numbers reads them as vertex numbers.";
            answers.idsAreNumbers = false;
            r = readGraphText(bytes, extensionOf(path, buf), answers);
        }
        // The second reading may raise a question of another kind, so this is tested after it. The
        // graph is then left empty.
        if (r.question) {
            std::string text = r.question->text;
            switch (r.question->kind) {
            case ReadQuestion::Labels: text += "\nAnswer with --labels yes or --labels no."; break;
            case ReadQuestion::Directed: text += "\nGive --undirected to read it so."; break;
            case ReadQuestion::Ids: text += "\nAnswer with --ids names or --ids numbers."; break;
            case ReadQuestion::WeightAttribute: break;
            }
            out.error = fileErrorText(path, text);
            return out;
        }
        out.graph = std::move(r.graph);
        out.names = std::move(r.names);
        out.notes = std::move(r.notes);
        // Goes ahead of the reader's own notes.
        if (!idsNote.empty()) out.notes.insert(out.notes.begin(), idsNote);
    } catch (const GraphFileError& e) {
        out.error = fileErrorText(path, e.what());
    } catch (const std::bad_alloc&) {
        out.error = fileErrorText(path, "not enough memory to open it");
    }
    return out;
}

namespace {

constexpr const char* kWeightsExtensions[] = {"csv", "tsv", "txt", "mtx", "gr", "graphml", "gml", "net"};

}  // namespace

bool isWeightsExtension(const std::string& e)
{
    for (const char* x : kWeightsExtensions)
        if (e == x) return true;
    return false;
}

std::string weightsExtensions()
{
    std::string s;
    const size_t n = std::size(kWeightsExtensions);
    // With eight entries, k = 0 gets no separator, 1 to 6 get ", " and 7 gets " or ".
    for (size_t k = 0; k < n; ++k)
        s += std::string(k == 0 ? "" : k + 1 == n ? " or " : ", ") + "." + kWeightsExtensions[k];
    return s;
}

// An unknown extension yields true as well, so isWeightsExtension has to be asked first.
bool keepsNames(const std::string& e) { return e != "mtx" && e != "gr"; }

// An extension outside the list writes nothing and raises no error.
void writeWeightsAs(const std::string& e, const Graph& g, const VertexNames& names, TextSink& out)
{
    if (e == "csv" || e == "tsv" || e == "txt") {
        // A table of its own, reporting to nobody: the input block as Save
        // weights finds it.
        Table input(g.n + 1, g.n + 1);
        loadGraph(input, g);
        if (e == "txt") writeEdgeList(input, g.n, out, nullptr, names);
        else writeWeightMatrix(input, g.n, out, nullptr, names, e == "tsv" ? '\t' : ',');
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
