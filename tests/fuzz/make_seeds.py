#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/seed-*).

Each target reads its input with libFuzzer's FuzzedDataProvider: numbers
and choices from the end of the input, strings from the start. Seed builds
inputs the same way, so each seed says in words what it drives: for the
reader target, one seed per branch of each reader that a file can reach
(the errors above all), long lines and large declared sizes; for the
others, each command, writer and search.

Run it from anywhere with /usr/bin/python3; it replaces the made-* files
and leaves the others (regress-* findings, seed-* inputs kept from runs)
alone.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


class Seed:
    """An input as FuzzedDataProvider takes it apart."""

    def __init__(self):
        self.front = b""  # strings, in the order they are taken
        self.back = []    # numbers, in the order they are taken (from the end)

    def integral(self, value, lo, hi):
        """ConsumeIntegralInRange(lo, hi) == value."""
        span = hi - lo
        v = value - lo
        assert 0 <= v <= span
        count = 0
        while count < 8 and (span >> (8 * count)) > 0:
            count += 1
        # Taken from the end, the first byte taken being the most significant.
        raw = v.to_bytes(count, "big") if count else b""
        self.back.append(raw)
        return self

    def byte(self, value):
        return self.integral(value, 0, 255)

    def boolean(self, value):
        return self.byte(1 if value else 0)

    def pick(self, options, value):
        return self.integral(options.index(value), 0, len(options) - 1)

    def string(self, text, max_length):
        """ConsumeRandomLengthString(max_length) == text."""
        data = text.encode() if isinstance(text, str) else text
        assert len(data) <= max_length
        out = data.replace(b"\\", b"\\\\")
        if len(data) < max_length:
            out += b"\\x"  # a backslash and another character end it
        self.front += out
        return self

    def rest(self, text):
        """ConsumeRemainingBytesAsString() == text: whatever is left."""
        self.front += text.encode() if isinstance(text, str) else text
        return self

    def bytes(self):
        tail = b"".join(reversed(self.back))
        return self.front + tail


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "made-" + name), "wb") as f:
        f.write(data)


def clear(target):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("made-"):
            os.remove(os.path.join(folder, name))


# ------------------------------------------------------------ graph_text_fuzz

EXTENSIONS = ["", "csv", "txt", "mtx", "gr", "graphml", "gml", "net", "xlsx",
              "lgl", "adjlist", "dot", "json", "ods", "bz2", "paj", "bmp"]
PASTE, CHANGING, LONG, FILE = 0, 1, 2, 3


def file_seed(text, ext="", answers=0):
    return Seed().integral(FILE, 0, 4).pick(EXTENSIONS, ext).byte(answers).rest(text).bytes()


def write_each_answer(target, name, text, ext=""):
    """The file with no answer, then with each answer a question can get."""
    for answers in (0, 1, 3):
        write(target, "%s-%d" % (name, answers), file_seed(text, ext, answers))


def long_seed(head, piece, count, tail="", ext="", answers=0):
    k = count.bit_length() - 1
    most = 20 if k > 10 else 10
    s = Seed().integral(LONG, 0, 4).pick(EXTENSIONS, ext).byte(answers)
    s.integral(15 if most == 20 else 0, 0, 15).integral(k, 0, most)
    s.integral(count - (1 << k), 0, (1 << k) - 1)
    return s.string(head, 256).string(piece, 32).rest(tail).bytes()


MM = "%%MatrixMarket matrix coordinate integer symmetric\n"
GRAPHML = '<graphml><key id="w" for="edge" attr.name="weight" attr.type="int"/><graph>'

