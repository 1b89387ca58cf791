// Pictures of the steps window for the README, one in each mode, on the
// graph where the program's scan and textbook Dijkstra part most: a cheap
// chain 1-8-7-6-5-4-2 beside dearer direct edges, "Deikstra" from 1.
// Not part of the suite; tools/steps-screenshots.sh runs it on a virtual
// display:
//   steps_screenshots OUT_DIR   writes steps-scan.png and steps-textbook.png
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "shell/Unit1.h"
#include "shell/graph_window.h"
#include "shell/steps_window.h"
#include "widgets/spin_edit.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: steps_screenshots OUT_DIR\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    TForm1 form;
    form.show();
    form.SpinEdit1->setText(QStringLiteral("8"));
    const int edges[][3] = {{1, 2, 8}, {1, 3, 4}, {1, 4, 7}, {1, 5, 9}, {1, 8, 1},
                            {8, 7, 1}, {7, 6, 1}, {6, 5, 1}, {5, 4, 1}, {4, 2, 1}};
    for (const auto& e : edges) {
        form.tables.StringGrid1.setText(e[0], e[1], std::to_string(e[2]));
        form.tables.StringGrid1.setText(e[1], e[0], std::to_string(e[2]));
    }
    velorn::selectCell(form.tables, 1, 1);
    form.DeikstraClick(nullptr);
    form.showSteps();
    velorn::StepsWindow* steps = form.stepsWindow();
    steps->resize(660, 640);
    QApplication::processEvents();

    bool ok = true;
    auto shoot = [&](velorn::StepsMode mode, int step, const char* name) {
        steps->setMode(mode);
        steps->setStep(step);
        QApplication::processEvents();
        ok = steps->grab().save(out.filePath(QString::fromLatin1(name))) && ok;
    };
    // Pass 2 rescans 7; textbook Dijkstra settles 3 on a tie with 5.
    shoot(velorn::StepsMode::Scan, 9, "steps-scan.png");
    shoot(velorn::StepsMode::Textbook, 5, "steps-textbook.png");
    return ok ? 0 : 1;
}
