// Times the steps window at a given count on the graph "Random" makes:
// recording the trace of each search as the window does after a search,
// and moving from step to step with the view and the graph window drawn
// again each time. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/tests/gui/steps_bench 200
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "document/random_fill.h"
#include "shell/Unit1.h"
#include "shell/graph_window.h"
#include "shell/steps_window.h"
#include "widgets/spin_edit.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    TForm1 form;
    form.show();
    form.SpinEdit1->setText(QString::number(n));
    velorn::fillRandom(form.tables.StringGrid1, 12345);
    form.showGraph();
    form.showSteps();
    velorn::StepsWindow* steps = form.stepsWindow();
    velorn::GraphWindow* graph = form.graphWindow();
    QCoreApplication::processEvents();
    QImage viewImage(steps->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage graphImage(graph->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    for (const char* kind : {"Floid", "Deikstra"}) {
        QElapsedTimer t;
        // The search, then the window records its steps (searchDone).
        if (kind[0] == 'F') form.FloidClick(nullptr);
        else form.DeikstraClick(nullptr);
        t.start();
        steps->searchDone();
        const double recordMs = t.nsecsElapsed() / 1e6;
        std::vector<double> ms, setMs, viewMs;
        const int count = steps->stepCount();
        for (int k = 1; k < std::min(count, 401); ++k) {
            t.restart();
            steps->setStep(k);
            setMs.push_back(t.nsecsElapsed() / 1e6);
            steps->view()->viewport()->render(&viewImage);
            viewMs.push_back(t.nsecsElapsed() / 1e6 - setMs.back());
            graph->canvas()->render(&graphImage);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const double firstMove = ms.front();
        for (auto* v : {&ms, &setMs, &viewMs}) std::sort(v->begin(), v->end());
        std::printf("%s n %d steps %d record_ms %.1f step_ms median %.2f p95 %.2f max %.2f first %.2f (%zu moves, view and graph drawn; of which set %.2f, view %.2f)\n",
                    kind, n, count, recordMs, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), firstMove, ms.size(), setMs[setMs.size() / 2],
                    viewMs[viewMs.size() / 2]);
    }
    return 0;
}