# One file per branch: what it is, the text, the extension it comes with.
FILES = [
    # Matrices
    ("matrix", ",5,\n5,,7\n,7,\n", ""),
    ("matrix-blanks", "0 5 ~ -\n5 0 inf 2\n~ inf 0 \u221e\n- 2 \u221e 0\n", ""),
    ("matrix-labels", ",a,b,c\nb,5,,7\na,,5,\nc,,7,\n", "csv"),
    ("matrix-labels-from-zero", ",0,1,2\n0,0,5,0\n1,5,0,7\n2,0,7,0\n", ""),
    ("matrix-labels-question", ",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n", ""),
    ("matrix-no-corner", "1;2;3\n1;;2;\n2;2;;9\n3;;9;\n", ""),
    ("matrix-label-row", "a b c d\n0 2 0 0\n2 0 9 0\n0 9 0 0\n0 0 0 0\n", ""),
    ("matrix-label-column", "a,,2,,\nb,2,,9,\nc,,9,,\nd,,,,\n", ""),
    ("matrix-upper", "0,5,0\n0,0,7\n0,0,0\n", ""),
    ("matrix-lower", "0 0 0\n5 0 0\n0 7 0\n", ""),
    ("matrix-one-sided-both", "0,5,0\n0,0,0\n3,0,0\n", ""),
    ("matrix-asymmetric", ",5\n6,\n", ""),
    ("matrix-ragged", ",5,\n5,\n,7,\n", ""),
    ("matrix-not-square", ",5,1,1\n5,,7,1\n", ""),
    ("matrix-one-vertex", "5\n", ""),
    ("matrix-trailing-empty", "0,5,0\n5,0,7\n0,7,0\n,,\n,,\n", ""),
    ("matrix-trailing-columns", "0,5,0,,\n5,0,7,,\n0,7,0,,\n", ""),
    ("matrix-empty-rows-between", "0,5\n,\n5,0\n", ""),
    ("matrix-diagonal", "x,4\n4,junk\n", ""),
    ("matrix-decimals", "0;31,0;0\n31,0;0;7\n0;7;0\n", ""),
    ("matrix-fraction", ",2.5\n2.5,\n", ""),
    ("matrix-too-heavy", ",10000\n10000,\n", ""),
    ("matrix-negative", ",-3\n-3,\n", ""),
    ("matrix-labels-mismatch", ",a,b\nc,,1\nd,1,\n", ""),
    ("matrix-labels-twice", ",a,a,b\na,,1,\na,1,,\nb,,,\n", ""),
    ("matrix-labels-numbers-gaps", "node,1,5,7\n1,,2,\n5,2,,3\n7,,3,\n", ""),
    ("matrix-labels-out-of-order", ",1,2,3\n2,,2,\n1,2,,9\n3,,9,\n", ""),
    ("matrix-separators-only", ",,,\n,,,\n", ""),
    ("matrix-square-empty", ",,\n,,\n,,\n", ""),
    ("matrix-quoted", '"",5\n"5",""\n', ""),
    ("matrix-hex", ",$A\n$A,\n", ""),
    ("matrix-huge-number", ",1" + "0" * 400 + "\n1" + "0" * 400 + ",\n", ""),
    ("matrix-big-exponent", ",1e999999\n1e999999,\n", ""),
    # Edge lists
    ("edges", "1 2 5\n2 3 7\n3 4 1\n4 1 2\n", ""),
    ("edges-header", "source,target,weight\n1,2,5\n2,3,7\n", "csv"),
    ("edges-header-any-order", "Weight;To;From\n5;2;1\n", ""),
    ("edges-pandas", ",source,target,weight,color\n0,1,2,5,red\n1,2,3,7,blue\n", ""),
    ("edges-many-columns", "a,source,b,target,c,weight,d,e,f,g,h,i,j,k\n" + "x,1,x,2,x,3,x,x,x,x,x,x,x,x\n", ""),
    ("edges-header-unknown", "from node,to node,cost,extra\n1,2,3,4\n", ""),
    ("edges-names", "u v w\nann bob 5\nbob cid 7\ncid ann 1\n", ""),
    ("edges-from-zero", "0 1 5\n1 2 7\n2 3 1\n", ""),
    ("edges-conflict", "1 2 5\n2 1 6\n3 4 1\n4 5 1\n", ""),
    ("edges-same-twice", "u v w\n1 2 5\n2 1 5\n4 3 1\n", ""),
    ("edges-self-loop", "1 1 5\n1 2 3\n2 3 1\n3 4 1\n", ""),
    ("edges-short-line", "u,v,w\n1,2,3\n1,2\n", ""),
    ("edges-long-line", "u,v,w\n1,2,3\n1,2,3,4,5\n1,3,3\n", ""),
    ("edges-missing-weight", "u,v,w\n1,2,\n", ""),
    ("edges-missing-vertex", "u,v,w\n,2,3\n", ""),
    ("edges-empty-fields", "u,v,w\n1,2,3\n,,\n", ""),
    ("edges-only-empty-fields", "u,v,w\n,,\n,,\n", ""),
    ("edges-header-only", "u,v,w\n", ""),
    ("edges-vertex-too-large", "u v w\n1 10000 3\n", ""),
    ("edges-vertex-fraction", "u v w\n1.5 2 3\n", ""),
    ("edges-too-many-names", "u v w\n" + "".join("n%d m%d 1\n" % (k, k) for k in range(5001)), ""),
    ("edges-bad-weight", "u v w\n1 2 x\n", ""),
    ("edges-decimal-comma", "u;v;w\n1;2;31,0\n", ""),
    ("edges-tabs", "1\t2\t5\n2\t3\t7\n3\t4\t1\n4\t1\t2\n", ""),
    # NetworkX lines
    ("networkx", "1 2 {'weight': 80}\n2 3 {'weight': 7}\n", ""),
    ("networkx-no-weight", "1 2 {}\n2 3 {'color': 'red'}\n", ""),
    ("networkx-bad-weight", "1 2 {'weight': }\n", ""),
    ("networkx-bad-line", "1 2 {'weight': 3}\n1 {'weight': 3}\n", ""),
    ("networkx-double-quotes", '1 2 {"weight": 3}\n', ""),
    # Matrix Market
    ("mtx", MM + "3 3 2\n2 1 5\n3 2 7\n", "mtx"),
    ("mtx-general", "%%MatrixMarket matrix coordinate integer general\n3 3 4\n2 1 5\n1 2 5\n3 2 7\n2 3 7\n", ""),
    ("mtx-array", "%%MatrixMarket matrix array integer symmetric\n2 2\n0\n5\n0\n", ""),
    ("mtx-array-general", "%%MatrixMarket matrix array real general\n2 2\n0\n5.0\n5.0\n0\n", ""),
    ("mtx-pattern", "%%MatrixMarket matrix coordinate pattern symmetric\n3 3 2\n2 1\n3 2\n", ""),
    ("mtx-no-entries", MM + "4 4 0\n", ""),
    ("mtx-bad-banner", "%%MatrixMarket tensor\n", ""),
    ("mtx-bad-format", "%%MatrixMarket matrix dense integer symmetric\n", ""),
    ("mtx-complex", "%%MatrixMarket matrix coordinate complex symmetric\n", ""),
    ("mtx-skew", "%%MatrixMarket matrix coordinate integer skew-symmetric\n", ""),
    ("mtx-array-pattern", "%%MatrixMarket matrix array pattern general\n", ""),
    ("mtx-no-size", MM + "% only a comment\n", ""),
    ("mtx-bad-size-line", MM + "3 3\n", ""),
    ("mtx-not-a-size", MM + "3 x 2\n", ""),
    ("mtx-long-size", MM + "3333333333333 3 2\n", ""),
    ("mtx-not-square", MM + "3 4 1\n", ""),
    ("mtx-too-large", MM + "2000000000 2000000000 1\n1 2 3\n", ""),
    ("mtx-max-int", MM + "2147483647 2147483647 1\n1 2 3\n", ""),
    ("mtx-one-vertex", MM + "1 1 0\n", ""),
    ("mtx-bad-entry", MM + "3 3 1\n2 1\n", ""),
    ("mtx-outside", MM + "3 3 1\n4 1 5\n", ""),
    ("mtx-array-bad", "%%MatrixMarket matrix array integer general\n2 2\n0 1\n", ""),
    ("mtx-array-too-many", "%%MatrixMarket matrix array integer symmetric\n2 2\n0\n5\n0\n1\n", ""),
    ("mtx-short", MM + "3 3 5\n2 1 5\n", ""),
    ("mtx-diagonal", MM + "3 3 2\n1 1 5\n2 1 5\n", ""),
    ("mtx-decimal", "%%MatrixMarket matrix coordinate real symmetric\n2 2 1\n2 1 5.0\n", ""),
    ("mtx-bad-weight", MM + "2 2 1\n2 1 0.5\n", ""),
    ("mtx-no-extension", "not a banner\n", "mtx"),
    # DIMACS
    ("dimacs", "c a graph\np sp 3 4\na 1 2 5\na 2 1 5\na 2 3 7\na 3 2 7\n", "gr"),
    ("dimacs-no-arcs", "p sp 3 0\n", ""),
    ("dimacs-bad-p", "p sp 3\n", "gr"),
    ("dimacs-second-p", "p sp 3 1\np sp 3 1\n", ""),
    ("dimacs-bad-count", "p sp x 1\n", ""),
    ("dimacs-bad-arcs", "p sp 3 x\n", ""),
    ("dimacs-too-many", "p sp 2147483647 1\na 1 2 3\n", ""),
    ("dimacs-one-vertex", "p sp 1 0\n", "gr"),
    ("dimacs-arc-first", "c x\na 1 2 3\np sp 3 1\n", "gr"),
    ("dimacs-other-line", "p sp 3 1\nx 1 2 3\n", ""),
    ("dimacs-bad-arc", "p sp 3 1\na 1 2\n", ""),
    ("dimacs-arc-outside", "p sp 3 1\na 1 4 2\n", ""),
    ("dimacs-arc-not-number", "p sp 3 1\na 1 b 2\n", ""),
    ("dimacs-loop", "p sp 3 1\na 2 2 2\n", ""),
    ("dimacs-short", "p sp 3 2\na 1 2 3\n", ""),
    ("dimacs-no-p", "c only\n", "gr"),
    ("dimacs-bad-weight", "p sp 3 1\na 1 2 0\n", ""),
    # Pajek
    ("pajek", '*Vertices 3\n1 "a"\n2 "b c"\n3 "d"\n*Edges\n1 2 5\n2 3\n', "net"),
    ("pajek-arcs", "*Network x\n*Vertices 3\n*Arcs\n1 2 5\n2 3 1.0\n", ""),
    ("pajek-no-count", "*Vertices\n", ""),
    ("pajek-bad-count", "*Vertices x\n", ""),
    ("pajek-too-many", "*Vertices 2000000000\n*Edges\n1 2 1\n", ""),
    ("pajek-zero", "*Vertices 0\n", ""),
    ("pajek-edges-first", "*Edges\n1 2 3\n", "net"),
    ("pajek-other-section", "*Vertices 3\n*Matrix\n", ""),
    ("pajek-before", "1 2 3\n*Vertices 3\n", "net"),
    ("pajek-vertex-outside", "*Vertices 3\n4 \"x\"\n", ""),
    ("pajek-vertex-missing", "*Vertices 3\n\"x\"\n", ""),
    ("pajek-short-edge", "*Vertices 3\n*Edges\n1\n", ""),
    ("pajek-edge-outside", "*Vertices 3\n*Edges\n1 5 2\n", ""),
    ("pajek-loop", "*Vertices 3\n*Edges\n2 2 2\n", ""),
    ("pajek-same-label", '*Vertices 3\n1 "a"\n2 "a"\n*Edges\n1 2\n', ""),
    ("pajek-no-vertices", "% nothing\n", "net"),
    ("pajek-bad-weight", "*Vertices 3\n*Edges\n1 2 x\n", ""),
    ("pajek-description", "*Description x\n*Vertices 2\n*Edges\n1 2 1\n", ""),
    # GML
    ("gml", 'graph [\n directed 0\n node [ id 1 label "a" ]\n node [ id 2 label "b" ]\n'
            ' edge [ source 1 target 2 weight 5 ]\n]\n', "gml"),
    ("gml-ids", "graph [ node [ id 0 ] node [ id 1 ] node [ id 2 ] edge [ source 0 target 1 ] "
                "edge [ source 1 target 2 weight 3.0 ] ]", ""),
    ("gml-creator", 'Creator "x"\nVersion 1\ngraph [ node [ id 1 ] node [ id 2 ] ]\n', ""),
    ("gml-no-graph", "Creator \"x\"\n", "gml"),
    ("gml-graph-no-list", "graph 5\n", "gml"),
    ("gml-key-expected", "[ x ]\n", "gml"),
    ("gml-cut-short", "graph [ node [ id 1 ]", ""),
    ("gml-value-as-key", "graph [ 5 ]", ""),
    ("gml-key-in-node", "graph [ node [ 5 ] ]", ""),
    ("gml-no-value", "graph [ node [ id ] ]", ""),
    ("gml-nested", "graph [ node [ id 1 graphics [ x 1 y 2 ] ] node [ id 2 ] x [ y [ z 1 ] ] ]", ""),
    ("gml-deep", "graph [ " + "a [ " * 40 + "]" * 40 + " ]", ""),
    ("gml-string-never-ends", 'graph [ node [ id 1 label "a ] ]', ""),
    ("gml-comment", "# comment\ngraph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 ] ]", ""),
    ("gml-entities", 'graph [ node [ id 1 label "&quot;a&amp;" ] node [ id 2 label "&lt;b&gt;&apos;&x;" ] ]', ""),
    ("gml-no-id", "graph [ node [ label \"a\" ] ]", ""),
    ("gml-id-twice", "graph [ node [ id 1 ] node [ id 1 ] ]", ""),
    ("gml-same-label", 'graph [ node [ id 1 label "a" ] node [ id 2 label "a" ] ]', ""),
    ("gml-unknown-node", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 3 ] ]", ""),
    ("gml-loop", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 1 ] ]", ""),
    ("gml-bad-weight", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 weight 0 ] ]", ""),
    ("gml-id-past-limit", "graph [ node [ id 0 ] node [ id 9999 ] ]", ""),
    ("gml-one-node", "graph [ node [ id 1 ] ]", ""),
    ("gml-no-nodes", "graph [ ]", ""),
    # GraphML
    ("graphml", GRAPHML + '<node id="a"/><node id="b"/><edge source="a" target="b"><data key="w">5</data></edge>'
                          "</graph></graphml>", ""),
    ("graphml-names", '<graphml><key id="n" for="node" attr.name="name" attr.type="string"/>'
                      '<key id="d" for="edge" attr.name="weight" attr.type="double"><default>2</default></key>'
                      '<graph><node id="n0"><data key="n">x</data></node><node id="n1"><data key="n">y</data>'
                      '</node><edge source="n0" target="n1"/></graph></graphml>', "graphml"),
    ("graphml-other-numeric", '<graphml><key id="c" for="edge" attr.name="cost" attr.type="long"/><graph>'
                              '<node id="1"/><node id="2"/><edge source="1" target="2"><data key="c">3</data>'
                              "</edge></graph></graphml>", ""),
    ("graphml-question", '<graphml><key id="c" for="edge" attr.name="cost" attr.type="long"/>'
                         '<key id="l" for="all" attr.name="len" attr.type="float"/><graph><node id="1"/>'
                         '<node id="2"/><edge source="1" target="2"><data key="c">3</data><data key="l">4</data>'
                         "</edge></graph></graphml>", ""),
    ("graphml-no-weights", '<graphml><graph><node id="1"/><node id="2"/><edge source="1" target="2"/></graph></graphml>', ""),
    ("graphml-edge-no-weight", GRAPHML + '<node id="1"/><node id="2"/><edge source="1" target="2"/></graph></graphml>', ""),
    ("graphml-bad-weight", GRAPHML + '<node id="1"/><node id="2"/><edge source="1" target="2"><data key="w">x</data>'
                                     "</edge></graph></graphml>", ""),
    ("graphml-not-graphml", "<?xml version=\"1.0\"?>\n<root/>", "graphml"),
    ("graphml-two-graphs", "<graphml><graph></graph><graph></graph></graphml>", ""),
    ("graphml-hyperedge", "<graphml><graph><hyperedge/></graph></graphml>", ""),
    ("graphml-no-nodes", "<graphml><graph></graph></graphml>", ""),
    ("graphml-unknown-node", GRAPHML + '<node id="1"/><node id="2"/><edge source="1" target="3"/></graph></graphml>', ""),
    ("graphml-node-no-id", "<graphml><graph><node/></graph></graphml>", ""),
    ("xml-doctype", '<!DOCTYPE x [<!ENTITY a "b">]><graphml/>', "graphml"),
    ("xml-markup", "<graphml><!ELEMENT x></graphml>", ""),
    ("xml-cdata", "<graphml><graph><![CDATA[x]]></graph><![CDATA[never", ""),
    ("xml-text-outside", "<graphml></graphml> x", ""),
    ("xml-close-mismatch", "<graphml><graph></node></graphml>", ""),
    ("xml-close-no-end", "<graphml></graphml", ""),
    ("xml-second-root", "<graphml></graphml><graphml/>", ""),
    ("xml-lt-alone", "<graphml>< </graphml>", ""),
    ("xml-tag-never-ends", "<graphml><graph", ""),
    ("xml-bad-attribute", "<graphml =\"x\"/>", ""),
    ("xml-no-value", "<graphml a/>", ""),
    ("xml-no-quotes", "<graphml a=x/>", ""),
    ("xml-value-never-ends", "<graphml a=\"x/>", ""),
    ("xml-lt-in-value", "<graphml a=\"<\"/>", ""),
    ("xml-deep", "<graphml>" + "<a>" * 300 + "</a>" * 300 + "</graphml>", ""),
    ("xml-cut-short", "<graphml><graph>", ""),
    ("xml-entities", '<graphml a="&lt;&gt;&amp;&quot;&apos;&#65;&#x42;"><!-- c --><?pi x?></graphml>', ""),
    ("xml-bad-entity", "<graphml a=\"&bogus;\"/>", ""),
    ("xml-amp-alone", "<graphml a=\"& x\"/>", ""),
    ("xml-bad-reference", "<graphml a=\"&#xZZ;\"/>", ""),
    ("xml-reference-zero", "<graphml a=\"&#0;\"/>", ""),
    ("xml-no-root", "<!-- only -->", "graphml"),
    ("xml-other", "<root/>", ""),
    ("html", "<!DOCTYPE html><html></html>", ""),
    # What is no graph text
    ("json", '{"nodes": []}', ""),
    ("json-list", "[1, 2]", ""),
    ("xlsx", "PK\x03\x04rest", "xlsx"),
    ("zip", "PK\x03\x04rest", ""),
    ("ods", "PK\x03\x04rest", ""),
    ("xls", "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1rest", ""),
    ("pdf", "%PDF-1.4\n", ""),
    ("gif", "GIF89a....", ""),
    ("bmp", "BM....", ""),
    ("webp", "RIFF....WEBP", ""),
    ("gzip", "\x1f\x8b\x08", ""),
    ("xz", "\xfd7zXZ", ""),
    ("utf16", "\ufeff,5\n5,\n".encode("utf-16-le").decode("latin-1"), ""),
    ("utf16-big", "\ufeff,5\n5,\n".encode("utf-16-be").decode("latin-1"), ""),
    ("utf16-odd", "\xff\xfe,\x00,", ""),
    ("utf16-broken", "\xff\xfe\x00\xd8,\x00", ""),
    ("utf16-no-mark", ",\x005\x00\n\x005\x00,\x00\n\x00", ""),
    ("zero-byte", "1,2\n2,\x00,\n", ""),
    ("not-utf8", "1,2\n\xff\xfe,\n", ""),
    ("bom", "\ufeff,5\n5,\n", ""),
    ("empty", "", ""),
    ("comments-only", "# nothing\n% here\n", ""),
    # Told by the start, or named by the extension alone
    ("dot-block-comment", "/* c */ graph { a -- b }", ""),
    ("dot-line-comments", "// c\n# d\ndigraph { a -> b }", ""),
    ("dot-strict", "strict graph { a -- b }", ""),
    ("dot-comment-open", "/* never closed", ""),
    ("dot-comment-line-open", "// no line end", ""),
    ("dot-bracket-first", "graph [ { ]", ""),
    ("dot-by-extension", "a b 1\n", "dot"),
    ("png", "\x89PNG\r\n\x1a\n....", ""),
    ("jpeg", "\xff\xd8\xff....", ""),
    ("tiff-little", "II*\x00....", ""),
    ("tiff-big", "MM\x00*....", ""),
    ("gif87", "GIF87a....", ""),
    ("bmp-by-extension", "BM....", "bmp"),
    ("bzip2", "BZh91AY", "bz2"),
    ("ods-by-extension", "PK\x03\x04rest", "ods"),
    ("json-by-extension", "[[0, 1], [1, 0]]", "json"),
    ("xml-by-extension", "<root/>", "graphml"),
    ("html-tag", "<html><body></body></html>", ""),
    ("leda", "LEDA.GRAPH\nstring\nint\n-1\n", ""),
    ("gml-version-first", "Version 1\ngraph\n[ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 ] ]", ""),
    ("gml-word-without-list", "graph x\n1,2\n", ""),
    ("pajek-network", "*Network x\n*Vertices 2\n*Edges\n1 2 3\n", ""),
    ("pajek-by-extension", "*Vertices 2\n*Edges\n1 2 3\n", "paj"),
    ("dimacs-comment-first", "c a comment\n\np sp 2 1\na 1 2 3\na 2 1 3\n", ""),
    ("dimacs-edge-problem", "c x\np edge 3 2\ne 1 2\n", ""),
    ("dimacs-comments-only", "c only\nc more\n", "gr"),
    ("dimacs-p-alone", "p\n", ""),
    ("mtx-without-header", "1 2 3\n", "mtx"),
    ("gml-by-extension", "a b\n", "gml"),
    ("net-by-extension", "a b\n", "net"),
    ("gr-by-extension", "a b\n", "gr"),
    ("graphml-by-extension", "a b\n", "graphml"),
    ("rows-of-four", "1,2,3,4\n2,3,4,5\n3,4,5,6\n4,5,6,7\n5,6,7,8\n6,7,8,9\n", ""),
    ("separator-lines", ",,,\n;;\n,5\n5,\n", ""),
    # LGL and NetworkX adjacency lists
    ("lgl-two-words-in-head", "# a b\nc\n", "lgl"),
    ("lgl-neighbour-first", "c\n# a\nb\n", "lgl"),
    ("lgl-three-words", "# a\nb 1 2\n", "lgl"),
    ("lgl-unweighted", "# a\nb\n# b\nc\n", ""),
    ("lgl-not-percent", "# a\n% x\n# b\nc\n", ""),
    ("lgl-not-weight", "# a\nb x\n# b\nc\n", ""),
    ("lgl-not-head", "# a b\n# c\nd\n", ""),
    ("lgl-one-head", "# a\nb\n", ""),
    ("adjlist-by-extension", "a b c\nb c\n", "adjlist"),
    ("adjlist-multiline-bad-head", "#-\n# GMT x\n# \na 1\nb c\n", ""),
    ("adjlist-multiline-not-count", "a x {}\n", "adjlist"),
    ("adjlist-multiline-brace-in-head", "a 0\nb 1 {'weight': 2}\n", "adjlist"),
    ("adjlist-multiline-bad-weight", "a 1\nb {'weight': x}\n", "adjlist"),
    ("adjlist-multiline-other-data", "a 1\nb {'color': 'red'}\n", "adjlist"),
    ("adjlist-multiline-weighted", "a 2\nb {'weight': 3}\nc {'weight': 4}\nb 0\nc 0\n", "adjlist"),
    ("adjlist-multiline-ends-early", "a 3\nb {}\n", "adjlist"),
    ("adjlist-multiline-empty", "# only\n", "adjlist"),
]


