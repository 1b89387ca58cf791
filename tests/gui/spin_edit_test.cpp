// The count control under real key and mouse events: what typing, pasting,
// stepping and leaving do to its text, and when it reports a change.
#include <QtTest>

#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "widgets/spin_edit.h"

using velorn::SpinEdit;

namespace {

// A window with the spin edit and a second control to move the focus to.
struct Window {
    // top is declared first because the initialisers of spin and other take its address as their
    // parent. As parent it also deletes them, so the plain pointers need no delete.
    QWidget top;
    SpinEdit* spin = new SpinEdit(&top);
    QLineEdit* other = new QLineEdit(&top);
    QStringList changes;  // text at each OnChange

    // The starting text goes in before OnChange is connected, so changes stays empty until the
    // test itself does something. The focus is set last, once the window is active and can take
    // key events.
    explicit Window(const QString& text = QString())
    {
        auto* layout = new QHBoxLayout(&top);
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setText(text);
        spin->OnChange = [this](SpinEdit* sender) { changes << sender->text(); };
        top.show();
        top.activateWindow();
        // Without an active window the focus checks would mean nothing. A constructor cannot
        // report a test failure to its caller, so the run is ended instead.
        if (!QTest::qWaitForWindowActive(&top)) qFatal("window did not become active");
        spin->setFocus();
    }
};

}  // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// then runs once per row. The tests build their windows afresh, so no text or recorded change
// carries over from one row or test to the next.
class SpinEditTest : public QObject {
    Q_OBJECT
private slots:
    void typedKeysAreFiltered_data();
    void typedKeysAreFiltered();
    void decimalSeparatorFollowsLocale();
    void enterIsDroppedBeforeDefaultButton();
    void pasteIsUnfilteredButLimited();
    void changeIsReportedOncePerActualChange();
    void stepKeys_data();
    void stepKeys();
    void arrowButtonsStepAndRepeat();
    void leavingReplacesCountBelowTwo_data();
    void leavingReplacesCountBelowTwo();
};

// The filter judges single characters and not the whole text, so "+-" stays although it is no
// number. The length limit of four comes on top of it.
void SpinEditTest::typedKeysAreFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << "12" << "12";
    QTest::newRow("signs") << "+-" << "+-";
    QTest::newRow("letters dropped") << "1a2B" << "12";
    QTest::newRow("blank and symbols dropped") << " 1$x%" << "1";
    QTest::newRow("fifth character dropped") << "12345" << "1234";
    // Four signs pass the filter and fill the control; the 9 is a permitted character too, and is
    // lost to the length limit alone.
    QTest::newRow("maximum with signs") << "-+-+9" << "-+-+";
}

void SpinEditTest::typedKeysAreFiltered()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window w;
    QTest::keyClicks(w.spin, typed);
    QCOMPARE(w.spin->text(), expected);
}

void SpinEditTest::decimalSeparatorFollowsLocale()
{
    const QLocale saved;
    // The default locale is switched before the Window is built, so the control is made and typed
    // into under German rules. Of "1,.2" the comma is the separator and stays, and the point is
    // dropped.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        Window w;
        QTest::keyClicks(w.spin, "1,.2");
        QCOMPARE(w.spin->text(), QString("1,2"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        // A second Window is built for the new locale. The same keys now lose the comma and keep
        // the point.
        Window w;
        QTest::keyClicks(w.spin, "1,.2");
        QCOMPARE(w.spin->text(), QString("1.2"));
    }
    QLocale::setDefault(saved);
}

void SpinEditTest::enterIsDroppedBeforeDefaultButton()
{
    QDialog dialog;
    auto* spin = new SpinEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    // A QDialog clicks its default button when Enter reaches it. The click count is therefore the
    // sign of whether the control let the key through.
    ok->setDefault(true);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(spin);
    layout->addWidget(ok);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    dialog.show();
    spin->setFocus();
    QTest::keyClicks(spin, "7");
    QTest::keyClick(spin, Qt::Key_Return);
    // Return on the main block and Enter on the keypad are different key codes, so both are sent.
    QTest::keyClick(spin, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(spin->text(), QString("7"));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dialog.isVisible());
    // Control keys other than Enter still work.
    QTest::keyClick(spin, Qt::Key_Backspace);
    QCOMPARE(spin->text(), QString());
}

// Typed letters are dropped, but pasted ones go in; the limit of four characters holds for both
// ways.
void SpinEditTest::pasteIsUnfilteredButLimited()
{
    Window w;
    QGuiApplication::clipboard()->setText("ab");
    QTest::keyClick(w.spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.spin->text(), QString("ab"));
    QGuiApplication::clipboard()->setText("123456");
    // Selecting all makes the paste replace "ab". Without it the limit would leave room for two
    // more characters.
    QTest::keyClick(w.spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.spin->text(), QString("1234"));
    // Replacing the selection is one change: no empty text is reported between "ab" and "1234".
    QCOMPARE(w.changes, QStringList({"ab", "1234"}));
}

void SpinEditTest::changeIsReportedOncePerActualChange()
{
    Window w("5");
    // End puts the cursor behind the 5, so that Backspace has something to erase.
    QTest::keyClick(w.spin, Qt::Key_End);
    QTest::keyClick(w.spin, Qt::Key_Backspace);  // ""
    QTest::keyClick(w.spin, Qt::Key_Backspace);  // nothing left to erase
    QTest::keyClicks(w.spin, "12");              // "1", "12"
    QTest::keyClick(w.spin, Qt::Key_X);          // dropped
    w.spin->setText("12");                       // same text
    QTest::keyClick(w.spin, Qt::Key_Up);         // "13"
    // The starting "5" is missing because it was set before the handler. The second Backspace, the
    // X and the equal setText leave the text as it was and add no entry.
    QCOMPARE(w.changes, QStringList({"", "1", "12", "13"}));
}

void SpinEditTest::stepKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << "5" << int(Qt::Key_Up) << "6";
    QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4";
    QTest::newRow("up at maximum") << "9999" << int(Qt::Key_Up) << "9999";
    QTest::newRow("down at minimum") << "2" << int(Qt::Key_Down) << "2";
    // The step is taken first and the result then brought into the range 2 to 9999: -5 + 1 = -4,
    // which becomes 2. Limiting first would give 3.
    QTest::newRow("up from below range") << "-5" << int(Qt::Key_Up) << "2";
    QTest::newRow("down from below range") << "1" << int(Qt::Key_Down) << "2";
    QTest::newRow("up from empty: minimum + 1") << "" << int(Qt::Key_Up) << "3";
    // A text that is no number counts as the minimum, as the empty one does: 2 - 1 = 1, which is
    // raised to 2 again.
    QTest::newRow("down from lone sign") << "-" << int(Qt::Key_Down) << "2";
    QTest::newRow("signed form is normalised") << "+7" << int(Qt::Key_Up) << "8";
    QTest::newRow("leading zeros are normalised") << "007" << int(Qt::Key_Down) << "6";
    // "$" cannot be typed, but setText is not filtered. "$10" is read as 16, and the step writes
    // 17 in decimal.
    QTest::newRow("hexadecimal") << "$10" << int(Qt::Key_Up) << "17";
}

