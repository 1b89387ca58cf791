#!/usr/bin/python3
"""Reads what Velorn writes with the tools its users bring, and compares it
with SciPy's shortest paths on the same graph.

  results_check.py cli VELORN DIR     runs the command-line searches on graphs
                                       made here and checks their files
  results_check.py window DIR         checks the files a window test saved in
                                       DIR (weights.csv beside them)

A "numbers" file must read with pandas as numbers only, equal
scipy.sparse.csgraph.shortest_path (distances of 100000 and more included,
no path as an empty field), and its `from` column must give shortest
paths. A .npy of distances must equal shortest_path exactly, and a .npz
must hold its predecessors in SciPy's form. A GraphML export must read back
with NetworkX to the same weighted graph, and a DOT export must render with
Graphviz's dot. Every form --weights writes must read back in Velorn and in
the libraries that read that form as the same graph with the same names.
"""
import html
import io
import os
import subprocess
import sys
import warnings

import igraph
import networkx as nx
import numpy as np
import pandas as pd
import scipy.io
from scipy.sparse.csgraph import shortest_path


def read_weights(path):
    """The weight matrix as Velorn saves it (CSV, empty for no edge)."""
    w = pd.read_csv(path, header=None, dtype=float).to_numpy()
    return np.nan_to_num(w, nan=0.0)


def write_weights(path, w):
    with open(path, "w") as f:
        for row in w:
            f.write(",".join("" if x == 0 else str(int(x)) for x in row) + "\n")


def expected(w):
    return shortest_path(w, directed=False)  # zeros are no edges, inf no path


def check_all_pairs(path, w):
    df = pd.read_csv(path, index_col=0)
    assert df.index.name == "vertex", df.index.name
    assert all(np.issubdtype(t, np.number) for t in df.dtypes), df.dtypes
    n = len(w)
    assert df.shape == (n, n), df.shape
    got = df.to_numpy(dtype=float)
    want = expected(w)
    want[np.isinf(want)] = np.nan
    assert np.array_equal(np.isnan(got), np.isnan(want)), path
    ok = ~np.isnan(want)
    assert np.array_equal(got[ok], want[ok]), (path, np.argwhere(got != want)[:5])
    return int((want[ok] > 99999).sum()), int((~ok).sum())


def check_single_source(path, w, start):
    df = pd.read_csv(path, index_col=0)
    assert list(df.columns) == ["distance", "from"], list(df.columns)
    assert all(np.issubdtype(t, np.number) for t in df.dtypes), df.dtypes
    want = expected(w)[start - 1]
    got = df["distance"].to_numpy(dtype=float)
    assert np.array_equal(np.isnan(got), np.isinf(want)), path
    ok = ~np.isinf(want)
    assert np.array_equal(got[ok], want[ok]), path
    frm = df["from"].to_numpy(dtype=float)
    for v in range(1, len(w) + 1):
        f = frm[v - 1]
        if v == start or np.isinf(want[v - 1]):
            assert np.isnan(f), (path, v, f)
            continue
        f = int(f)
        assert w[f - 1][v - 1] > 0 and want[f - 1] + w[f - 1][v - 1] == want[v - 1], (path, v, f)
    return int((want[ok] > 99999).sum())


def check_routes(path, w, start):
    df = pd.read_csv(path, index_col=0, dtype={"route": str}, keep_default_na=False)
    want = expected(w)[start - 1]
    for v in range(1, len(w) + 1):
        route, d = df.loc[v, "route"], df.loc[v, "distance"]
        if np.isinf(want[v - 1]):
            assert route == "" and d == "", (path, v)
            continue
        stops = [int(x) for x in route.split(" \u2192 ")]
        assert stops[0] == start and stops[-1] == v, (path, v, route)
        assert sum(w[a - 1][b - 1] for a, b in zip(stops, stops[1:])) == want[v - 1] == float(d), (path, v)


def check_graphml(path, w, marked):
    g = nx.read_graphml(path)
    n = len(w)
    assert sorted(g.nodes, key=int) == [str(v) for v in range(1, n + 1)]
    edges = {(min(int(a), int(b)), max(int(a), int(b))): d for a, b, d in g.edges(data=True)}
    want = {(i + 1, j + 1): w[i][j] for i in range(n) for j in range(i + 1, n) if w[i][j] > 0}
    assert set(edges) == set(want), path
    assert all(edges[e]["weight"] == want[e] for e in want), path
    assert {e for e, d in edges.items() if d.get("marked")} == marked, path