def graph_text_seeds():
    target = "graph_text_fuzz"
    clear(target)
    for name, text, ext in FILES:
        data = text.encode("latin-1") if any(name.startswith(p) for p in ("utf16", "zero", "not-utf8", "xls", "gzip", "xz", "png", "jpeg", "tiff")) else text.encode()
        s = Seed().integral(FILE, 0, 4).pick(EXTENSIONS, ext).byte(0).rest(data)
        write(target, name, s.bytes())
    # Both answers of the questions.
    for answers, tag in ((1, "no"), (3, "yes")):
        write(target, "matrix-labels-question-" + tag,
              file_seed(",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n", "", answers))
    write(target, "graphml-question-answered", file_seed(dict(FILES_BY_NAME)["graphml-question"], "", 1))
    # Branches only an answer, an escape or a one-way arc reaches.
    answered = [
        ("pajek-escaped-label", '*Vertices 2\n1 "a\\"b"\n2 "c\\\\d"\n*Edges\n1 2 3\n', "net"),
        ("pajek-numbers-with-gaps", '*Vertices 3\n1 "10"\n2 "20"\n3 "30"\n*Edges\n1 2 1\n2 3 2\n', "net"),
        ("pajek-labels-from-zero", '*Vertices 2\n1 "1"\n2 "0"\n*Edges\n1 2 4\n', "net"),
        ("dimacs-one-way", "p sp 3 2\na 1 2 5\na 2 3 7\n", "gr"),
        ("dimacs-two-weights", "p sp 2 2\na 1 2 5\na 2 1 6\n", "gr"),
        ("dimacs-other-problem", "p max 3 1\na 1 2 3\n", ""),
        ("gml-directed", "graph [ directed 1 node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 weight 3 ] ]", ""),
        ("gml-numeric-entities", 'graph [ node [ id 1 label "&#233;&#x41;&#0;&#xD800;&#x110000;&#12a;" ] '
                                 'node [ id 2 label "&#;" ] edge [ source 1 target 2 ] ]', ""),
        ("gml-names-with-gaps", 'graph [ node [ id 1 name "10" ] node [ id 2 name "30" ] edge [ source 1 target 2 ] ]', ""),
    ]
    for name, text, ext in answered:
        write_each_answer(target, name, text, ext)
    # Long lines and large sizes, built from short inputs.
    write(target, "long-line-commas", long_seed("", "1,", 400000))
    write(target, "long-line-blanks", long_seed("", "1 ", 400000))
    write(target, "long-header", long_seed("source,target,weight", ",x", 300000, "\n1,2,3\n"))
    write(target, "long-line-after-header", long_seed("u,v,w\n", "1,", 300000))
    write(target, "long-matrix-row", long_seed(",5\n5,", ",", 500000))
    write(target, "long-mtx-entries", long_seed(MM + "9999 9999 100000\n", "2 1 5\n", 100000))
    write(target, "long-mtx-word", long_seed("%%MatrixMarket matrix coordinate ", "x", 500000, " symmetric\n"))
    write(target, "long-dimacs", long_seed("p sp 9999 200000\n", "a 1 2 3\n", 100000))
    write(target, "long-pajek", long_seed("*Vertices 9999\n*Edges\n", "1 2 3\n", 150000))
    write(target, "long-gml-label", long_seed('graph [ node [ id 1 label "', "x", 500000, '" ] node [ id 2 ] ]'))
    write(target, "long-graphml-id", long_seed('<graphml><graph><node id="', "x", 500000, '"/><node id="y"/></graph></graphml>'))
    write(target, "long-networkx", long_seed("1 2 {'weight': ", "1", 500000, "}\n"))
    write(target, "long-edges", long_seed("", "1 2 3\n", 150000))
    write(target, "long-comments", long_seed("", "# comment\n", 100000, ",5\n5,\n"))
    write(target, "long-utf16", long_seed("\xff\xfe", ",\x00", 400000))
    # A paste and a file that changes while it is read.
    paste = Seed().integral(PASTE, 0, 4).integral(4, 2, 12).integral(1, 1, 4).integral(1, 1, 4)
    paste.back.append(b"\0" * 8)  # the fill's seed
    write(target, "paste", paste.rest("5\t6\n\t7\n").bytes())
    changing = Seed().integral(CHANGING, 0, 4).integral(2, 0, 8).integral(3, 1, 64)
    write(target, "changing-file", changing.string(",5\n5,\n", 4096).rest(",5,7\n5,,1\n7,1,\n").bytes())
    exact = Seed().integral(CHANGING, 0, 4).integral(8, 0, 8).integral(3, 1, 64)
    write(target, "changing-file-exact-chunks", exact.string(",5\n5,\n", 4096).rest("1").bytes())
    numpy_seeds(target)


