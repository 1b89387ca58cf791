// The help window under real keys: which keys close it and when, and what
// it keeps between showings.
#include <QtTest>

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include "shell/Unit2.h"

namespace {

// Shows the window modally without blocking and waits until the memo has
// the keyboard.
bool showHelp(TForm2& form)
{
    // QDialog::open() returns at once, so the test can go on sending keys while the window is up;
    // exec() would not come back until it closed.
    form.open();
    // Focus is read only after activation, because no widget has the keyboard while its window is
    // inactive. A timeout of the wait gives false, which the callers turn into a failure.
    return QTest::qWaitForWindowActive(&form) && form.Memo1->hasFocus();
}

}  // namespace

// Each slot builds its own TForm2, so nothing carries over from one test to the next; what
// survives a closing is tested by showing the same object twice. Qt Test runs the slot ending in
// _data first and then the slot of the same name once per row.
class Form2Test : public QObject {
    Q_OBJECT
private slots:
    void windowAndText();
    void closesOnReleaseOfItsOwnKeyPress_data();
    void closesOnReleaseOfItsOwnKeyPress();
    void releaseWithoutPressKeepsItOpen();
    void otherKeysScrollOrDoNothing();
    void modalShowingEndsOnEscape();
    void keepsPlaceCaretAndScrollBetweenShowings();
    void englishPageByKeyboard();
};

void Form2Test::windowAndText()
{
    // The window is not shown here, so these are the values it has straight after construction.
    TForm2 form;
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.windowTitle(), QString("Form2"));
    QCOMPARE(form.size(), QSize(537, 305));
    QCOMPARE(form.Memo1->geometry(), QRect(0, 0, 537, 305));
    QVERIFY(form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->font().family(), QString("Liberation Serif"));
    QCOMPARE(form.Memo1->font().pixelSize(), 15);
    QVERIFY(form.Memo1->font().bold());

    // split() keeps empty parts, so blank lines count towards the 21 and the indices below are
    // true line numbers from 0.
    const QStringList lines = form.Memo1->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 21);
    // The lines are compared letter for letter, spelling included, so a change to the help text
    // must be made here too.
    QCOMPARE(lines[0], QString("АЛГОРИТМ ДЕЙКСТРЫ."));
    QCOMPARE(lines[6], QString("котрой мы пришли к данной."));
    QCOMPARE(lines[10], QString("Находит кратчайшие расстояня изо всех во все вершины."));
    QCOMPARE(lines[13], QString("АВТОРЫ ПРОГРАММЫ Velorn."));
    QCOMPARE(lines[14], QString());
    QVERIFY(lines[15].contains("Velorn"));
}

void Form2Test::closesOnReleaseOfItsOwnKeyPress_data()
{
    // The columns are plain int, and QFETCH must name the same type; the test casts back to the Qt
    // enums.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad key has its own code, Key_Enter, apart from the main Key_Return, so it needs a
    // row of its own.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
}