void SpinEditTest::stepKeys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, expected);
    Window w(start);
    QTest::keyClick(w.spin, Qt::Key(key));
    QCOMPARE(w.spin->text(), expected);
    // At a limit the text stays the same, so no change may be reported.
    QCOMPARE(w.changes.size(), start == expected ? 0 : 1);
}

void SpinEditTest::arrowButtonsStepAndRepeat()
{
    Window w("5");
    QTest::mouseClick(w.spin->upButton(), Qt::LeftButton);
    QCOMPARE(w.spin->text(), QString("6"));
    QTest::mouseClick(w.spin->downButton(), Qt::LeftButton);
    QTest::mouseClick(w.spin->downButton(), Qt::LeftButton);
    QCOMPARE(w.spin->text(), QString("4"));
    QCOMPARE(w.changes, QStringList({"6", "5", "4"}));

    // Held: steps again after the repeat delay, and again after each
    // interval; what is awaited is the steps themselves.
    QTest::mousePress(w.spin->upButton(), Qt::LeftButton);
    // The value starts at 4, so 6 needs two steps from a single press, the second of them a
    // repeat. The test is for at least 6 because a slow machine may let further repeats through
    // before the value is read.
    QTRY_VERIFY2_WITH_TIMEOUT(w.spin->value() >= 6, qPrintable(w.spin->text()),
                              10 * (SpinEdit::RepeatDelayMs + SpinEdit::RepeatIntervalMs));
    QTest::mouseRelease(w.spin->upButton(), Qt::LeftButton);
    QVERIFY2(w.spin->value() >= 6, qPrintable(w.spin->text()));
}

// Leaving replaces a text that reads as a number below 2. Unlike a step it does not rewrite the
// others, so "+5" and "007" keep their form, and a text that is no number stays too.
void SpinEditTest::leavingReplacesCountBelowTwo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << "1" << "2";
    QTest::newRow("0") << "0" << "2";
    QTest::newRow("negative") << "-5" << "2";
    QTest::newRow("minimum kept") << "2" << "2";
    QTest::newRow("plus sign kept") << "+5" << "+5";
    QTest::newRow("leading zeros kept") << "007" << "007";
    QTest::newRow("empty kept") << "" << "";
    QTest::newRow("lone sign kept") << "-" << "-";
}

void SpinEditTest::leavingReplacesCountBelowTwo()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window w("9");
    QTest::keyClick(w.spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.spin, Qt::Key_Delete);
    QTest::keyClicks(w.spin, typed);
    // Counted after clearing and typing, whose own changes are thus left out: the difference below
    // is what leaving the control reports.
    const qsizetype before = w.changes.size();
    QCOMPARE(w.spin->text(), typed);  // nothing happens while typing
    QTest::keyClick(w.spin, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.spin->text(), expected);
    QCOMPARE(w.changes.size() - before, typed == expected ? 0 : 1);
}

QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
