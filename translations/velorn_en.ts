<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>HelpPage</name>
    <message>
        <source>help.dijkstra</source>
        <translation>DIJKSTRA'S ALGORITHM ("Deikstra").

Finds the shortest distances from the start vertex (the number of the row you selected last, in either table) to all the others. The distances are written to the first column of the second table; the second column names the vertex each shortest path arrives from. The start vertex's row number is highlighted in both tables, and the button's tooltip names it.</translation>
    </message>
    <message>
        <source>help.floyd</source>
        <translation>FLOYD'S ALGORITHM ("Floid").

Finds the shortest distances from every vertex to every other. The results are written to the second table: the cell in row i, column j holds the distance from i to j.

"~" marks a vertex that cannot be reached, or only at a distance of 100000 or more; the cell's tooltip tells which, with the route and its exact length. Each result cell's tooltip shows the path behind it ("3 → 5 → 8: 4 + 13 = 17"), and the path's edges are tinted in the first table. Once the weights or the count change, the old results are greyed until the next search.</translation>
    </message>
    <message>
        <source>help.tables</source>
        <translation>THE TABLES.

Set the number of vertices (2 to 9999) and type positive whole weights (1 to 9999) into the first table; each weight is mirrored across the diagonal, and an empty cell is no edge. "Random" fills a random graph, "Clear" empties the weights. Nothing typed is lost: Ctrl+Z undoes the last change of the weights, Ctrl+Y or Ctrl+Shift+Z redoes it. A search that takes longer than half a second shows its progress and can be cancelled, which leaves both tables as they were.</translation>
    </message>
    <message>
        <source>help.scan</source>
        <translation>HOW "DEIKSTRA" DIFFERS FROM THE TEXTBOOK.

The button runs a label-correcting scan, not textbook Dijkstra. It walks the vertices in passes, in index order, and scans each vertex whose label improved since its last scan: it tries every edge out of it and lowers a neighbour's label where the way through it is shorter. A vertex can therefore be scanned several times, and labels appear that the textbook never shows; the search ends with a pass that finds nothing to scan. Textbook Dijkstra instead settles, at each step, the unsettled reached vertex of smallest label (the smaller number on a tie), relaxes its neighbours, and never changes a settled label again. Both end at the same distances: the weights are positive, so the smallest unsettled label can never be lowered later, which is why Dijkstra may settle it at once; and the scan stops only when no edge can lower any label, which holds exactly when every label is the length of a shortest path. The scan reaches that point by rescanning, Dijkstra by choosing its order; the routes may differ only where two paths are equally short.</translation>
    </message>
    <message>
        <source>help.steps</source>
        <translation>THE STEPS WINDOW (Ctrl+T, or "Show steps…" in the tables' context menu).

Shows the steps of the last search on your own graph, up to 200 vertices. After "Floid", step k is the distance matrix after pivot k. After "Deikstra" there are two modes (Mode: Alt+M, then Up or Down). "This program's scan" shows each scan of a vertex in a pass, as the button made it, with every vertex's distance, From and state. "Textbook Dijkstra" settles, at each step, the unsettled reached vertex of smallest label, and shows the settled vertices, the tentative labels and the queue. Both modes end at the same distances, and the result table stays the button's. Each step's caption says what happened and why ("Settle 7 (smallest label 2 among 3, 4, 7)"), and the panel below states the rule with the current line of its pseudocode marked. Cells a step lowered are highlighted and read "before → after". The window's title names the start vertex.

First, Previous, Play (with its speed), Next, Last and the slider move through the steps, as do Home, Left, Right and End. Ctrl+C copies the step, or the selected cells, as tab-separated text with headers; Ctrl+S saves every step of the mode shown as CSV or as a web page for a handout. While the graph window is open, it rings the step's vertex and draws the tree of the labels as they stand at that step.</translation>
    </message>
    <message>
        <source>help.graph</source>
        <translation>THE GRAPH WINDOW (Ctrl+G, or "Show graph" in the tables' context menu).

Draws the graph with the path of the chosen result cell or, after "Deikstra", the tree of shortest paths. Click two vertices to see the path between them. F fits the drawing to the window, the wheel zooms, Ctrl+C copies the path's text, and Ctrl+S saves a picture (PNG, SVG or PDF) with the path's text as its caption. Escape drops a picked vertex, then closes the window.

The graph and steps windows open beside, below or above the main window where the screen has room, never over each other, and never over the main window's buttons.</translation>
    </message>
    <message>
        <source>help.keys</source>
        <translation>KEYS.

In the main window: Tab moves from cell to cell, F6 and Shift+F6 move between the controls, F1 opens the help. Typing into a cell of the first table (or F2) edits it. Ctrl+C copies the selected cells, Ctrl+V pastes into the first table, Ctrl+A selects every cell. Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes. Ctrl+O opens weights, Ctrl+S saves them, Ctrl+Shift+S saves the results. Ctrl+G opens the graph window, Ctrl+T the steps window. The Menu key or Shift+F10 opens the tables' context menu, where "Help in English…" opens this page. While a cell's editor is open, the keys are the editor's own.

The graph and steps windows close with Escape or Ctrl+W.

In this help window: Escape or Enter closes it, the arrows and Page Up and Page Down scroll, and Ctrl+E switches between this page and the Russian one.</translation>
    </message>
    <message>
        <source>help.files</source>
        <translation>FILES.

Ctrl+O opens a weight file; a file can also be dropped on the window. Velorn reads weight matrices separated by commas, tabs, semicolons or blanks (full or one triangle, with or without a row and column of labels: pandas, NumPy, spreadsheets), edge lists ("u v w", with or without a header), NetworkX's edge lists, Matrix Market (.mtx), DIMACS (.gr), GraphML, GML and Pajek (.net), in UTF-8 or UTF-16. Where a file could mean two different graphs, Velorn asks which; after anything it had to interpret, it says what it did. Ctrl+S saves the weights as a matrix or an edge list, Ctrl+Shift+S saves the results as CSV (as numbers, or as the table shows them). In the context menu, "Save routes…" writes each vertex's route from the start, and "Export graph…" writes GraphML or DOT with the path or tree marked.</translation>
    </message>
    <message>
        <source>help.commandline</source>
        <translation>THE COMMAND LINE.

Velorn FILE starts with FILE opened. Without a display:

Velorn --weights FILE [--output OUT] [--labels yes|no]
Velorn --floid FILE [--output OUT] [--as-shown | --steps] [--labels yes|no]
Velorn --deikstra START FILE [--output OUT] [--as-shown | --steps [--textbook]] [--labels yes|no]

--weights writes the weights as read, in the format OUT's extension names; --labels answers whether the first row and column of a matrix are labels. --floid and --deikstra write the results as CSV; --steps writes the search's trace instead, and --textbook the steps of textbook Dijkstra (step,settled,distance,vertex,before,after). The exit status is 0 on success, 1 when FILE cannot be read (the reason on standard error) and 2 for bad usage. Velorn --help lists every option.</translation>
    </message>
    <message>
        <source>help.authors</source>
        <translation>AUTHORS OF Velorn.

The Velorn project.
Velorn v1.0, version 1.0.0.0.
Shortest paths in a weighted undirected graph.
The windows are built on Qt 6.

Velorn project</translation>
    </message>
</context>
<context>
    <name>TableMenu</name>
    <message>
        <source>Help in English…</source>
        <translation>Help in English…</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Help in English</source>
        <translation>Help in English</translation>
    </message>
</context>
</TS>