def check_dot(path):
    svg = subprocess.run(["dot", "-Tsvg", path], check=True, capture_output=True).stdout
    # The marked path or tree in its colour.
    assert b"<svg" in svg and (b"#dc500a" in svg.lower() or b"#1e6ed2" in svg.lower()), path


def test_graph(seed):
    """Random weights 1 .. 9999 in two parts, a heavy chain past "~" in the
    first, and a vertex alone."""
    rng = np.random.default_rng(seed)
    n = 40
    w = np.zeros((n, n))
    for i in range(n - 1):
        for j in range(i + 1, n - 1):
            if (i < 25) == (j < 25) and rng.random() < 0.08:
                w[i][j] = w[j][i] = rng.integers(1, 10000)
    w[:12, :] = 0  # vertices 1 .. 13 a chain of 9999 (12 x 9999 = 119988),
    w[:, :12] = 0  # 13 joined to the rest of the first part
    for i in range(12):
        w[i][i + 1] = w[i + 1][i] = 9999
    return w


def plain_all_pairs_steps(w):
    """The all-pairs rule read plainly: 0 on the diagonal, 100000 for no
    edge; for each pivot k, row i, column j, d(i, j) := min(d(i, j),
    d(i, k) + d(k, j)); a line per value that went down."""
    n = len(w)
    d = [[0 if i == j else int(w[i][j]) if w[i][j] > 0 else 100000 for j in range(n)] for i in range(n)]
    lines = ["pivot,row,column,before,after"]
    for k in range(n):
        for i in range(n):
            for j in range(n):
                if d[i][k] + d[k][j] < d[i][j]:
                    lines.append("%d,%d,%d,%d,%d" % (k + 1, i + 1, j + 1, d[i][j], d[i][k] + d[k][j]))
                    d[i][j] = d[i][k] + d[k][j]
    return lines


def plain_single_source_steps(w, start):
    """The single-source rule read plainly: passes over the vertices in
    index order scan each pending vertex; an edge that shortens a distance
    makes its end pending; passes repeat until one scans nothing."""
    n = len(w)
    d = [None] * (n + 1)
    pending = {start}
    d[start] = 0
    lines = ["pass,scanned,vertex,before,after"]
    p = 0
    while pending:
        p += 1
        for i in range(1, n + 1):
            if i not in pending:
                continue
            improved = 0
            for j in range(1, n + 1):
                x = w[i - 1][j - 1]
                if x > 0 and (d[j] is None or d[i] + x < d[j]):
                    lines.append("%d,%d,%d,%s,%d" % (p, i, j, "" if d[j] is None else d[j], d[i] + x))
                    d[j] = d[i] + int(x)
                    pending.add(j)
                    improved += 1
            if not improved:
                lines.append("%d,%d,,," % (p, i))
            pending.discard(i)
    return lines


def plain_textbook_steps(w, start):
    """Textbook Dijkstra read plainly: settle the unsettled vertex of
    smallest label (smaller number on a tie), lower the labels of its
    unsettled neighbours in increasing order; a line per label lowered, one
    per settled vertex that lowers none."""
    n = len(w)
    d = [None] * (n + 1)
    d[start] = 0
    settled = set()
    lines = ["step,settled,distance,vertex,before,after"]
    step = 0
    while True:
        queue = [v for v in range(1, n + 1) if v not in settled and d[v] is not None]
        if not queue:
            return lines
        u = min(queue, key=lambda v: (d[v], v))
        step += 1
        settled.add(u)
        improved = 0
        for j in range(1, n + 1):
            x = int(w[u - 1][j - 1])
            if j not in settled and x > 0 and (d[j] is None or d[u] + x < d[j]):
                lines.append("%d,%d,%d,%d,%s,%d" % (step, u, d[u], j, "" if d[j] is None else d[j], d[u] + x))
                d[j] = d[u] + x
                improved += 1
        if not improved:
            lines.append("%d,%d,%d,,," % (step, u, d[u]))