FILES_BY_NAME = [(name, text) for name, text, _ in FILES]


# NumPy's .npy and .npz as numpy.save, numpy.savez and scipy.sparse.save_npz
# write them, built by hand so that every header field can be bent.
def npy(descr, shape, data=b"", fortran=False, version=1, header=None):
    if header is None:
        dims = ", ".join(str(d) for d in shape) + ("," if len(shape) == 1 else "")
        header = "{'descr': '%s', 'fortran_order': %s, 'shape': (%s), }" % (descr, fortran, dims)
    h = header.encode("latin-1")
    size = struct.pack("<H", len(h)) if version == 1 else struct.pack("<I", len(h))
    return b"\x93NUMPY" + bytes([version, 0]) + size + h + data


def values(fmt, items):
    return b"".join(struct.pack(fmt, v) for v in items)


def npy_text(text):
    return npy("|S%d" % len(text), (), text.encode())


def zip_bytes(members, method=0, comment=b"", zip64=False):
    """A zip archive of (name, data) members, stored (0) or deflated (8)."""
    import zlib
    out, central = b"", b""
    for name, data in members:
        raw = data
        if method == 8:
            c = zlib.compressobj(6, zlib.DEFLATED, -15)
            raw = c.compress(data) + c.flush()
        crc = zlib.crc32(data)
        n = name.encode()
        offset = len(out)
        if zip64:
            extra = struct.pack("<HHQQ", 1, 16, len(data), len(raw))
            out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, method, 0, 0, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                               len(n), len(extra)) + n + extra + raw
            cextra = struct.pack("<HHQQQ", 1, 24, len(data), len(raw), offset)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, method, 0, 0, crc, 0xFFFFFFFF,
                                   0xFFFFFFFF, len(n), len(cextra), 0, 0, 0, 0, 0xFFFFFFFF) + n + cextra
        else:
            out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, len(raw), len(data),
                               len(n), 0) + n + raw
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, len(raw),
                                   len(data), len(n), 0, 0, 0, 0, 0, offset) + n
    at = len(out)
    if zip64:
        end64 = len(out) + len(central)
        tail = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, len(members), len(members),
                           len(central), at)
        tail += struct.pack("<IIQI", 0x07064B50, 0, end64, 1)
        tail += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
        return out + central + tail
    return out + central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members), len(central),
                                       at, len(comment)) + comment


