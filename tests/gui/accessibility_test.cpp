// The main window as screen readers and keyboard-only users meet it: roles,
// names and the count's value through Qt's accessibility API, and the keys
// that lead out of the tables (F6, Shift+F6) and to the help (F1), sent as
// real key events.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "widgets/search_progress.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

#include "window_fixture.h"

namespace {

QAccessibleInterface* accessible(QObject* o)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    if (!iface) qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return iface;
}

// Edit events of the input table, in order, as the window's handlers see them.
struct EditLog {
    QStringList events;
    explicit EditLog(TForm1& w)
    {
        StringGrid* grid = w.StringGrid1;
        auto select = grid->OnSelectCell;
        grid->OnSelectCell = [this, select](StringGrid* g, int c, int r, bool& can) {
            events << QStringLiteral("select %1,%2").arg(c).arg(r);
            select(g, c, r, can);
        };
        auto edit = grid->OnSetEditText;
        grid->OnSetEditText = [this, edit](StringGrid* g, int c, int r, const std::string& v) {
            events << QStringLiteral("edit %1,%2 %3").arg(c).arg(r).arg(QString::fromStdString(v));
            edit(g, c, r, v);
        };
    }
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:

    void mainWindowIsAFrameNamedByItsCaption();
    void countIsASpinButtonWithTheValueInUse();
    void countValueFollowsTypingPastingStepping();
    void errorBoxIsNamedByItsTitle();
    void progressDialogIsNamedByWhatRuns();
    void pressDuringASearchChangesNothing();

    void f6WalksTheTabOrderOutOfTables();
    void f6EndsAnOpenEditAsAClickElsewhere_data();
    void f6EndsAnOpenEditAsAClickElsewhere();
    void f6LeavesTheCountAsAClickElsewhere();
    void ctrlTabStaysACellMove();
    void f1OpensHelp_data();
    void f1OpensHelp();
};

void AccessibilityTest::mainWindowIsAFrameNamedByItsCaption()
{
    Fixture f;
    QAccessibleInterface* window = accessible(f.form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Velorn v1.0"));
    QVERIFY(!f.form->windowIcon().isNull());
    // Its panels group controls; they are no windows of their own.
    for (QWidget* panel : QList<QWidget*>{f.form->Panel1, f.form->Panel2, f.form->SpinEdit1->parentWidget()})
        QCOMPARE(accessible(panel)->role(), QAccessible::Pane);
    // The controls are still there for the reader, with their own names.
    QCOMPARE(accessible(f.form->StringGrid1)->text(QAccessible::Name), QString("Weights"));
    QCOMPARE(accessible(f.form->Floid)->text(QAccessible::Name), QString("Floid"));
}

void AccessibilityTest::countIsASpinButtonWithTheValueInUse()
{
    Fixture f;
    QAccessibleInterface* spin = accessible(f.form->SpinEdit1);
    QCOMPARE(spin->role(), QAccessible::SpinBox);
    QCOMPARE(spin->text(QAccessible::Name), QString("Amount of units"));
    QCOMPARE(spin->text(QAccessible::Value), QString("5"));
    QCOMPARE(spin->childCount(), 0);  // no stray "up" and "down" buttons
    QVERIFY(spin->state().editable);
    QAccessibleValueInterface* value = spin->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(value->minimumValue().toInt(), 2);
    QCOMPARE(value->maximumValue().toInt(), 9999);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    QAccessibleTextInterface* text = spin->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 1);
    QCOMPARE(text->text(0, 1), QString("5"));

    // A reader setting the value steps the count as the arrows would:
    // clamped, and through the change event, so the tables follow.
    value->setCurrentValue(12);
    QCOMPARE(f.form->SpinEdit1->text(), QString("12"));
    f.expectTables(13);
    value->setCurrentValue(1);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    f.expectTables(3);
    // Edits from a reader land as a paste would.
    spin->editableTextInterface()->replaceText(0, 1, "+7");
    QCOMPARE(f.form->SpinEdit1->text(), QString("+7"));
    f.expectTables(8);
}