def check_textbook(velorn, env, graph, w, start):
    """The --textbook trace against the plain reading, and its settled
    distances against SciPy's Dijkstra: each vertex SciPy reaches settled
    once, in order of distance, at SciPy's distance; no other settled."""
    args = [velorn, "--deikstra", str(start), graph, "--steps", "--textbook"]
    got = subprocess.run(args, check=True, env=env, capture_output=True, text=True).stdout.splitlines()
    want = plain_textbook_steps(w, start)
    assert got == want, (args, next((k, a, b) for k, (a, b) in enumerate(zip(got + [""], want + [""])) if a != b))
    trace = pd.read_csv(io.StringIO("\n".join(got)))
    settled = trace.drop_duplicates("step")
    want = expected(w)[start - 1]
    reached = [v + 1 for v in range(len(w)) if np.isfinite(want[v])]
    assert sorted(settled["settled"]) == reached, args
    assert list(settled["distance"]) == sorted(settled["distance"]), args
    for v, dist in zip(settled["settled"], settled["distance"]):
        assert dist == want[v - 1], (args, v, dist, want[v - 1])
    return len(got) - 1


def check_steps(velorn, env, graph, w, start=None):
    args = [velorn, "--floid", graph, "--steps"] if start is None else \
        [velorn, "--deikstra", str(start), graph, "--steps"]
    got = subprocess.run(args, check=True, env=env, capture_output=True, text=True).stdout.splitlines()
    want = plain_all_pairs_steps(w) if start is None else plain_single_source_steps(w, start)
    assert got == want, (args, next((k, a, b) for k, (a, b) in enumerate(zip(got + [""], want + [""])) if a != b))
    return len(got) - 1


def check_npz(path, w, want):
    z = np.load(path)
    assert np.array_equal(z["distances"], want), path
    pred = z["predecessors"]
    assert pred.dtype == np.int32 and pred.shape == want.shape, (path, pred.dtype)
    n = len(w)
    for r in range(n):
        for c in range(n):
            p = pred[r, c]
            if r == c or np.isinf(want[r, c]):
                assert p == -9999, (path, r, c, p)
            else:
                assert w[p, c] > 0 and want[r, p] + w[p, c] == want[r, c], (path, r, c, p)


def check_arrays(velorn, env, folder):
    """--output .npy equals shortest_path; .npz adds predecessors that are
    SciPy's form (int32, 0-based, -9999 for none) and lie on shortest paths.
    Ties may pick another predecessor than SciPy, so each is checked by the
    path it gives, not by equality."""
    graphs = [test_graph(seed) for seed in range(3)]
    apart = np.zeros((5, 5))
    apart[0][1] = apart[1][0] = 3
    apart[2][3] = apart[3][2] = 9999
    tie = np.zeros((5, 5))  # two equal routes from 1 to 4, and 5 alone
    for i, j in [(0, 1), (1, 3), (0, 2), (2, 3)]:
        tie[i][j] = tie[j][i] = 2
    graphs += [apart, tie]
    for k, w in enumerate(graphs):
        graph = os.path.join(folder, "arrays%d.csv" % k)
        write_weights(graph, w)
        want, _ = shortest_path(w, directed=False, return_predecessors=True)
        assert np.isinf(want).any(), k  # no-path pairs in every graph
        npy, npz = os.path.join(folder, "d%d.npy" % k), os.path.join(folder, "d%d.npz" % k)
        subprocess.run([velorn, "--floid", graph, "--labels", "no", "--output", npy], check=True, env=env)
        subprocess.run([velorn, "--floid", graph, "--labels", "no", "--output", npz], check=True, env=env)
        got = np.load(npy)
        assert got.dtype == np.float64 and np.array_equal(got, want), (k, np.argwhere(got != want)[:5])
        check_npz(npz, w, want)
    print("cli: .npy and .npz equal SciPy on %d graphs" % len(graphs))


# Names that each form has to carry: a separator, quotes, non-ASCII letters
# inside and outside Latin-1, and two vertices without edges.
NAMED = ["Oslo", "S\u00e3o Paulo", "Z\u00fcrich", "Washington, D.C.", 'The "Ring"', "T\u014dky\u014d", "alone",
         "\u00d1and\u00fa"]
NAMED_EDGES = {(0, 1): 5, (1, 2): 7, (0, 3): 1, (2, 3): 9999, (4, 5): 3}


def named_graph(names, edges):
    """The graph as (names in order, {frozenset of two names: weight})."""
    return list(names), {frozenset((names[a], names[b])): w for (a, b), w in edges.items()}