SYM3 = [0, 5, 7, 5, 0, 2, 7, 2, 0]


def sparse_npz(fmt, shape, data, arrays, text_kind="S", method=0, drop=()):
    """scipy.sparse.save_npz: format, shape, data and the index arrays."""
    fmt_array = npy_text(fmt) if text_kind == "S" else npy("<U%d" % len(fmt), (), fmt.encode("utf-32-le"))
    members = [("format.npy", fmt_array), ("shape.npy", npy("<i8", (len(shape),), values("<q", shape))),
               ("data.npy", data)] + [(name + ".npy", a) for name, a in arrays]
    return zip_bytes([(n, d) for n, d in members if n[:-4] not in drop], method)


def csr_parts(n, entries, fmt="csr"):
    """indices and indptr of (major, minor, weight) entries."""
    entries = sorted(entries)
    ptr = [0] * (n + 1)
    for major, _, _ in entries:
        ptr[major + 1] += 1
    for k in range(n):
        ptr[k + 1] += ptr[k]
    return ([e[1] for e in entries], ptr, [e[2] for e in entries])


def numpy_files():
    i8 = lambda items: values("<q", items)
    files = [
        ("npy-int8", npy("|i1", (3, 3), values("b", SYM3))),
        ("npy-int16", npy("<i2", (3, 3), values("<h", SYM3))),
        ("npy-int32-big", npy(">i4", (3, 3), values(">i", SYM3))),
        ("npy-int32-native", npy("=i4", (3, 3), values("<i", SYM3))),
        ("npy-uint8", npy("|u1", (3, 3), values("B", SYM3))),
        ("npy-uint16", npy("<u2", (3, 3), values("<H", SYM3))),
        ("npy-uint32", npy("<u4", (3, 3), values("<I", SYM3))),
        ("npy-uint64-big", npy(">u8", (3, 3), values(">Q", SYM3))),
        ("npy-float32", npy("<f4", (3, 3), values("<f", SYM3))),
        ("npy-float64-big", npy(">f8", (3, 3), values(">d", SYM3))),
        ("npy-bool", npy("|b1", (3, 3), values("B", [0, 1, 1, 1, 0, 0, 1, 0, 0]))),
        ("npy-double-quotes", npy("", (), i8(SYM3), header='{"descr": "<i8", "fortran_order": False, "shape": (3, 3)}')),
        ("npy-inf-nan", npy("<f8", (3, 3), values("<d", [0, 5, float("inf"), 5, 0, float("nan"), float("inf"), float("nan"), 0]))),
        ("npy-decimal", npy("<f8", (2, 2), values("<d", [0, 2.5, 2.5, 0]))),
        ("npy-negative", npy("<i8", (2, 2), i8([0, -3, -3, 0]))),
        ("npy-too-heavy", npy("<i8", (2, 2), i8([0, 10000, 10000, 0]))),
        ("npy-one-triangle", npy("<i8", (3, 3), i8([0, 5, 7, 0, 0, 2, 0, 0, 0]))),
        ("npy-diagonal", npy("<i8", (2, 2), i8([4, 5, 5, 0]))),
        ("npy-no-edges", npy("<i8", (2, 2), i8([0, 0, 0, 0]))),
        ("npy-float16", npy("<f2", (2, 2), values("<e", [0, 1, 1, 0]))),
        ("npy-complex", npy("<c16", (1, 1), b"\0" * 16)),
        ("npy-strings", npy("|S3", (2,), b"abcdef")),
        ("npy-unicode", npy("<U1", (2, 2), "abcd".encode("utf-32-le"))),
        ("npy-object", npy("|O", (2, 2), b"\0" * 32)),
        ("npy-no-descr", npy("", (), b"", header="{'fortran_order': False, 'shape': (2, 2), }")),
        ("npy-vector", npy("<i8", (3,), i8([1, 2, 3]))),
        ("npy-not-square", npy("<i8", (2, 3), i8([0] * 6))),
        ("npy-three-dims", npy("<i8", (2, 2, 2), i8([0] * 8))),
        ("npy-scalar", npy("<i8", (), i8([7]))),
        ("npy-one-vertex", npy("<i8", (1, 1), i8([0]))),
        ("npy-too-large", npy("<i8", (10000, 10000), b"")),
        ("npy-overflowing-shape", npy("<i8", (2 ** 62, 2 ** 62), b"")),
        ("npy-no-shape", npy("", (), b"", header="{'descr': '<i8', 'fortran_order': False, }")),
        ("npy-bad-shape", npy("", (), b"", header="{'descr': '<i8', 'fortran_order': False, 'shape': (2, x), }")),
        ("npy-shape-unclosed", npy("", (), b"", header="{'descr': '<i8', 'shape': (2, 2")),
        ("npy-value-unclosed", npy("", (), b"", header="{'descr': '<i8")),
        ("npy-key-without-colon", npy("", (), b"", header="{'descr'")),
        ("npy-cut-short", npy("<i8", (3, 3), i8([0, 5, 7, 5]))),
        ("npy-version-2", npy("<i8", (2, 2), i8([0, 3, 3, 0]), version=2)),
        ("npy-version-3", npy("<i8", (2, 2), i8([0, 3, 3, 0]), version=3)),
        ("npy-version-4", npy("<i8", (2, 2), i8([0, 3, 3, 0]), version=4)),
        ("npy-version-2-cut", b"\x93NUMPY\x02\x00\x10\x00"),
        ("npy-header-cut", b"\x93NUMPY\x01\x00\xff\x00{'descr'"),
        ("npy-magic-only", b"\x93NUMPY\x01"),
    ]
    directed = npy("<i8", (3, 3), i8([0, 5, 7, 6, 0, 2, 7, 2, 0]))
    one_way = npy("<i8", (2, 2), i8([0, 5, 0, 0]))
    both_sides = npy("<i8", (3, 3), i8([0, 5, 0, 0, 0, 0, 7, 0, 0]))
    answered = [("npy-directed", directed), ("npy-both-sides", both_sides), ("npy-one-way", one_way)]

    square = npy("<i8", (3, 3), i8(SYM3))
    files += [
        ("npz-savez", zip_bytes([("arr_0.npy", square)])),
        ("npz-savez-compressed", zip_bytes([("arr_0.npy", square)], 8)),
        ("npz-zip64", zip_bytes([("arr_0.npy", square)], zip64=True)),
        ("npz-comment", zip_bytes([("arr_0.npy", square)], comment=b"a comment")),
        ("npz-two-arrays", zip_bytes([("a.npy", square), ("b.npy", square)])),
        ("npz-bzip2", zip_bytes([("arr_0.npy", square)], 12)),
        ("zip-other-members", zip_bytes([("sheet.xml", b"<x/>")])),
        ("zip-no-directory", zip_bytes([("arr_0.npy", square)])[:-22]),
        ("zip-directory-cut", zip_bytes([("arr_0.npy", square)])[:-30]),
    ]
    good = zip_bytes([("arr_0.npy", square)])
    # Damaged archives: the end record's directory, the member's header,
    # its length, its packed bytes.
    at = good.rfind(b"PK\x01\x02")
    files += [
        ("npz-member-lost", good[:at + 42] + struct.pack("<I", 5) + good[at + 46:]),
        ("npz-member-too-long", good[:at + 20] + struct.pack("<I", 99999) + good[at + 24:]),
        ("npz-member-beyond", good[:at + 42] + struct.pack("<I", 10 ** 6) + good[at + 46:]),
        ("npz-member-at-end", good[:at + 42] + struct.pack("<I", len(good) - 10) + good[at + 46:]),
        ("npz-member-name-too-long", good[:26] + struct.pack("<H", 60000) + good[28:]),
        ("npz-directory-short", good[:-12] + struct.pack("<H", 5) + good[-10:]),
        ("npz-directory-beyond", good[:-6] + struct.pack("<I", 10 ** 6) + good[-2:]),
        ("npz-directory-entry-long", good[:at + 28] + struct.pack("<H", 60000) + good[at + 30:]),
        ("npz-directory-not-entry", good[:at] + b"XXXX" + good[at + 4:]),
        ("npz-tiny", b"PK\x03\x04" + b"\x00" * 10),
        ("npz-end-record-far", good + b"\x00" * 70000),
        ("npz-count-without-zip64", good[:-12] + struct.pack("<H", 0xFFFF) + good[-10:]),
        ("npz-directory-size-beyond", good[:-10] + struct.pack("<I", 10 ** 6) + good[-6:]),
    ]
    z64 = zip_bytes([("arr_0.npy", square)], zip64=True)
    loc = z64.rfind(b"PK\x06\x07")
    files += [
        ("npz-zip64-record-beyond", z64[:loc + 8] + struct.pack("<Q", 10 ** 9) + z64[loc + 16:]),
        ("npz-zip64-record-wrong", z64[:loc + 8] + struct.pack("<Q", 0) + z64[loc + 16:]),
    ]
    # A zip64 extra field after another extra field, as some archivers write.
    other = struct.pack("<HH", 0x5455, 5) + b"\x01\x00\x00\x00\x00"
    c64 = z64.rfind(b"PK\x01\x02")
    name_len = struct.unpack("<H", z64[c64 + 28:c64 + 30])[0]
    extra_len = struct.unpack("<H", z64[c64 + 30:c64 + 32])[0]
    moved = (z64[:c64 + 30] + struct.pack("<H", extra_len + len(other)) + z64[c64 + 32:c64 + 46 + name_len] + other
             + z64[c64 + 46 + name_len:])
    end = moved.rfind(b"PK\x06\x06")
    moved = moved[:end + 40] + struct.pack("<Q", struct.unpack("<Q", moved[end + 40:end + 48])[0] + len(other)) + moved[end + 48:]
    loc = moved.rfind(b"PK\x06\x07")
    moved = moved[:loc + 8] + struct.pack("<Q", end) + moved[loc + 16:]
    files.append(("npz-zip64-after-other-extra", moved))
    packed = zip_bytes([("arr_0.npy", square)], 8)
    at = packed.rfind(b"PK\x01\x02")
    files += [
        ("npz-packed-claims-too-much", packed[:at + 24] + struct.pack("<I", 10 ** 9) + packed[at + 28:]),
        ("npz-packed-claims-more", packed[:at + 24] + struct.pack("<I", 10 ** 7) + packed[at + 28:]),
        ("npz-packed-cut", packed[:at + 20] + struct.pack("<I", struct.unpack("<I", packed[at + 20:at + 24])[0] - 8)
         + packed[at + 24:]),
        ("npz-packed-broken", packed[:40] + b"\xff" * 8 + packed[48:]),
    ]
    # Sparse matrices.
    idx, ptr, w = csr_parts(3, [(0, 1, 5), (1, 0, 5), (0, 2, 7), (2, 0, 7), (1, 2, 2), (2, 1, 2)])
    csr = [("indices", npy("<i4", (len(idx),), values("<i", idx))), ("indptr", npy("<i4", (4,), values("<i", ptr)))]
    data = npy("<i8", (len(w),), i8(w))
    coo_rows = [0, 1, 0, 2, 1, 2]
    coo_cols = [1, 0, 2, 0, 2, 1]
    coo = [("row", npy("<i4", (6,), values("<i", coo_rows))), ("col", npy("<i4", (6,), values("<i", coo_cols)))]
    coo_w = npy("<i8", (6,), i8([5, 5, 7, 7, 2, 2]))
    files += [
        ("npz-csc", sparse_npz("csc", (3, 3), data, csr)),
        ("npz-csr-unicode-format", sparse_npz("csr", (3, 3), data, csr, text_kind="U")),
        ("npz-csr-compressed", sparse_npz("csr", (3, 3), data, csr, method=8)),
        ("npz-coo", sparse_npz("coo", (3, 3), coo_w, coo)),
        ("npz-coo-float", sparse_npz("coo", (3, 3), npy("<f8", (6,), values("<d", [5, 5, 7, 7, 2, 2])), coo)),
        ("npz-coo-decimal", sparse_npz("coo", (3, 3), npy("<f8", (6,), values("<d", [5.5, 5, 7, 7, 2, 2])), coo)),
        ("npz-coo-zero", sparse_npz("coo", (3, 3), npy("<i8", (6,), i8([0, 5, 7, 7, 2, 2])), coo)),
        ("npz-coo-nan", sparse_npz("coo", (3, 3), npy("<f8", (6,), values("<d", [float("nan"), 5, 7, 7, 2, 2])), coo)),
        ("npz-coo-one-triangle", sparse_npz("coo", (3, 3), npy("<i8", (3,), i8([5, 7, 2])),
                                            [("row", npy("<i4", (3,), values("<i", [0, 0, 1]))),
                                             ("col", npy("<i4", (3,), values("<i", [1, 2, 2])))])),
        ("npz-coo-outside", sparse_npz("coo", (3, 3), coo_w, [("row", npy("<i4", (6,), values("<i", [0, 1, 0, 2, 1, 9]))),
                                                              coo[1]])),
        ("npz-coo-lengths-differ", sparse_npz("coo", (3, 3), coo_w, [coo[0], ("col", npy("<i4", (2,), values("<i", [1, 0])))])),
        ("npz-csr-ptr-outside", sparse_npz("csr", (3, 3), data, [csr[0], ("indptr", npy("<i4", (4,), values("<i", [0, 9, -1, 6])))])),
        ("npz-csr-not-fitting", sparse_npz("csr", (3, 3), data, [csr[0], ("indptr", npy("<i4", (3,), values("<i", [0, 2, 4])))])),
        ("npz-csr-no-indptr", sparse_npz("csr", (3, 3), data, csr, drop=("indptr",))),
        ("npz-no-data", sparse_npz("csr", (3, 3), data, csr, drop=("data",))),
        ("npz-no-shape", sparse_npz("csr", (3, 3), data, csr, drop=("shape",))),
        ("npz-not-square", sparse_npz("csr", (3, 4), data, csr)),
        ("npz-shape-one-number", sparse_npz("csr", (3,), data, csr)),
        ("npz-one-vertex", sparse_npz("coo", (1, 1), npy("<i8", (0,), b""), [("row", npy("<i4", (0,), b"")), ("col", npy("<i4", (0,), b""))])),
        ("npz-bsr", sparse_npz("bsr", (3, 3), data, csr)),
        ("npz-dia", sparse_npz("dia", (3, 3), data, [("offsets", npy("<i4", (1,), values("<i", [0])))])),
    ]
    directed_coo = sparse_npz("coo", (3, 3), npy("<i8", (4,), i8([5, 6, 7, 2])),
                              [("row", npy("<i4", (4,), values("<i", [0, 1, 0, 1]))),
                               ("col", npy("<i4", (4,), values("<i", [1, 0, 2, 2])))])
    answered.append(("npz-directed", directed_coo))
    return files, answered


