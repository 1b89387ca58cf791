// Where the graph and steps windows open around the main window, on the
// screen this run was given (ctest runs it on 1024 x 768, 1280 x 1024 and
// 1600 x 1000 screens), and the placement rule itself on small layouts.
#include <QtTest>

#include <QScreen>

#include "shell/graph_window.h"
#include "shell/steps_window.h"
#include "widgets/window_placement.h"

#include "window_fixture.h"

using velorn::PlacementRoom;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void roomForAll();
    void graphAndStepsOpenedTogether_data();
    void graphAndStepsOpenedTogether();
};

void WindowPlacementTest::rule_data()
{
    // A 1000 x 800 screen, a 300 x 200 main window whose top 60 pixels
    // stay in view, a window of 200 x 150 (minimum 100 x 100).
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("others");
    QTest::addColumn<QRect>("expected");
    const QRect centre(350, 300, 300, 200);
    QTest::newRow("right of the main window") << centre << QList<QRect>{} << QRect(658, 300, 200, 150);
    QTest::newRow("left when a window is on the right")
        << centre << QList<QRect>{{658, 0, 342, 800}} << QRect(142, 300, 200, 150);
    QTest::newRow("below when both sides are taken")
        << centre << QList<QRect>{{658, 0, 342, 800}, {0, 0, 342, 800}} << QRect(350, 508, 200, 150);
    QTest::newRow("shrunk to the room at the screen's right edge")
        << QRect(350, 0, 520, 800) << QList<QRect>{{0, 0, 342, 800}} << QRect(878, 0, 122, 150);
    QTest::newRow("over the main window, below its kept part, when no side has room")
        << QRect(50, 50, 900, 700) << QList<QRect>{} << QRect(50, 118, 200, 150);
    QTest::newRow("over it beside another window put there")
        << QRect(50, 50, 900, 700) << QList<QRect>{{50, 118, 200, 150}} << QRect(50, 276, 200, 150);
    QTest::newRow("main window off the screen's corner: wholly on the screen")
        << QRect(-100, -50, 300, 200) << QList<QRect>{} << QRect(208, 0, 200, 150);
}

void WindowPlacementTest::rule()
{
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, others);
    QFETCH(QRect, expected);
    PlacementRoom room;
    room.screen = QRect(0, 0, 1000, 800);
    room.mainWindow = main;
    room.keptInView = QRect(main.topLeft(), QSize(main.width(), 60));
    room.windows.assign(others.begin(), others.end());
    room.size = QSize(200, 150);
    room.minimum = QSize(100, 100);
    QCOMPARE(velorn::chooseWindowPlace(room), expected);
}

void WindowPlacementTest::roomForAll()
{
    // A 1024 x 768 screen with the main window in its top left corner: the
    // steps window at its default size below it leaves the graph window's
    // minimum no room anywhere; placed again together, the steps window at
    // its minimum, both have room: it beside the main window, the graph below.
    PlacementRoom room;
    room.screen = QRect(0, 0, 1024, 768);
    room.mainWindow = QRect(0, 0, 573, 309);
    room.keptInView = QRect(0, 0, 573, 60);
    const velorn::WindowSizes steps{{644, 451}, {404, 384}}, graph{{398, 424}, {398, 424}};
    room.size = steps.size;
    room.minimum = steps.minimum;
    const std::optional<QRect> first = velorn::findWindowRoom(room);
    QCOMPARE(first, QRect(0, 317, 644, 451));
    room.windows = {*first};
    room.size = graph.size;
    room.minimum = graph.minimum;
    QCOMPARE(velorn::findWindowRoom(room), std::nullopt);

    room.windows.clear();
    const auto both = velorn::findRoomForAll(room, {steps, graph});
    QVERIFY(both);
    QCOMPARE(both->at(0), QRect(581, 0, 404, 384));
    QCOMPARE(both->at(1), QRect(0, 317, 398, 424));

    // Where even the minimums leave no room, nothing is placed.
    room.screen = QRect(0, 0, 800, 600);
    QCOMPARE(velorn::findRoomForAll(room, {steps, graph}), std::nullopt);
}

void WindowPlacementTest::graphAndStepsOpenedTogether_data()
{
    QTest::addColumn<QString>("corner");
    QTest::addColumn<bool>("graphFirst");
    for (const char* corner : {"centre", "top left", "bottom right"})
        for (bool graphFirst : {true, false})
            QTest::addRow("%s, %s first", corner, graphFirst ? "graph" : "steps") << QString(corner) << graphFirst;
}

void WindowPlacementTest::graphAndStepsOpenedTogether()
{
    QFETCH(QString, corner);
    QFETCH(bool, graphFirst);
    Fixture f;
    const QRect screen = f.form->screen()->availableGeometry();
    if (corner == "top left") f.form->move(screen.topLeft());
    if (corner == "bottom right")
        f.form->move(screen.bottomRight() - f.form->frameGeometry().bottomRight() + f.form->pos());
    QTRY_VERIFY(screen.contains(f.form->frameGeometry()));
    f.click(f.form->RandomSet);
    f.click(f.form->Deikstra);

    for (Qt::Key k : graphFirst ? std::array{Qt::Key_G, Qt::Key_T} : std::array{Qt::Key_T, Qt::Key_G}) {
        f.reactivate();
        f.key(k, Qt::ControlModifier);
    }
    QWidget* windows[] = {f.form->graphWindow(), f.form->stepsWindow()};
    for (QWidget* w : windows) {
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // What must stay in view of the main window, on the screen.
    QList<QRect> kept;
    for (QWidget* control : std::initializer_list<QWidget*>{f.form->Deikstra, f.form->Floid, f.form->RandomSet,
                                                            f.form->Clear, f.form->Help, f.form->SpinEdit1})
        kept << QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    for (StringGrid* grid : {f.form->StringGrid1, f.form->StringGrid2}) {
        const QRect cells = grid->cellRect(0, 0) | grid->cellRect(1, 1);
        kept << QRect(grid->viewport()->mapToGlobal(cells.topLeft()), cells.size());
    }
    // From a corner there is room beside the main window for both; in the
    // middle, on the smaller screens, no side has room for the steps
    // window's minimum (404 x 384 with its frame), so it may go over.
    const bool roomBeside = corner != "centre" || screen.width() >= 1600;
    const auto where = [&](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const auto least = [](const QWidget* w) {
        const QSize m = w->minimumSizeHint().expandedTo(w->minimumSize());
        return QStringLiteral("%1x%2").arg(m.width()).arg(m.height());
    };
    const QString layout = QStringLiteral("screen %1, main %2, graph %3 (least %4), steps %5 (least %6)")
                               .arg(where(screen), where(f.form->frameGeometry()), where(windows[0]->frameGeometry()),
                                    least(windows[0]), where(windows[1]->frameGeometry()), least(windows[1]));
    for (QWidget* w : windows) {
        const QRect frame = w->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(layout));
        QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                 qPrintable(layout));
        for (const QRect& k : kept) QVERIFY2(!frame.intersects(k), qPrintable(layout));
        if (roomBeside) QVERIFY2(!frame.intersects(f.form->frameGeometry()), qPrintable(layout));
    }
    QVERIFY2(!windows[0]->frameGeometry().intersects(windows[1]->frameGeometry()), qPrintable(layout));
}

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