def from_networkx(g):
    return named_graph(list(g.nodes), {(list(g.nodes).index(a), list(g.nodes).index(b)): int(d["weight"])
                                       for a, b, d in g.edges(data=True)})


def from_igraph(g, attribute):
    names = [html.unescape(x) if attribute else str(i + 1) for i, x in enumerate(
        g.vs[attribute] if attribute else range(g.vcount()))]
    return named_graph(names, {e.tuple: int(e["weight"]) for e in g.es})


def quietly(read, path):
    """read(path) without the warnings it gives for what the check expects."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        return read(path)


def renamed(graph, names):
    """The graph with the names in `names` replaced by their values."""
    order, edges = graph
    return [names.get(x, x) for x in order], {frozenset(names.get(x, x) for x in e): w for e, w in edges.items()}


def from_matrix(names, m):
    m = np.asarray(m)
    return named_graph(names, {(i, j): int(m[i][j]) for i in range(len(m)) for j in range(i + 1, len(m))
                               if m[i][j] > 0})


def from_velorn_csv(text):
    """Velorn's CSV matrix: a label row and column when the vertices have
    names (none of the names here is a number), else the weights alone."""
    df = pd.read_csv(io.StringIO(text), header=None, dtype=str, keep_default_na=False)
    if df.iat[0, 0] == "vertex" or not all(x == "" or x.isdigit() for x in df.iloc[0]):
        names, m = list(df.iloc[0, 1:]), df.iloc[1:, 1:].to_numpy()
        assert list(df.iloc[1:, 0]) == names, text
    else:
        names, m = [str(i + 1) for i in range(len(df))], df.to_numpy()
    return from_matrix(names, [[int(x) if x else 0 for x in row] for row in m])


def from_pandas_matrix(path, sep):
    df = pd.read_csv(path, sep=sep, index_col=0)
    assert list(df.index) == list(df.columns), (list(df.index), list(df.columns))
    return from_matrix(list(df.columns), df.fillna(0).to_numpy())


def from_edge_list(path):
    df = pd.read_csv(path, dtype=str, keep_default_na=False)
    assert list(df.columns) == ["u", "v", "w"], list(df.columns)
    names, edges = [], {}
    for u, v, w in df.itertuples(index=False):
        for x in (u, v):
            if x and x not in names:
                names.append(x)
        if v:
            edges[(names.index(u), names.index(v))] = int(w)
    return named_graph(names, edges)


def from_dimacs(path):
    """DIMACS shortest-path files have no reader in these libraries: read
    by the format's own lines, each edge as two arcs."""
    arcs, n = {}, 0
    for line in open(path):
        f = line.split()
        if f and f[0] == "p":
            assert f[1] == "sp", line
            n = int(f[2])
        elif f and f[0] == "a":
            arcs[(int(f[1]) - 1, int(f[2]) - 1)] = int(f[3])
    assert all(arcs.get((b, a)) == w for (a, b), w in arcs.items()), path
    return named_graph([str(i + 1) for i in range(n)], {(a, b): w for (a, b), w in arcs.items() if a < b})


def check_writers(velorn, env, folder):
    source = os.path.join(folder, "named.csv")
    pd.DataFrame([[NAMED_EDGES.get((min(i, j), max(i, j)), "") for j in range(len(NAMED))]
                  for i in range(len(NAMED))], index=NAMED, columns=NAMED).to_csv(source)
    want = named_graph(NAMED, NAMED_EDGES)
    numbered = named_graph([str(i + 1) for i in range(len(NAMED))], NAMED_EDGES)
    readers = {
        "csv": [lambda f: from_pandas_matrix(f, ",")],
        "tsv": [lambda f: from_pandas_matrix(f, "\t")],
        "txt": [from_edge_list],
        "mtx": [lambda f: from_matrix(numbered[0], scipy.io.mmread(f).toarray())],
        "gr": [from_dimacs],
        "graphml": [lambda f: from_networkx(nx.read_graphml(f)),
                    lambda f: from_igraph(igraph.Graph.Read_GraphML(f), "id")],
        # igraph returns GML's character references as they stand (with a
        # warning); NetworkX needs them, as it reads GML as ASCII.
        "gml": [lambda f: from_networkx(nx.read_gml(f)),
                lambda f: from_igraph(quietly(igraph.Graph.Read_GML, f), "label")],
        "net": [lambda f: from_networkx(nx.Graph(nx.read_pajek(f))),
                # igraph writes a quote in a name as \" as Velorn does, but
                # its reader ends the name at that quote, its own files too.
                lambda f: renamed(from_igraph(igraph.Graph.Read_Pajek(f), "name"),
                                  {x[:x.index('"')] + "\\": x for x in NAMED if '"' in x})],
    }
    for ext, read in readers.items():
        out = os.path.join(folder, "named_out." + ext)
        subprocess.run([velorn, "--weights", source, "--output", out], check=True, env=env, capture_output=True)
        expect = numbered if ext in ("mtx", "gr") else want
        for k, reader in enumerate(read):
            got = reader(out)
            assert got == expect, (ext, k, got, expect)
        back = subprocess.run([velorn, "--weights", out], check=True, env=env, capture_output=True,
                              text=True).stdout
        assert from_velorn_csv(back) == expect, (ext, back)
    print("cli: every written form reads back with its names")