def numpy_seeds(target):
    files, answered = numpy_files()
    for name, data in files:
        write(target, name, file_seed(data))
    for name, data in answered:
        write_each_answer(target, name, data)

# ------------------------------------------------------------ search_fuzz


def search_seeds():
    target = "search_fuzz"
    clear(target)
    # The plan byte alone: both searches, one to three in a row.
    for plan in (0, 4, 5, 13, 29):
        write(target, "plan-%d" % plan, bytes([plan]))


# ------------------------------------------------------------ command_line_fuzz

OUTPUTS = ["out.csv", "out.tsv", "out.txt", "out.mtx", "out.gr", "out.graphml", "out.gml", "out.net", "out.doc",
           "", "/dev/stdout", "/dev/full", "in", "link", "missing/out.csv"]
INPUT_EXTENSIONS = ["csv", "txt", "tsv", "mtx", "gr", "graphml", "gml", "net", ""]


def command_seed(command, ext, output, text, labels=0, shape=0, start="1"):
    s = Seed().integral(command, 0, 3).pick(INPUT_EXTENSIONS, ext).pick(OUTPUTS, output)
    s.integral(labels, 0, 3).integral(shape, 0, 3).boolean(True).integral(int(start), -1, 12)
    s.boolean(False)  # the file is the text that follows
    return s.rest(text).bytes()