void Form2Test::closesOnReleaseOfItsOwnKeyPress()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm2 form;
    QVERIFY(showHelp(form));
    const QString text = form.Memo1->toPlainText();
    // Press and release are sent apart, where keyClick would send both, so that the state between
    // them can be checked: still open, and no line break put into the text.
    QTest::keyPress(form.Memo1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(form.isVisible(), "closed on key-down");
    QCOMPARE(form.Memo1->toPlainText(), text);
    QTest::keyRelease(form.Memo1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void Form2Test::releaseWithoutPressKeepsItOpen()
{
    TForm2 form;
    QVERIFY(showHelp(form));
    // This is what the window gets when a key pressed in another window is let go after the focus
    // has moved here.
    QTest::keyRelease(form.Memo1, Qt::Key_Return);
    QTest::keyRelease(form.Memo1, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    // A press during an earlier showing does not count either.
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // The same object is shown again: had the Escape press that closed it still counted, the lone
    // release below would close it at once.
    QVERIFY(showHelp(form));
    QTest::keyRelease(form.Memo1, Qt::Key_Escape);
    QVERIFY(form.isVisible());
}

void Form2Test::otherKeysScrollOrDoNothing()
{
    TForm2 form;
    QVERIFY(showHelp(form));
    QScrollBar* bar = form.Memo1->verticalScrollBar();
    // Without text below the visible part the scrolling checks would prove nothing.
    QVERIFY(bar->maximum() > 0);
    const QString text = form.Memo1->toPlainText();

    QTest::keyClicks(form.Memo1, "abc 1");
    QTest::keyClick(form.Memo1, Qt::Key_Delete);
    QTest::keyClick(form.Memo1, Qt::Key_Backspace);
    QCOMPARE(form.Memo1->toPlainText(), text);
    // The typed space is covered as well: it must not page down.
    QCOMPARE(bar->value(), 0);

    QTest::keyClick(form.Memo1, Qt::Key_PageDown);
    QVERIFY(bar->value() > 0);
    QTest::keyClick(form.Memo1, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    // 30 presses against 21 lines of text reach the bottom and go on pressing there, which must
    // neither overshoot nor close the window.
    for (int i = 0; i < 30; ++i) QTest::keyClick(form.Memo1, Qt::Key_Down);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(form.Memo1, Qt::Key_Up);
    QTest::keyClick(form.Memo1, Qt::Key_Left);
    QTest::keyClick(form.Memo1, Qt::Key_Right);
    QTest::keyClick(form.Memo1, Qt::Key_Tab);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Memo1->toPlainText(), text);
}

void Form2Test::modalShowingEndsOnEscape()
{
    TForm2 form;
    bool focused = false;
    // exec() blocks in its own event loop, so the key has to be queued beforehand; the timer fires
    // once that loop runs. The result goes into a variable because a QVERIFY in the lambda would
    // return from the lambda only.
    QTimer::singleShot(0, &form, [&] {
        focused = form.Memo1->hasFocus() || QTest::qWaitFor([&] { return form.Memo1->hasFocus(); });
        QTest::keyClick(form.Memo1, Qt::Key_Escape);
    });
    // With the form as context the timer dies with it, so it cannot fire later on variables that
    // are gone.
    QTimer::singleShot(5000, &form, [&] { form.hide(); });  // no hang on failure
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(focused);
}

void Form2Test::keepsPlaceCaretAndScrollBetweenShowings()
{
    TForm2 form;
    QVERIFY(showHelp(form));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The first showing is centred, halves rounded down: on an 800 x 600 screen, 263 / 2 and 295 /
    // 2 give (131, 147).
    QCOMPARE(form.pos(), QPoint((screen.width() - 537) / 2, (screen.height() - 305) / 2));

    QTest::keyClick(form.Memo1, Qt::Key_PageDown);
    // Shift+Down makes a selection, so caret and anchor differ and the checks below can tell
    // whether both were kept.
    QTest::keyClick(form.Memo1, Qt::Key_Down, Qt::ShiftModifier);
    const int scroll = form.Memo1->verticalScrollBar()->value();
    const QTextCursor cursor = form.Memo1->textCursor();
    QVERIFY(scroll > 0);
    QVERIFY(cursor.hasSelection());
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    QVERIFY(!form.isVisible());

    // Moved while hidden, away from the centre, so that centring again on the second showing would
    // be noticed.
    form.move(10, 20);
    QVERIFY(showHelp(form));
    QCOMPARE(form.pos(), QPoint(10, 20));
    QCOMPARE(form.Memo1->verticalScrollBar()->value(), scroll);
    QCOMPARE(form.Memo1->textCursor().position(), cursor.position());
    QCOMPARE(form.Memo1->textCursor().anchor(), cursor.anchor());
}

void Form2Test::englishPageByKeyboard()
{
    TForm2 form;
    QVERIFY(showHelp(form));
    const QString russian = form.Memo1->toPlainText();
    // Letters alone still do nothing.
    QTest::keyClicks(form.Memo1, "e");
    QCOMPARE(form.page(), TForm2::Page::Russian);

    QTest::keyClick(form.Memo1, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(form.page(), TForm2::Page::English);
    QVERIFY(form.EnglishMemo->isVisible() && !form.Memo1->isVisible());
    QVERIFY(form.EnglishMemo->hasFocus());
    QCOMPARE(form.size(), QSize(537, 305));
    // Every part of the page came from the translation, none is left a key.
    const QString english = form.EnglishMemo->toPlainText();
    // The pattern needs a small letter right after the dot, so a sentence ending in "help." does
    // not match.
    QVERIFY2(!english.contains(QRegularExpression("help\\.[a-z]")), qPrintable(english));
    QVERIFY(english.startsWith("DIJKSTRA'S ALGORITHM"));
    for (const char* heading : {"FLOYD'S ALGORITHM", "DIFFERS FROM THE TEXTBOOK", "THE STEPS WINDOW",
                                "THE GRAPH WINDOW", "KEYS.", "FILES.", "THE COMMAND LINE", "Ctrl+E"})
        QVERIFY2(english.contains(heading), heading);
    QCOMPARE(form.Memo1->toPlainText(), russian);

    // It scrolls and closes as the Russian page does.
    QTest::keyClick(form.EnglishMemo, Qt::Key_PageDown);
    QVERIFY(form.EnglishMemo->verticalScrollBar()->value() > 0);
    QTest::keyClick(form.EnglishMemo, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(form.page(), TForm2::Page::Russian);
    QVERIFY(form.Memo1->hasFocus());
    // Back to English, so that the closing and the next showing start from the page that is not
    // the default.
    QTest::keyClick(form.Memo1, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(form.EnglishMemo, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // Shown again, it is where the reader left it, with the keys.
    form.open();
    // showHelp() would not do here: it expects the focus in Memo1, which is hidden on the English
    // page.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.page(), TForm2::Page::English);
    // Retried, since the focus may arrive a little after the window becomes active.
    QTRY_VERIFY(form.EnglishMemo->hasFocus());
    QTest::keyClick(form.EnglishMemo, Qt::Key_Return);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(Form2Test)
#include "form2_test.moc"