def cli(velorn, folder):
    env = dict(os.environ, DISPLAY="", WAYLAND_DISPLAY="", QT_QPA_PLATFORM="")
    check_writers(velorn, env, folder)
    check_arrays(velorn, env, folder)
    far = 0
    for seed in range(3):
        w = test_graph(seed)
        graph = os.path.join(folder, "g%d.csv" % seed)
        write_weights(graph, w)
        out = os.path.join(folder, "floid%d.csv" % seed)
        subprocess.run([velorn, "--floid", graph, "--output", out], check=True, env=env)
        far += check_all_pairs(out, w)[0]
        for start in (1, 13, 30, len(w)):
            # Standard output this time.
            text = subprocess.run([velorn, "--deikstra", str(start), graph], check=True, env=env,
                                  capture_output=True).stdout
            out = os.path.join(folder, "deikstra%d_%d.csv" % (seed, start))
            with open(out, "wb") as f:
                f.write(text)
            far += check_single_source(out, w, start)
    assert far > 0, "no distance past 99999 was checked"
    print("cli: %d distances of 100000 and more checked" % far)
    # Traces: ties (all weights 1 on a cycle), two parts, weights near the
    # cap, a start without edges, and the graphs above.
    cases = []
    ring = np.zeros((6, 6))
    for i in range(6):
        ring[i][(i + 1) % 6] = ring[(i + 1) % 6][i] = 1
    cases.append((ring, [1, 4]))
    heavy = np.zeros((7, 7))
    for i, j, x in [(0, 1, 9999), (1, 2, 9999), (2, 3, 9999), (0, 3, 9998), (4, 5, 3)]:
        heavy[i][j] = heavy[j][i] = x
    cases.append((heavy, [1, 5, 7]))
    for seed in range(3):
        cases.append((test_graph(seed)[:30, :30], [1, 13, 30]))
    lines = 0
    for k, (w, starts) in enumerate(cases):
        graph = os.path.join(folder, "steps%d.csv" % k)
        write_weights(graph, w)
        lines += check_steps(velorn, env, graph, w)
        for start in starts:
            lines += check_steps(velorn, env, graph, w, start)
            lines += check_textbook(velorn, env, graph, w, start)
    print("cli: %d trace lines equal the plain rules" % lines)


def window(folder):
    w = read_weights(os.path.join(folder, "weights.csv"))
    far, apart = check_all_pairs(os.path.join(folder, "floid.csv"), w)
    assert far > 0 and apart > 0, (far, apart)
    want = expected(w)
    assert np.array_equal(np.load(os.path.join(folder, "floid.npy")), want)
    check_npz(os.path.join(folder, "floid.npz"), w, want)
    start = int(open(os.path.join(folder, "start.txt")).read())
    assert check_single_source(os.path.join(folder, "deikstra.csv"), w, start) > 0
    check_routes(os.path.join(folder, "routes.csv"), w, start)
    marked = {tuple(int(x) for x in line.split()) for line in open(os.path.join(folder, "marked.txt"))}
    check_graphml(os.path.join(folder, "graph.graphml"), w, marked)
    check_dot(os.path.join(folder, "graph.gv"))
    print("window: files checked")


if __name__ == "__main__":
    if sys.argv[1] == "cli":
        cli(sys.argv[2], sys.argv[3])
    else:
        window(sys.argv[2])