def command_line_seeds():
    target = "command_line_fuzz"
    clear(target)
    matrix = ",5,\n5,,7\n,7,\n"
    for output in OUTPUTS:
        write(target, "weights-to-" + (output.replace("/", "_") or "stdout"), command_seed(0, "csv", output, matrix))
    write(target, "floid", command_seed(1, "csv", "out.csv", matrix))
    write(target, "floid-as-shown", command_seed(1, "csv", "", matrix, shape=1))
    write(target, "floid-steps", command_seed(1, "csv", "out.csv", matrix, shape=2))
    write(target, "floid-both", command_seed(1, "csv", "out.csv", matrix, shape=3))
    write(target, "deikstra", command_seed(2, "csv", "/dev/stdout", matrix, start="2"))
    write(target, "deikstra-past-count", command_seed(2, "csv", "", matrix, start="9"))
    write(target, "deikstra-steps", command_seed(2, "csv", "out.csv", matrix, shape=2, start="3"))
    write(target, "labels-yes", command_seed(0, "csv", "out.csv", ",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n", labels=1))
    write(target, "labels-no", command_seed(0, "csv", "out.csv", ",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n", labels=2))
    write(target, "labels-bad", command_seed(1, "csv", "out.csv", matrix, labels=3))
    write(target, "onto-input", command_seed(1, "csv", "in", matrix))
    write(target, "onto-link", command_seed(0, "csv", "link", matrix))
    write(target, "names", command_seed(0, "txt", "out.net", "u v w\na b 5\nb \"c,d\" 7\n"))
    write(target, "bad-file", command_seed(1, "csv", "out.csv", ",5\n6,\n"))
    write(target, "missing-value", Seed().integral(3, 0, 3).bytes())


