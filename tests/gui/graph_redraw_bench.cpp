// Times the graph window's redraw at a given count, on a sparse graph
// (three edges a vertex) and on the dense graph "Random" makes (two thirds of
// all pairs). Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/tests/gui/graph_redraw_bench 2000
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "document/random_fill.h"
#include "shell/Unit1.h"
#include "shell/graph_layout.h"
#include "shell/graph_window.h"
#include "widgets/spin_edit.h"

// One TForm1 serves both graphs: each round clears and refills its input table, times reading and
// layout by themselves, then times the window's first drawing and 11 repeats. The table must be
// filled before showGraph(), so that the first drawing has the new graph to work on.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    TForm1 form;
    form.SpinEdit1->setText(QString::number(n));
    for (const char* kind : {"sparse", "random"}) {
        velorn::Table& in = form.tables.StringGrid1;
        velorn::ClearTable(form.tables, velorn::InputTable);
        if (std::string(kind) == "sparse") {
            // A fixed seed gives the same graph on each run, so timings can be compared.
            std::mt19937 rng(1);
            for (int v = 1; v <= n; ++v)
                for (int k = 0; k < 3; ++k) {
                    // u lies in 1 .. n. Loops are skipped and a repeated pair overwrites itself,
                    // so 2000 vertices give at most 6000 edges.
                    const int u = 1 + static_cast<int>(rng() % n);
                    if (u == v) continue;
                    in.setText(u, v, "5");
                    in.setText(v, u, "5");
                }
        } else {
            velorn::fillRandom(in, 12345);
        }
        QElapsedTimer t;
        t.start();
        {
            std::vector<velorn::LayoutEdge> edges;
            // Only pairs with u < v are read, so an edge stored in both directions counts once;
            // for 2000 vertices that is 1,999,000 cells.
            for (int u = 1; u <= n; ++u)
                for (int v = u + 1; v <= n; ++v)
                    if (!in.text(u, v).empty()) edges.push_back({u, v});
            const double readMs = t.nsecsElapsed() / 1e6;
            t.restart();
            velorn::layoutGraph(n, edges);
            std::printf("%s n %d edges %zu read_ms %.1f layout_ms %.1f\n", kind, n, edges.size(), readMs,
                        t.nsecsElapsed() / 1e6);
        }
        // The clock starts before the window is shown, so a paint made already in processEvents()
        // is part of the first figure.
        t.restart();
        form.showGraph();
        velorn::GraphWindow* g = form.graphWindow();
        g->resize(800, 600);
        QCoreApplication::processEvents();
        QImage image(g->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
        g->canvas()->render(&image);  // reads the graph and lays it out
        const double firstMs = t.nsecsElapsed() / 1e6;
        std::vector<double> ms;
        for (int k = 0; k < 11; ++k) {
            t.restart();
            g->canvas()->render(&image);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        // Once sorted, the ends are the minimum and maximum, and index 11 / 2 = 5 is the median.
        std::sort(ms.begin(), ms.end());
        std::printf("%s n %d first_draw_ms %.1f redraw_ms min %.1f median %.1f max %.1f\n", kind, n,
                    firstMs, ms.front(), ms[ms.size() / 2], ms.back());
        g->hide();
    }
    return 0;
}
