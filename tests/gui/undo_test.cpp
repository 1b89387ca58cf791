// Undo and redo in the main window, by the keys and the context menu:
// after each kind of step, Ctrl+Z brings back exactly the weights (and the
// count) before it, Ctrl+Y and Ctrl+Shift+Z bring back the step; an open
// cell editor keeps its own Ctrl+Z; an undone step leaves the results
// stale like any change.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include "shell/Unit2.h"
#include "shell/context_menu.h"
#include "shell/data_transfer.h"
#include "window_fixture.h"

namespace {

// The weights and the count as the user sees them.
QString state(Fixture& f)
{
    return f.form->SpinEdit1->text() + " | " + block(f.t.StringGrid1, 12, 12);
}

void pressUndo(Fixture& f) { f.key(Qt::Key_Z, Qt::ControlModifier); }

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoEachStep_data();
    void undoAndRedoEachStep();
    void openEditorKeepsItsOwnCtrlZ();
    void menuNamesWhatUndoAndRedoWouldDo();
    void undoneStepLeavesTheResultsStale();
};

void UndoTest::undoAndRedoEachStep_data()
{
    QTest::addColumn<QString>("step");
    for (const char* step : {"Random", "Clear", "typed weight", "paste over weights", "paste growing the count",
                             "open over weights", "count shrink"})
        QTest::newRow(step) << QString(step);
}

void UndoTest::undoAndRedoEachStep()
{
    QFETCH(QString, step);
    Boxes boxes;
    boxes.answers = {QMessageBox::Yes};  // replace the weights by the file's
    Fixture f;
    QTemporaryDir dir;
    f.typeWeight(2, 1, "4");
    f.typeWeight(5, 3, "12");
    f.key(Qt::Key_Return);  // the edit is confirmed, the editor closed
    const QString before = state(f);

    if (step == "Random") {
        f.click(f.form->RandomSet);
    } else if (step == "Clear") {
        f.click(f.form->Clear);
    } else if (step == "typed weight") {
        f.typeWeight(4, 2, "77");
        f.key(Qt::Key_Return);
    } else if (step.startsWith("paste")) {
        QGuiApplication::clipboard()->setText(step.endsWith("count") ? "1\t2\t3\n4\t5\t6\n" : "9\t\t8\n");
        if (step.endsWith("count")) f.clickCell(f.form->StringGrid1, 5, 4);
        f.form->StringGrid1->setFocus();
        f.key(Qt::Key_V, Qt::ControlModifier);
    } else if (step == "open over weights") {
        const QString file = dir.filePath("g.csv");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("u,v,w\n1,3,6\n2,7,8\n");
        out.close();
        f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{file}; };
        boxes.answers << QMessageBox::No;  // ids 1, 2, 3, 7: vertex numbers, not names
        f.key(Qt::Key_O, Qt::ControlModifier);
        f.reactivate();
        QCOMPARE(boxes.questions.size(), 2);
    } else if (step == "count shrink") {
        f.typeCount("3");
    }
    f.form->StringGrid1->setFocus();
    QVERIFY(!f.form->StringGrid1->editorOpen());
    const QString after = state(f);
    QVERIFY2(after != before, qPrintable(step));

    pressUndo(f);
    QCOMPARE(state(f), before);
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state(f), after);
    pressUndo(f);
    QCOMPARE(state(f), before);
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(state(f), after);
    // Back over the typed weights too, to where the window started.
    pressUndo(f);
    pressUndo(f);
    pressUndo(f);
    QCOMPARE(block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
    QCOMPARE(boxes.errors, QStringList());
}

void UndoTest::openEditorKeepsItsOwnCtrlZ()
{
    Fixture f;
    f.typeWeight(2, 1, "4");
    f.key(Qt::Key_Return);
    f.typeWeight(3, 1, "5");
    QVERIFY(f.form->StringGrid1->editorOpen());
    pressUndo(f);  // the editor's own: "5" goes, the typed 4 stays
    QVERIFY(f.form->StringGrid1->editorOpen());
    QCOMPARE(f.form->StringGrid1->inplaceEditor()->text(), QString());
    QCOMPARE(at(f.t.StringGrid1, 2, 1), QString("4"));
    f.key(Qt::Key_Return);
    pressUndo(f);  // now the window's: the typed 4
    QCOMPARE(at(f.t.StringGrid1, 2, 1), QString());
    QCOMPARE(at(f.t.StringGrid1, 1, 2), QString());
}

void UndoTest::menuNamesWhatUndoAndRedoWouldDo()
{
    Fixture f;
    f.click(f.form->RandomSet);
    const QString random = state(f);
    f.form->StringGrid1->setFocus();
    QStringList entries;
    auto chooseFirst = [&] {
        const WhenShown choose(WhenShown::Popup, [&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu);
            entries.clear();
            for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QString("-") : a->text());
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The grid has the focus back only once the last menu has closed;
        // the offscreen platform does not always activate the window again.
        f.form->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.form->StringGrid1));
        f.key(Qt::Key_Menu);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    };
    chooseFirst();
    QCOMPARE(entries.mid(0, 3), (QStringList{"Undo Random\tCtrl+Z", "-", "Copy\tCtrl+C"}));
    QCOMPARE(block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
    chooseFirst();
    QCOMPARE(entries.mid(0, 3), (QStringList{"Redo Random\tCtrl+Y", "-", "Copy\tCtrl+C"}));
    QCOMPARE(state(f), random);
}

void UndoTest::undoneStepLeavesTheResultsStale()
{
    Fixture f;
    f.typeWeight(2, 1, "4");
    f.click(f.form->Floid);
    QVERIFY(!f.t.resultsStale());
    f.click(f.form->RandomSet);
    f.click(f.form->Floid);
    QVERIFY(!f.form->StringGrid2->textDimmed());
    f.form->StringGrid1->setFocus();
    pressUndo(f);
    QCOMPARE(at(f.t.StringGrid1, 2, 1), QString("4"));
    QVERIFY(f.t.resultsStale());
    QVERIFY(f.form->StringGrid2->textDimmed());
}

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