void AccessibilityTest::countValueFollowsTypingPastingStepping()
{
    // The value changes are announced only to a live screen reader (the
    // offscreen platform has none); what they announce is checked here.
    Fixture f;
    velorn::SpinEdit* spin = f.form->SpinEdit1;
    QAccessibleInterface* iface = accessible(spin);
    struct Step {
        std::function<void()> act;
        QString text;
        int value;
    };
    const Step steps[] = {
        // Emptied (the value in use is then the minimum) and typed again.
        {[&] { f.typeCount(""); }, "", 2},
        {[&] { f.type("1"); }, "1", 1},
        {[&] { f.type("2"); }, "12", 12},
        {[&] { f.pasteCount("+7"); }, "+7", 7},
        {[&] { f.key(Qt::Key_Up); }, "8", 8},
        {[&] { f.click(spin->upButton()); }, "9", 9},
        {[&] { f.pasteCount("0009"); }, "0009", 9},
        {[&] { f.pasteCount("$1F"); }, "$1F", 31},
        {[&] { f.pasteCount("ab"); }, "ab", 2},
        {[&] { f.key(Qt::Key_Down); }, "2", 2},
    };
    for (const Step& s : steps) {
        s.act();
        QCOMPARE(spin->text(), s.text);
        QCOMPARE(iface->text(QAccessible::Value), s.text);
        QAccessibleTextInterface* text = iface->textInterface();
        QCOMPARE(text->text(0, text->characterCount()), s.text);
        QCOMPARE(iface->valueInterface()->currentValue().toInt(), s.value);
    }
}

void AccessibilityTest::errorBoxIsNamedByItsTitle()
{
    Fixture f;
    f.typeCount("");
    QString name, title;
    QAccessible::Role role = QAccessible::NoRole;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != velorn::kErrorBoxName || !box->isVisible()) return;
        QAccessibleInterface* iface = accessible(box);
        name = iface->text(QAccessible::Name);
        role = iface->role();
        title = box->windowTitle();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watch.start();
    f.click(f.form->Floid);
    watch.stop();
    QCOMPARE(title, QString("accessibility_test"));
    QCOMPARE(name, title);
    QVERIFY(role == QAccessible::Dialog || role == QAccessible::AlertMessage);
}

void AccessibilityTest::progressDialogIsNamedByWhatRuns()
{
    Fixture f;
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // Long enough to show a known share done before Cancel.
    f.typeCount("5000");
    f.click(f.form->RandomSet);

    QString nameWhileRunning, nameAfterCancel, barName;
    int barValue = -2, exposedValue = -3, exposedMax = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != velorn::kProgressName || !nameAfterCancel.isEmpty()) return;
        auto* bar = dialog->findChild<QProgressBar*>();
        if (bar->maximum() == 0) return;  // no share known yet
        nameWhileRunning = accessible(dialog)->text(QAccessible::Name);
        QAccessibleInterface* barIface = accessible(bar);
        barName = barIface->text(QAccessible::Name);
        barValue = bar->value();
        exposedValue = barIface->valueInterface()->currentValue().toInt();
        exposedMax = barIface->valueInterface()->maximumValue().toInt();
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        nameAfterCancel = accessible(dialog)->text(QAccessible::Name);
    });
    watch.start();
    f.click(f.form->Floid);
    watch.stop();
    QCOMPARE(nameWhileRunning, QString("Floid: searching all pairs..."));
    QCOMPARE(barName, nameWhileRunning);
    QCOMPARE(exposedValue, barValue);
    QCOMPARE(exposedMax, 1000);
    QCOMPARE(nameAfterCancel, QString("Cancelling..."));
}

void AccessibilityTest::pressDuringASearchChangesNothing()
{
    // Modality keeps the mouse and the keys out while the worker reads the
    // tables, but a screen reader's "press" goes to the button itself.
    Fixture f;
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    f.typeCount("3000");
    f.click(f.form->RandomSet);
    const QString before = block(f.t.StringGrid1, 30, 30);
    bool pressed = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != velorn::kProgressName || pressed) return;
        pressed = true;
        for (QWidget* button : {static_cast<QWidget*>(f.form->RandomSet), static_cast<QWidget*>(f.form->Clear)})
            accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        accessible(f.form->SpinEdit1)->valueInterface()->setCurrentValue(12);
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    watch.start();
    f.click(f.form->Floid);
    watch.stop();
    QVERIFY(pressed);
    QCOMPARE(block(f.t.StringGrid1, 30, 30), before);
    QCOMPARE(f.form->SpinEdit1->text(), QString("3000"));
    QCOMPARE(f.t.vertexCount(), 3000);
    QCOMPARE(f.t.history().undoLabel(), std::string("Random"));
}