# ------------------------------------------------------------ writers


WRITERS = ["Matrix", "EdgeList", "MatrixMarket", "Dimacs", "Graphml", "Gml", "Pajek", "Results", "Routes", "Steps",
           "Export"]
NAMES = ["a", "b c", "a,b", "x;y", "tab\there", '"quoted"', "it's", "line\nbreak", "cr\rhere", " pad ", "#hash",
         "%pct", "1", "007", "2.5", "-", "~", "inf", "\u00e9", "\u5317\u4eac", "\U0001F600", "&amp;", "<n>", 'a"b',
         "'", "*Vertices", "node", "[", "]", "{'w': 1}", "\\", "a  b", "source", "c", "p"]


def graph_seed(n, edges, names, mode, extra=()):
    """drawGraph's input: n, the edges, then names (mode 0 none, 1 all)."""
    s = Seed().integral(n, 2, 9).integral(len(edges), 0, 27)
    for a, b, w in edges:
        s.integral(a, 1, n).integral(b, 1, n).boolean(False).integral(w, 1, 9999)
    s.integral(mode, 0, 2)
    if mode == 1:
        for name in names:
            s.integral(0, 0, 3).pick(NAMES, name)
    for value, lo, hi in extra:
        s.integral(value, lo, hi)
    return s.bytes()


def writer_seeds():
    edges = [(1, 2, 5), (2, 3, 7), (3, 4, 9999), (1, 4, 1)]
    for writer in WRITERS:
        snake = "".join("_" + c.lower() if c.isupper() else c for c in writer).lstrip("_")
        target = "write_%s_fuzz" % snake
        clear(target)
        extras = [[(0, 0, 1), (0, 0, 1), (1, 1, 4)], [(1, 0, 1), (1, 0, 1), (3, 1, 4)]]
        write(target, "numbers", graph_seed(4, edges, [], 0, extras[0]))
        write(target, "alone", graph_seed(5, edges, [], 0, extras[1]))
        for k in range(0, len(NAMES), 4):
            group = [NAMES[(k + j) % len(NAMES)] for j in range(4)]
            write(target, "names-%d" % k, graph_seed(4, edges, group, 1, extras[k // 4 % 2]))


def main():
    graph_text_seeds()
    search_seeds()
    command_line_seeds()
    writer_seeds()


if __name__ == "__main__":
    sys.exit(main())