void AccessibilityTest::f6WalksTheTabOrderOutOfTables()
{
    Fixture f;
    TForm1& w = *f.form;
    const QList<QWidget*> order = {w.StringGrid1, w.SpinEdit1, w.Deikstra, w.Floid,
                                   w.StringGrid2, w.RandomSet, w.Clear,   w.Help};
    QCOMPARE(QApplication::focusWidget(), w.StringGrid1);
    for (int i = 1; i <= order.size(); ++i) {
        f.key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
    }
    for (int i = order.size() - 1; i >= 0; --i) {
        f.key(Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Out of the result table too; Tab itself still stays inside.
    w.StringGrid2->setFocus(Qt::MouseFocusReason);
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.StringGrid2);
    f.key(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), w.RandomSet);
    // Nothing else changed on the way.
    QCOMPARE(w.SpinEdit1->text(), QString("5"));
    QCOMPARE(block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
}

void AccessibilityTest::f6EndsAnOpenEditAsAClickElsewhere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("weight") << "37";
    // Refused at the first key: emptied, the editor still open.
    QTest::newRow("zero") << "0";
    QTest::newRow("erased") << "\b";
}

void AccessibilityTest::f6EndsAnOpenEditAsAClickElsewhere()
{
    QFETCH(QString, typed);
    // The same edit ended three ways: a click on the count control (the
    // reference), F6 and Shift+F6. Each must leave the same events, cells
    // and editor state; only where the focus lands differs.
    struct Outcome {
        QStringList events;
        QString cells;
        bool editorOpen;
        QString focus;
    };
    auto run = [&](const std::function<void(Fixture&)>& leave) {
        Fixture f;
        f.typeWeight(2, 1, "5");
        f.clickCell(f.form->StringGrid1, 3, 1);
        EditLog log(*f.form);
        f.typeWeight(2, 1, typed);
        if (!f.form->StringGrid1->editorOpen()) qFatal("editor not open");
        leave(f);
        return Outcome{log.events, block(f.t.StringGrid1, 3, 3), f.form->StringGrid1->editorOpen(),
                       QApplication::focusWidget()->objectName()};
    };
    const Outcome byMouse = run([](Fixture& f) { f.click(f.form->SpinEdit1); });
    const Outcome byF6 = run([](Fixture& f) { f.key(Qt::Key_F6); });
    const Outcome byShiftF6 = run([](Fixture& f) { f.key(Qt::Key_F6, Qt::ShiftModifier); });
    QVERIFY(!byMouse.editorOpen);
    QVERIFY(byMouse.events.last().startsWith("edit 2,1"));  // the closing check ran
    for (const Outcome* o : {&byF6, &byShiftF6}) {
        QCOMPARE(o->events, byMouse.events);
        QCOMPARE(o->cells, byMouse.cells);
        QCOMPARE(o->editorOpen, false);
    }
    QCOMPARE(byF6.focus, QString("SpinEdit1"));
    QCOMPARE(byShiftF6.focus, QString("Help"));
}

void AccessibilityTest::f6LeavesTheCountAsAClickElsewhere()
{
    // Leaving the count by F6 replaces a count below 2, like any move
    // to another control.
    Fixture f;
    f.typeCount("1");
    f.expectSize(6);
    f.key(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), f.form->Deikstra);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    f.expectSize(3);
}

void AccessibilityTest::ctrlTabStaysACellMove()
{
    Fixture f;
    StringGrid* grid = f.form->StringGrid1;
    f.key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->Col(), 2);
    f.type("4");  // editor open on (2, 1)
    QVERIFY(grid->editorOpen());
    f.key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(grid->Col(), 3);
    QVERIFY(grid == QApplication::focusWidget() || grid->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(at(f.t.StringGrid1, 2, 1), QString("4"));
}

void AccessibilityTest::f1OpensHelp_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("table") << "table";
    QTest::newRow("table editing") << "table editing";
    QTest::newRow("result table") << "result table";
    QTest::newRow("count") << "count";
}

void AccessibilityTest::f1OpensHelp()
{
    QFETCH(QString, from);
    Fixture f;
    if (from == "table editing") f.type("7");
    if (from == "result table") f.form->StringGrid2->setFocus(Qt::MouseFocusReason);
    if (from == "count") f.click(f.form->SpinEdit1);
    QWidget* before = QApplication::focusWidget();

    TForm2& help = f.help;
    bool opened = false;
    QTimer::singleShot(0, &help, [&] {
        (void)QTest::qWaitFor([&] { return help.Memo1->hasFocus(); }, 2000);
        opened = help.isVisible() && QApplication::activeModalWidget() == &help;
        QTest::keyClick(help.Memo1, Qt::Key_Escape);
    });
    QTimer::singleShot(5000, &help, [&] { help.hide(); });  // no hang on failure
    f.key(Qt::Key_F1);
    QVERIFY(opened);
    QVERIFY(!help.isVisible());
    f.reactivate();
    QCOMPARE(QApplication::focusWidget(), before);
    QCOMPARE(f.form->StringGrid1->editorOpen(), from == "table editing");
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
