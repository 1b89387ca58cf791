// Thousands of random user events against the real main window: keys into
// whatever has the focus, clicks on cells, buttons and the count control,
// pastes, blocks copied from either table and pasted into the input table,
// the tables' context menu, focus moves and resizes. After every event the window's standing
// rules are checked: sizes follow the count text, headers are numbered, the
// weight matrix is symmetric with an empty diagonal and only weights
// 1 .. 9999, and no window is left open.
//
// A failure names the seed and the event. Replay it with
//   VELORN_MONKEY_SEED=<seed> VELORN_MONKEY_EVENTS=<event + 1> ./monkey_test
// and VELORN_MONKEY_TRACE=1 to log every event.
// ("Random" draws from the clock, so cell contents differ between runs;
// the events themselves repeat exactly).
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/data_transfer.h"
#include "text/int_text.h"
#include "widgets/error_box.h"
#include "widgets/message_boxes.h"
#include "widgets/search_progress.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

using velorn::CellCode;
using velorn::CellStore;
using velorn::StringGrid;
using velorn::Table;

namespace {

// Events for each seed unless VELORN_MONKEY_EVENTS gives another number; with the eight default
// seeds that makes 24000 events a run.
constexpr int kDefaultEvents = 3000;
// Fixed seeds, so an ordinary run sends the same events each time and a failure can be repeated
// from its seed.
constexpr uint32_t kDefaultSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
// Counts typed most of the time, and in the occasional larger stretch.
constexpr int kSmallCount = 30;
// run() draws one of the two as the cap every 200 events, the larger one in 15 of 100 cases.
constexpr int kLargeCount = 200;
// Above this a random fill or a search would take longer than an event
// should; the monkey types a small count first.
constexpr int kCostlyCount = 250;
// Up to this size every cell of the weight block is checked after every
// event; above it the first rows and columns, the cells in view and a
// sample.
constexpr int kFullCheckCount = 1000;

// The offscreen platform warns at every message box it shows; thousands
// of boxes would bury the test's own output.
QtMessageHandler previousHandler = nullptr;
// Drops the one known warning and hands everything else to the handler that was installed before,
// which previousHandler must hold by then.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    previousHandler(type, context, message);
}

// Gives no value for a variable that is unset or empty, so the caller's default applies. Base 0
// accepts other notations too: "0x10" reads as 16 and "010" as 8.
std::optional<long> envNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    // Text left over after the number, as in "12a", ends the whole run, so a mistyped replay
    // setting cannot pass unnoticed.
    if (*end) qFatal("%s is not a number: %s", name, text);
    return value;
}

// Names a widget for the log: its object name, or its class with the nearest named ancestor when
// it has none. Null is allowed, as the focus may be nowhere.
QString describe(const QWidget* w)
{
    if (!w) return QStringLiteral("(nothing)");
    if (!w->objectName().isEmpty()) return w->objectName();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return cls + QStringLiteral(" in ") + p->objectName();
    return cls;
}

QString visibleTopLevels()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) names << describe(w);
    return names.join(QStringLiteral(", "));
}

// --------------------------------------------------------------- checks

bool sameText(const CellStore& s, CellCode a, CellCode b)
{
    // Codes from -1 up name one text each; pool codes must be compared by text.
    if (a >= CellStore::kTilde && b >= CellStore::kTilde) return a == b;
    // Reached as soon as one of the two codes is a pool code, so a mixed pair is compared by its
    // text as well.
    return s.textOfCode(a) == s.textOfCode(b);
}

// An integer code is judged by its number and a pool text by what it converts to. A pool text such
// as "$FFF" therefore passes as 4095, while 0 and 10000 fail.
bool isWeightOrEmpty(const CellStore& s, CellCode c)
{
    if (c == CellStore::kEmpty) return true;
    if (CellStore::isIntCode(c)) {
        const int32_t v = CellStore::intOfCode(c);
        return v >= 1 && v <= 9999;
    }
    // The tilde has a code of its own, so it is turned away before the pool is asked for a text.
    if (c == CellStore::kTilde) return false;
    const auto v = velorn::tryParseInt(s.poolText(c));
    return v && *v >= 1 && *v <= 9999;
}

QString cellName(int col, int row)
{
    return QStringLiteral("in(%1, %2)").arg(col).arg(row);
}

// The weight rules for one input cell and its mirror; empty when they hold.
QString checkInputCell(const Table& input, int col, int row)
{
    const CellStore& s = input.cells();
    const CellCode code = s.code(col, row);
    const QString text = QString::fromStdString(s.textOfCode(code));
    // Tested ahead of the general weight rule, which would refuse 0 too, so that the fault says
    // plainly that a zero was stored.
    if (code == CellStore::codeOfInt(0)) return cellName(col, row) + QStringLiteral(" holds \"0\"");
    // Has to stand before the weight rule, because a valid weight such as 5 is still a fault on
    // the diagonal.
    if (col == row && code != CellStore::kEmpty)
        return QStringLiteral("diagonal cell %1 holds \"%2\"").arg(cellName(col, row), text);
    if (!isWeightOrEmpty(s, code))
        return QStringLiteral("%1 holds \"%2\", not a weight 1 .. 9999").arg(cellName(col, row), text);
    // The mirror is read from the same store with column and row swapped, so a pair written on one
    // side only is found from either cell.
    const CellCode mirror = s.code(row, col);
    if (!sameText(s, code, mirror))
        return QStringLiteral("%1 = \"%2\" but its mirror %3 = \"%4\"")
            .arg(cellName(col, row), text, cellName(row, col), QString::fromStdString(s.textOfCode(mirror)));
    return {};
}

// ---------------------------------------------------------------- monkey

class Monkey {
public:
    // Keeps references to both windows and to the form's tables, so these must outlive the monkey.
    // The timer set up here starts in run() and closes modal windows from inside their own event
    // loops.
    Monkey(TForm1& form, TForm2& help, uint32_t seed) : w_(form), help_(help), t_(form.tables), rng_(seed)
    {
        dismiss_.setInterval(2);
        QObject::connect(&dismiss_, &QTimer::timeout, [this] { dismissModal(); });
    }

    // Runs `count` events; the first fault found, or empty.
    QString run(int count)
    {
        // Has to run before the first event: a click that opens a modal window does not return
        // until something closes that window.
        dismiss_.start();
        QString fault;
        for (index_ = 0; index_ < count && fault.isEmpty(); ++index_) {
            // Index 0 draws too, so the cap is settled before the first event. A count typed under
            // the larger cap may still stand after the cap has dropped.
            if (index_ % 200 == 0) cap_ = chance(15) ? kLargeCount : kSmallCount;
            QElapsedTimer took;
            took.start();
            // Without an active window there may be no focus widget, and the keys would miss the
            // control they are meant for.
            ensureActive();
            what_.clear();
            // Cleared for each event, so that checkButtonEffect() judges a button only in the
            // event that pressed it.
            expect_ = Expect::Nothing;
            boxesBefore_ = boxes_;
            step();
            // Lets events posted during the step, such as those after a resize, take effect before
            // the rules are checked.
            QCoreApplication::processEvents();
            recent_.push_back(QStringLiteral("#%1 %2").arg(index_).arg(what_));
            if (recent_.size() > 12) recent_.pop_front();
            // A fault seen while a modal window was up comes first. The rules follow, and the
            // button effects come last because they take for granted square tables of equal size.
            fault = !modalFault_.isEmpty() ? modalFault_ : checkInvariants();
            if (fault.isEmpty()) fault = checkButtonEffect();
            largest_ = std::max(largest_, tableCount());
            if (trace_)
                qInfo("#%d %s | count \"%s\", tables %d | %lld ms", index_, qPrintable(what_),
                      qPrintable(w_.SpinEdit1->text()), tableCount() + 1, static_cast<long long>(took.elapsed()));
            if (w_.StringGrid1->editorOpen()) ++editing_;
        }
        dismiss_.stop();
        if (fault.isEmpty()) return {};
        // The loop has already stepped past the failing event, hence index_ - 1. The three texts
        // go in with one call, so a percent sign in one of them is not taken for a place marker.
        return QStringLiteral("event #%1 (%2): %3\nlast events:\n  %4")
            .arg(index_ - 1)
            .arg(what_, fault, QStringList(recent_.begin(), recent_.end()).join(QStringLiteral("\n  ")));
    }

    // What the run reached, for the log: modal windows closed, the largest
    // table, events after which a cell editor was open.
    QString summary() const
    {
        // These counts show how much a passing run covered: one with no searches or no pasted
        // blocks would pass having tested little.
        return QStringLiteral("%1 modal windows and menus dismissed, largest count %2, editor open after %3 events, "
                              "%4 searches and %5 fills or clears checked, %6 blocks pasted")
            .arg(dismissed_).arg(largest_).arg(editing_).arg(searches_).arg(fills_).arg(blocks_);
    }

private:
    // ------------------------------------------------------------ randomness

    // lo when the range is empty (a grid too short to show a data row).
    int uniform(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // True for 0 .. percent - 1 of a hundred values. Every draw moves the shared generator on, so
    // adding, dropping or reordering calls changes all later events of a seed.
    bool chance(int percent) { return uniform(0, 99) < percent; }
    // The list must not be empty, as index 0 is read even then. An entry listed twice is drawn
    // twice as often.
    template <class T>
    const T& pick(const std::vector<T>& items) { return items[uniform(0, int(items.size()) - 1)]; }

    // The length is drawn from 0 up, so the text may be empty. Repeated characters in the alphabet
    // are likelier to be drawn.
    QString randomText(int maxLength, const QString& alphabet)
    {
        QString text;
        for (int n = uniform(0, maxLength); n > 0; --n) text += alphabet[uniform(0, int(alphabet.size()) - 1)];
        return text;
    }

    // ------------------------------------------------------------ events

    void step()
    {
        // The limits are running totals out of 100. Keys take 0 .. 35, single clicks on cells 36
        // .. 55, double clicks 56 .. 58, and a header drag only 99.
        const int roll = uniform(0, 99);
        if (roll < 36) keyIntoFocus();
        else if (roll < 56) clickCell(false);
        else if (roll < 59) clickCell(true);
        else if (roll < 69) clickButton();
        else if (roll < 72) spinClick();
        else if (roll < 77) spinArrow();
        else if (roll < 85) spinType();
        else if (roll < 89) paste();
        else if (roll < 91) copyPasteBlock();
        else if (roll < 95) moveFocus();
        else if (roll < 97) resizeWindow();
        else if (roll < 99) wheel();
        else dragHeaderBorder();
    }

    // Falls back to the main window, so a key always has a target even when no widget holds the
    // focus.
    QWidget* focus()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f : &w_;
    }

    // The offscreen platform activates no window when a modal one closes.
    void ensureActive()
    {
        // The usual case, which keeps the waiting below away from most events.
        if (QApplication::activeWindow() == &w_) return;
        w_.activateWindow();
        if (QTest::qWaitForWindowActive(&w_, 1000)) return;
        // The offscreen platform will not activate a window without height;
        // a real desktop would, on the click that follows.
        w_.resize(w_.width(), TForm1::ClientHeight);
        // The outcome of this second try is not looked at; the event goes ahead either way.
        w_.activateWindow();
        (void)QTest::qWaitForWindowActive(&w_, 1000);
    }

    // The size that the tables really have, less the header line. It can differ from countValue()
    // while the text is no usable count: with "-3" typed, the tables keep their last size.
    int tableCount() const { return t_.StringGrid1.colCount() - 1; }
    std::optional<int32_t> countValue() const { return velorn::tryParseInt(w_.SpinEdit1->text().toStdString()); }

    // Random fills the tables as they are, while the searches go by the count text, so each is
    // judged by its own number. A text that does not convert counts as cheap, since the search
    // then merely reports it.
    bool costly(QPushButton* button) const
    {
        if (button == w_.RandomSet) return tableCount() > kCostlyCount;
        if (button == w_.Deikstra || button == w_.Floid) {
            const auto n = countValue();
            return n && *n > kCostlyCount;
        }
        return false;
    }

    // Typed keys are filtered; this is the text a typed or pasted string
    // would leave in the count control.
    QString spinAfterInsert(const QString& inserted) const
    {
        const velorn::SpinEdit* spin = w_.SpinEdit1;
        QString text = spin->text();
        int at = spin->cursorPosition();
        // Inserted text replaces a selection and goes in where it began: with "2" marked in "123",
        // a 9 gives "193".
        if (spin->hasSelectedText()) {
            at = spin->selectionStart();
            text.remove(at, spin->selectedText().size());
        }
        // What goes past the length limit is cut off. At the end of "123", pasting "45" leaves
        // "1234" under a limit of four.
        const int room = std::max<int>(0, velorn::SpinEdit::MaxLength - int(text.size()));
        return text.insert(at, inserted.left(room));
    }

    // A text that does not convert is never too large, because the tables do not follow it.
    bool tooLarge(const QString& countText) const
    {
        const auto n = velorn::tryParseInt(countText.toStdString());
        return n && *n > cap_;
    }

    void typeInto(QWidget* target, QChar c)
    {
        QTest::keyClicks(target, QString(c));
    }

    // A small count typed over the old one, as a user would.
    void retypeCount(const QString& why)
    {
        // At most 30, well below the costly limit. The button is not pressed in this event; a
        // later draw may press it.
        const QString count = QString::number(uniform(2, kSmallCount));
        what_ += QStringLiteral("%1: count retyped as %2").arg(why, count);
        QTest::mouseClick(w_.SpinEdit1, Qt::LeftButton);
        // Selecting all lets the first digit replace the old text, so no longer count appears in
        // between.
        QTest::keyClick(w_.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : count) typeInto(w_.SpinEdit1, c);
    }

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* name;
    };

    // Sends a printable character in 55 of 100 cases, otherwise a named key. Two cases are swapped
    // for something harmless: a key that would push the count above the cap, and one that would
    // press a costly button.
    void keyIntoFocus()
    {
        QWidget* target = focus();
        // Ctrl+Z is listed twice to make undo more likely, which also gives the redo keys
        // something to act on.
        static const std::vector<Key> keys = {
            {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_F2, {}, "F2"},
            {Qt::Key_Return, {}, "Enter"},
            {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
            {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Delete, {}, "Delete"},
            {Qt::Key_Up, {}, "Up"},
            {Qt::Key_Down, {}, "Down"},
            {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Home, {}, "Home"},
            {Qt::Key_End, {}, "End"},
            {Qt::Key_PageUp, {}, "PageUp"},
            {Qt::Key_PageDown, {}, "PageDown"},
            {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
            {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
            {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
            {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
            {Qt::Key_Menu, {}, "Menu"},
            {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"},
            {Qt::Key_Space, {}, "Space"},
        };
        if (chance(55)) {
            // A printable character, digits most often.
            static const QString chars = QStringLiteral("1234567890123456789000--++ $.abcxzAF~");
            const QChar c = chars[uniform(0, int(chars.size()) - 1)];
            // With a cap of 30 and "3" in the control, typing 5 at the end would give 35, so
            // Backspace is sent instead and the log says so.
            if (target == w_.SpinEdit1 && tooLarge(spinAfterInsert(QString(c)))) {
                what_ = QStringLiteral("Backspace -> SpinEdit1 (in place of '%1')").arg(c);
                QTest::keyClick(target, Qt::Key_Backspace);
                return;
            }
            what_ = QStringLiteral("key '%1' -> %2").arg(c).arg(describe(target));
            typeInto(target, c);
            return;
        }
        const Key& k = pick(keys);
        auto* button = qobject_cast<QPushButton*>(target);
        // On a focused button these keys count as a click, so they get the same cost check and the
        // same check of the effect.
        const bool clicks = button && (k.key == Qt::Key_Return || k.key == Qt::Key_Enter || k.key == Qt::Key_Space);
        if (clicks && costly(button)) return retypeCount(QStringLiteral("before %1 on %2").arg(k.name, describe(button)));
        // Has to come before the key is sent, because it records the result table as it was.
        if (clicks) expectClickOf(button);
        // The comparison is not for equality, since the count can stand above the cap after a
        // stretch of large counts has ended.
        if (target == w_.SpinEdit1 && k.key == Qt::Key_Up && w_.SpinEdit1->value() >= cap_) {
            what_ = QStringLiteral("Down -> SpinEdit1 (in place of Up)");
            QTest::keyClick(target, Qt::Key_Down);
            return;
        }
        what_ = QStringLiteral("key %1 -> %2").arg(k.name, describe(target));
        QTest::keyClick(target, k.key, k.mods);
    }

    void clickCell(bool twice)
    {
        // The input table gets about two thirds of the clicks, as cells can be edited there.
        StringGrid* grid = chance(65) ? w_.StringGrid1 : w_.StringGrid2;
        QWidget* vp = grid->viewport();
        QPoint pos;
        if (chance(75)) {
            // A cell in view, header cells included.
            const QPoint corner(vp->width() - 1, vp->height() - 1);
            QPoint last = grid->cellAt(corner);
            // A negative coordinate means that no cell lies at the corner. The guess that replaces
            // it stays within the grid and may name a cell out of view, which is caught further
            // down.
            const int lastCol = last.x() >= 0 ? last.x() : std::min(grid->ColCount() - 1, grid->leftCol() + 8);
            const int lastRow = last.y() >= 0 ? last.y() : std::min(grid->RowCount() - 1, grid->topRow() + 10);
            // The lower end of the range is one less than the first column in view and stands for
            // the header. With leftCol() at 5, a draw of 4 becomes column 0 in the cellRect() call
            // below.
            const int col = chance(15) ? 0 : uniform(grid->leftCol() - 1, lastCol);
            const int row = chance(15) ? 0 : uniform(grid->topRow() - 1, lastRow);
            const QRect r = grid->cellRect(col < grid->leftCol() ? 0 : col, row < grid->topRow() ? 0 : row);
            // The drawn cell is not in view, so any point of the viewport is taken instead.
            if (r.isNull()) pos = QPoint(uniform(0, std::max(0, corner.x())), uniform(0, std::max(0, corner.y())));
            else pos = QPoint(uniform(r.left(), r.right()), uniform(r.top(), r.bottom()));
        } else {
            pos = QPoint(uniform(0, std::max(0, vp->width() - 1)), uniform(0, std::max(0, vp->height() - 1)));
        }
        // Looked up before the click is sent, so the log names the cell that lay under the pointer
        // at that time.
        const QPoint cell = grid->cellAt(pos);
        what_ = QStringLiteral("%1 %2 cell (%3, %4) at (%5, %6)")
                    .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"), grid->objectName())
                    .arg(cell.x()).arg(cell.y()).arg(pos.x()).arg(pos.y());
        if (twice) QTest::mouseDClick(vp, Qt::LeftButton, {}, pos);
        else QTest::mouseClick(vp, Qt::LeftButton, {}, pos);
    }

    void clickButton()
    {
        // Repeated entries are weights: Random and both searches have two chances in eight each,
        // Clear and Help one.
        const std::vector<QPushButton*> buttons = {w_.RandomSet, w_.RandomSet, w_.Clear, w_.Deikstra, w_.Deikstra,
                                                   w_.Floid,     w_.Floid,     w_.Help};
        QPushButton* button = pick(buttons);
        if (costly(button)) return retypeCount(QStringLiteral("before a click on %1").arg(button->objectName()));
        what_ = QStringLiteral("click %1").arg(button->objectName());
        // Must precede the click, as the state of the result table is needed from before it.
        expectClickOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void spinClick()
    {
        const QPoint pos(uniform(1, w_.SpinEdit1->width() - 18), uniform(1, w_.SpinEdit1->height() - 2));
        what_ = QStringLiteral("click SpinEdit1 at (%1, %2)").arg(pos.x()).arg(pos.y());
        QTest::mouseClick(w_.SpinEdit1, Qt::LeftButton, {}, pos);
    }

    void spinArrow()
    {
        // Up is chosen only below the cap. The random draw comes first in the condition, so it is
        // used up whatever the count is.
        const bool up = chance(50) && w_.SpinEdit1->value() < cap_;
        what_ = up ? QStringLiteral("click SpinEdit1 up arrow") : QStringLiteral("click SpinEdit1 down arrow");
        QTest::mouseClick(up ? w_.SpinEdit1->upButton() : w_.SpinEdit1->downButton(), Qt::LeftButton);
    }

    // Select all and type 0 to 4 characters, one key at a time.
    void spinType()
    {
        QString text;
        if (chance(60)) {
            text = QString::number(uniform(2, cap_));
            // A sign or zero goes in front only while there is room for a fourth character, so 12
            // may be typed as "+12" or "012".
            if (chance(15) && text.size() < 4) text.prepend(chance(50) ? u'+' : u'0');
        } else {
            static const QString alphabet = QStringLiteral("0123456789012-+. $x");
            // Draws again while some prefix is too large. If the twentieth text fails as well, the
            // plain number set at the end of the loop is what gets typed.
            for (int tries = 0; tries < 20; ++tries) {
                text = randomText(4, alphabet);
                // Every prefix stays within the cap: the tables follow each key.
                bool fits = true;
                QString typed;
                for (QChar c : text) {
                    // Only characters that typing can leave in the control are counted. With a cap
                    // of 30, "1 55" acts like "155" and is refused, although its blank would keep
                    // it from converting.
                    if (c.isDigit() || c == u'+' || c == u'-' || c == u'.') typed += c;
                    if (tooLarge(typed)) fits = false;
                }
                if (fits) break;
                text = QString::number(uniform(2, cap_));
            }
        }
        what_ = QStringLiteral("type \"%1\" over SpinEdit1").arg(text);
        QTest::mouseClick(w_.SpinEdit1, Qt::LeftButton);
        QTest::keyClick(w_.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text) typeInto(w_.SpinEdit1, c);
    }

    void paste()
    {
        // Forms a paste can bring in: leading zeros, signs, hex, blanks, fractions, texts that are
        // too long, and 2147483648, one more than a 32-bit signed integer holds.
        static const std::vector<QString> samples = {
            "05",   "0",    "00",  "-3",   "+7",  "$A",  "x1F",   "0x10", " 12", "12 ", "9999",
            "10000", "abc", "",    "1.5",  "1e3", "~",   "0009",  "+999", "-999", "$FFF", "    ",
            "7",    "42",   "3",   "$0",   "-0",  "+0",  "2147483648"};
        QString text = chance(70) ? pick(samples) : randomText(5, QStringLiteral("0123456789+-$xX .a~"));
        QWidget* target = focus();
        QString how = QStringLiteral("paste");
        // Only the count control needs this, since a large number pasted elsewhere does not resize
        // the tables through the count text.
        if (target == w_.SpinEdit1 && tooLarge(spinAfterInsert(text))) {
            // Over the whole text, so the count stays small.
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            text = QString::number(uniform(2, cap_));
            how = QStringLiteral("Ctrl+A, paste");
        }
        QGuiApplication::clipboard()->setText(text);
        what_ = QStringLiteral("%1 \"%2\" -> %3").arg(how, text, describe(target));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }

    // A visible data cell of `grid` other than its current one, or (-1, -1).
    QPoint visibleOtherCell(StringGrid* grid)
    {
        const QPoint corner(grid->viewport()->width() - 1, grid->viewport()->height() - 1);
        const QPoint last = grid->cellAt(corner);
        // Column 0 is the header and -1 is no cell, so both lead to a guess a few columns past the
        // first one in view.
        const int lastCol = last.x() >= 1 ? last.x() : std::min(grid->ColCount() - 1, grid->leftCol() + 3);
        const int lastRow = last.y() >= 1 ? last.y() : std::min(grid->RowCount() - 1, grid->topRow() + 3);
        const QPoint cell(uniform(grid->leftCol(), lastCol), uniform(grid->topRow(), lastRow));
        // One draw without a second try: the current cell or one out of view gives (-1, -1), which
        // callers recognise by the negative column.
        if (cell == QPoint(grid->Col(), grid->Row()) || grid->cellRect(cell.x(), cell.y()).isNull()) return {-1, -1};
        return cell;
    }

    // A block selected in either table and copied, then pasted into the
    // input table at another cell; the count grows no further than the cap.
    void copyPasteBlock()
    {
        // An editor open in either grid is closed with Enter, and that is the whole event. Copying
        // waits for a later draw.
        for (StringGrid* g : {w_.StringGrid1, w_.StringGrid2}) {
            if (g->editorOpen()) {
                what_ = QStringLiteral("Enter -> %1 (closes the editor before a copy)").arg(g->objectName());
                QTest::keyClick(g->inplaceEditor(), Qt::Key_Return);
                return;
            }
        }
        StringGrid* from = chance(50) ? w_.StringGrid1 : w_.StringGrid2;
        const QPoint src = visibleOtherCell(from);
        if (src.x() < 0) {
            what_ = QStringLiteral("no cell to copy from in view");
            return;
        }
        QTest::mouseClick(from->viewport(), Qt::LeftButton, {}, from->cellRect(src.x(), src.y()).center());
        // Each Shift+arrow widens the selection by one, so the block is at most 4 x 4, or smaller
        // at the edge of the table.
        const int right = uniform(0, 3), down = uniform(0, 3);
        for (int k = 0; k < right; ++k) QTest::keyClick(from, Qt::Key_Right, Qt::ShiftModifier);
        for (int k = 0; k < down; ++k) QTest::keyClick(from, Qt::Key_Down, Qt::ShiftModifier);
        // Selecting everything is skipped when the table is larger than the cap, which can happen
        // after the cap has dropped.
        const bool all = chance(10) && from->ColCount() - 1 <= cap_;
        if (all) QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        // Read now because the click on the destination changes the selection when both grids are
        // the same one.
        const QRect sel = from->selection();
        QTest::keyClick(from, chance(50) ? Qt::Key_C : Qt::Key_Insert, Qt::ControlModifier);
        const QPoint dst = visibleOtherCell(w_.StringGrid1);
        what_ = QStringLiteral("copy %1 %2 x %3 from (%4, %5)")
                    .arg(from->objectName()).arg(sel.width()).arg(sel.height()).arg(sel.x()).arg(sel.y());
        // The last line pasted is start + size - 1. At column 28 a block 4 wide ends at 31, so
        // under a cap of 30 the event stops after the copy.
        if (dst.x() < 0 || std::max(dst.x() + sel.width(), dst.y() + sel.height()) - 1 > cap_) return;
        const QRect r = w_.StringGrid1->cellRect(dst.x(), dst.y());
        QTest::mouseClick(w_.StringGrid1->viewport(), Qt::LeftButton, {}, r.center());
        const bool shiftInsert = chance(30);
        what_ += QStringLiteral(", paste at (%1, %2) with %3")
                     .arg(dst.x()).arg(dst.y()).arg(shiftInsert ? "Shift+Insert" : "Ctrl+V");
        if (shiftInsert) QTest::keyClick(w_.StringGrid1, Qt::Key_Insert, Qt::ShiftModifier);
        else QTest::keyClick(w_.StringGrid1, Qt::Key_V, Qt::ControlModifier);
        // Counts pastes that were sent, not events that ended with the copy.
        ++blocks_;
    }

    void moveFocus()
    {
        switch (uniform(0, 4)) {
        case 0:
            what_ = QStringLiteral("click StringGrid1 corner header");
            QTest::mouseClick(w_.StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case 1:
            what_ = QStringLiteral("click StringGrid2 corner header");
            QTest::mouseClick(w_.StringGrid2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case 2:
            what_ = QStringLiteral("click StaticText1");
            QTest::mouseClick(w_.StaticText1, Qt::LeftButton);
            break;
        case 3:
            // Logged before the key is sent, so the name is that of the widget losing the focus,
            // not the one gaining it.
            what_ = QStringLiteral("Tab -> %1").arg(describe(focus()));
            QTest::keyClick(focus(), Qt::Key_Tab);
            break;
        default:
            what_ = QStringLiteral("click SpinEdit1 then Tab");
            QTest::mouseClick(w_.SpinEdit1, Qt::LeftButton);
            QTest::keyClick(w_.SpinEdit1, Qt::Key_Tab);
            break;
        }
    }

    // One or two notches either way, or part of one, over either grid.
    void wheel()
    {
        StringGrid* grid = chance(65) ? w_.StringGrid1 : w_.StringGrid2;
        QWidget* vp = grid->viewport();
        const int delta = pick(std::vector<int>{-240, -120, -60, 60, 120, 240});
        const QPointF pos(vp->width() / 2, vp->height() / 2);
        what_ = QStringLiteral("wheel %1 over %2").arg(delta).arg(grid->objectName());
        // The event carries an angle and an empty pixel distance, as a plain mouse wheel reports
        // it, and goes straight to the viewport.
        QWheelEvent e(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }

    // Widens or narrows a column, or heightens or lowers a row, by dragging
    // the border after it in the header.
    void dragHeaderBorder()
    {
        StringGrid* grid = chance(65) ? w_.StringGrid1 : w_.StringGrid2;
        QWidget* vp = grid->viewport();
        const bool column = chance(50);
        const int line = uniform(0, 3);
        const QRect cell = grid->cellRect(column ? (line ? grid->leftCol() + line - 1 : 0) : 0,
                                          column ? 0 : (line ? grid->topRow() + line - 1 : 0));
        // The chosen line is not in view, as in a very short window, so the event becomes a turn
        // of the wheel.
        if (cell.isNull()) return wheel();
        // QRect::right() and bottom() name the last pixel inside the cell, so one more lands on
        // the border itself.
        const QPoint from = column ? QPoint(cell.right() + 1, cell.center().y()) : QPoint(cell.center().x(), cell.bottom() + 1);
        const int by = uniform(-40, 40);
        // Up to 40 pixels either way along one axis; a leftward or upward drag may end beyond the
        // near edge of the cell.
        const QPoint to = from + (column ? QPoint(by, 0) : QPoint(0, by));
        what_ = QStringLiteral("drag %1 header border (%2, %3) by %4").arg(grid->objectName()).arg(from.x()).arg(from.y()).arg(by);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }

    void resizeWindow()
    {
        // Now and then too short to show a single data row.
        const QSize size(uniform(300, 800), chance(20) ? uniform(1, 70) : uniform(120, 700));
        what_ = QStringLiteral("resize window to %1 x %2").arg(size.width()).arg(size.height());
        // The grids lay themselves out afresh, and their current cells must still be valid when
        // the rules are checked.
        w_.resize(size);
    }

    // ------------------------------------------------------------ modals

    // Error box: OK or Escape. Help window: Escape or Enter (press and
    // release, as it closes on release). Progress: left to finish.
    void dismissModal()
    {
        // A popup menu is not a modal widget, so it has to be looked for separately, and first.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // The tables' context menu: leave it.
            ++dismissed_;
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // Besides the main window and the modal one nothing may be visible. The fault is only
        // stored here, because the event is still running; run() reads it afterwards.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != &w_ && top != modal && modalFault_.isEmpty())
                modalFault_ = QStringLiteral("while %1 was shown, %2 was visible too")
                                  .arg(describe(modal), describe(top));
        }
        if (modal->objectName() == QLatin1String(velorn::kErrorBoxName)) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ++dismissed_;
            // checkButtonEffect() compares this count with the one from before the event to tell a
            // refused search from one that ran.
            ++boxes_;
            if (box && chance(50)) QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else QTest::keyClick(modal, Qt::Key_Escape);
        } else if (modal->objectName() == QLatin1String(velorn::kQuestionBoxName)) {
            // Asked before stale results leave: either answer.
            auto* box = qobject_cast<QMessageBox*>(modal);
            ++dismissed_;
            // Yes is clicked about half the time when the box offers it; otherwise Escape gives
            // the other answer.
            if (box && box->button(QMessageBox::Yes) && chance(50))
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            else
                QTest::keyClick(modal, Qt::Key_Escape);
        } else if (modal->objectName() == QLatin1String(velorn::kInfoBoxName)) {
            ++dismissed_;
            QTest::keyClick(modal, chance(50) ? Qt::Key_Escape : Qt::Key_Return);
        } else if (modal == &help_) {
            if (!help_.Memo1->hasFocus()) return;  // not yet taken the keyboard
            ++dismissed_;
            QTest::keyClick(help_.Memo1, chance(50) ? Qt::Key_Escape : Qt::Key_Return);
        } else if (modal->objectName() == QLatin1String(velorn::kProgressName)) {
            return;
        } else {
            // The fault is kept, but the window is closed all the same. Otherwise the event that
            // opened it would not return and the run could not report.
            if (modalFault_.isEmpty()) modalFault_ = QStringLiteral("unexpected modal window %1").arg(describe(modal));
            modal->close();
        }
    }

    // ------------------------------------------------------------ button effects

    void expectClickOf(const QPushButton* button)
    {
        // Help has no effect on the tables to check, so it falls through to Nothing.
        expect_ = button == w_.RandomSet ? Expect::Random
                : button == w_.Clear     ? Expect::Clear
                : button == w_.Deikstra  ? Expect::SingleSource
                : button == w_.Floid     ? Expect::AllPairs
                                         : Expect::Nothing;
        // The click may shrink the tables first (the count control leaving
        // "1" becomes "2"); cells beyond keep their text, so the block is
        // the one of the size before.
        resultSize_ = t_.StringGrid2.colCount();
        // Taken after resultSize_ is set, as the fingerprint covers just that block. The second
        // fingerprint after the click uses the same size and can be compared with it.
        resultBefore_ = resultFingerprint();
    }

    // Every cell of the result table's block of resultSize_, folded.
    uint64_t resultFingerprint() const
    {
        const CellStore& s = t_.StringGrid2.cells();
        const int size = resultSize_;
        uint64_t h = 1469598103934665603ull;
        // Header cells are included. Since every step mixes in all that came before, the order of
        // the cells counts as well as their contents.
        for (int c = 0; c < size; ++c)
            for (int r = 0; r < size; ++r) h = (h ^ static_cast<uint32_t>(s.code(c, r))) * 1099511628211ull;
        return h;
    }

    // Weight of in(c, r) as the searches read it; 0 for no edge.
    int64_t weight(int c, int r) const
    {
        // Empty cells, texts that do not convert, zero and negative numbers all come out as 0,
        // which callers test as no edge.
        const auto v = velorn::tryParseInt(t_.StringGrid1.text(c, r));
        return v && *v > 0 ? *v : 0;
    }

    static QString distanceText(int64_t d)
    {
        // 99999 is the largest distance shown. From 100000 on the text is the same tilde as for an
        // unreachable vertex, whose distance is far above that.
        return d <= 99999 ? QString::number(d) : QStringLiteral("~");
    }

    QString out(int c, int r) const { return QString::fromStdString(t_.StringGrid2.text(c, r)); }

    // The effect of Random, Clear, Deikstra or Floid against a plain
    // reference over the input table (only small counts reach them here).
    QString checkButtonEffect()
    {
        if (expect_ == Expect::Nothing) return {};
        const int n = tableCount();
        // An error box closed during this event means that the search was refused, so different
        // rules apply to the result table.
        const bool failed = boxes_ != boxesBefore_;
        const CellStore& in = t_.StringGrid1.cells();
        // A quarter of the maximum, so that the sum of two unreachable distances does not overflow
        // and still counts as far away.
        constexpr int64_t kInf = std::numeric_limits<int64_t>::max() / 4;
        switch (expect_) {
        case Expect::Random:
        case Expect::Clear:
            ++fills_;
            // Filling or clearing the input may not disturb earlier results, whose cells are
            // compared in the size they had before the click.
            if (resultFingerprint() != resultBefore_) return QStringLiteral("the result table changed");
            for (int c = 1; c <= n; ++c)
                for (int r = 1; r <= n; ++r) {
                    const CellCode code = in.code(c, r);
                    // Clear has to leave nothing. Random may leave a cell empty or put a number 1
                    // .. 10 off the diagonal, held as an integer code and not as pool text.
                    const bool ok = expect_ == Expect::Clear
                        ? code == CellStore::kEmpty
                        : code == CellStore::kEmpty || (c != r && code >= CellStore::codeOfInt(1) &&
                                                        code <= CellStore::codeOfInt(10));
                    if (!ok) return QStringLiteral("%1 holds \"%2\" afterwards").arg(cellName(c, r), QString::fromStdString(in.textOfCode(code)));
                }
            return {};
        case Expect::AllPairs: {
            if (failed) {
                if (resultFingerprint() != resultBefore_) return QStringLiteral("a failed all-pairs search wrote cells");
                return {};
            }
            ++searches_;
            // A count text that does not convert gives an empty optional, which is unequal to
            // every number, so that case is reported too.
            if (countValue() != n) return QStringLiteral("all-pairs search ran with count text \"%1\"").arg(w_.SpinEdit1->text());
            // Row and column 0 are allotted but not used, so the indices match vertices and table
            // cells, both of which begin at 1.
            std::vector<int64_t> d(size_t(n + 1) * (n + 1), kInf);
            auto at = [&](int i, int j) -> int64_t& { return d[size_t(i) * (n + 1) + j]; };
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (i == j) at(i, j) = 0;
                    else if (const int64_t w = weight(i, j)) at(i, j) = w;
            // The vertex passed through must be the outermost loop, as each round builds on paths
            // through lower ones. With weights 3 for 1-2, 4 for 2-3 and 10 for 1-3, the round for
            // vertex 2 lowers 1-3 to 7.
            for (int k = 1; k <= n; ++k)
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j) at(i, j) = std::min(at(i, j), at(i, k) + at(k, j));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (out(i, j) != distanceText(at(i, j)))
                        return QStringLiteral("out(%1, %2) = \"%3\", expected \"%4\"").arg(i).arg(j).arg(out(i, j), distanceText(at(i, j)));
            return {};
        }
        case Expect::SingleSource: {
            // Unlike the all-pairs search, which must leave old results alone when it fails, this
            // one has to leave the whole block empty.
            if (failed) {
                for (int c = 1; c <= n; ++c)
                    for (int r = 1; r <= n; ++r)
                        if (!out(c, r).isEmpty()) return QStringLiteral("a failed single-source search left out(%1, %2)").arg(c).arg(r);
                return {};
            }
            ++searches_;
            if (countValue() != n) return QStringLiteral("single-source search ran with count text \"%1\"").arg(w_.SpinEdit1->text());
            const int s = t_.SelectedRow;
            std::vector<int64_t> dist(n + 1, kInf);
            std::vector<bool> done(n + 1, false);
            // A start outside the block leaves every distance at infinity, so the reference then
            // expects a tilde in every row.
            if (s >= 1 && s <= n) dist[s] = 0;
            // Each round settles the nearest vertex that is reached but not yet done. Vertex
            // numbers begin at 1, so u staying 0 means that none is left.
            for (;;) {
                int u = 0;
                for (int v = 1; v <= n; ++v)
                    if (!done[v] && dist[v] < kInf && (!u || dist[v] < dist[u])) u = v;
                if (!u) break;
                done[u] = true;
                // Settled vertices need no exception here: weights are positive, so a path through
                // a later vertex cannot be shorter.
                for (int v = 1; v <= n; ++v)
                    if (const int64_t w = weight(u, v)) dist[v] = std::min(dist[v], dist[u] + w);
            }
            for (int k = 1; k <= n; ++k) {
                const QString where = QStringLiteral("start %1, row %2: ").arg(s).arg(k);
                if (out(1, k) != distanceText(dist[k]))
                    return where + QStringLiteral("distance \"%1\", expected \"%2\"").arg(out(1, k), distanceText(dist[k]));
                // Several shortest paths may exist, so the predecessor is not compared with a
                // fixed one. Any vertex passes whose distance plus the edge gives the row's
                // distance, such as 3 + 4 for 7.
                const auto from = velorn::tryParseInt(out(2, k).toStdString());
                // The start and the vertices out of reach have nothing before them, and their cell
                // must read exactly "0".
                if (k == s || dist[k] == kInf) {
                    if (out(2, k) != QLatin1String("0")) return where + QStringLiteral("predecessor \"%1\", expected \"0\"").arg(out(2, k));
                } else if (!from || *from < 1 || *from > n || !weight(*from, k) || dist[*from] + weight(*from, k) != dist[k]) {
                    return where + QStringLiteral("predecessor \"%1\" is not on a shortest path").arg(out(2, k));
                }
                // Columns from 3 on may still hold an earlier all-pairs result, which this search
                // has to clear away.
                for (int c = 3; c <= n; ++c)
                    if (!out(c, k).isEmpty()) return QStringLiteral("out(%1, %2) not emptied").arg(c).arg(k);
            }
            return {};
        }
        case Expect::Nothing:
            break;
        }
        return {};
    }

    // ------------------------------------------------------------ invariants

    QString checkInvariants()
    {
        // (e) Nothing else left open, and the window usable again.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &w_)
                return QStringLiteral("a window stayed open: %1 (visible: %2)").arg(describe(top), visibleTopLevels());
        // A modal window can leave the main window disabled if it does not end properly, and later
        // events would then have no effect.
        if (!w_.isVisible() || !w_.isEnabled()) return QStringLiteral("main window hidden or disabled");

        // (a) The tables follow every count text that converts to 2 or more.
        const Table& in = t_.StringGrid1;
        const Table& out = t_.StringGrid2;
        const int size = in.colCount();
        for (const Table* table : {&in, &out})
            if (table->colCount() != size || table->rowCount() != size)
                return QStringLiteral("tables not square and equal: in %1 x %2, out %3 x %4")
                    .arg(in.colCount()).arg(in.rowCount()).arg(out.colCount()).arg(out.rowCount());
        const QString countText = w_.SpinEdit1->text();
        // Checked only for a usable count: "30" demands tables of 31. While "1" stands on the way
        // to "12", the tables may keep whatever size they had.
        if (const auto n = countValue(); n && *n >= 2 && size != *n + 1)
            return QStringLiteral("count text \"%1\" but tables %2 x %2").arg(countText).arg(size);

        // (b) Header numbers in both tables, empty corner.
        for (const Table* table : {&in, &out}) {
            const CellStore& s = table->cells();
            const char* name = table == &in ? "in" : "out";
            if (s.code(0, 0) != CellStore::kEmpty)
                return QStringLiteral("%1(0, 0) holds \"%2\"").arg(name, QString::fromStdString(table->text(0, 0)));
            for (int k = 1; k < size; ++k) {
                // Compared as integer codes, so a header whose text is missing or shifted by one
                // is found without building strings.
                const CellCode want = CellStore::codeOfInt(k);
                if (s.code(k, 0) != want || s.code(0, k) != want)
                    return QStringLiteral("%1 header %2 reads \"%3\" / \"%4\"")
                        .arg(name).arg(k)
                        .arg(QString::fromStdString(table->text(k, 0)), QString::fromStdString(table->text(0, k)));
            }
        }

        // (c), (d) The weight block: symmetric, empty diagonal, weights only.
        const int n = size - 1;
        // Clips the range to 1 .. n, so callers may pass ranges that run past the edge, such as
        // col - 2 when the current column is 1.
        auto checkBlock = [&](int c0, int c1, int r0, int r1) -> QString {
            for (int c = std::max(1, c0); c <= std::min(n, c1); ++c)
                for (int r = std::max(1, r0); r <= std::min(n, r1); ++r)
                    if (QString fault = checkInputCell(in, c, r); !fault.isEmpty()) return fault;
            return {};
        };
        // At 1000 vertices this is a million cells after each event, which is why larger tables
        // are only sampled.
        if (n <= kFullCheckCount) {
            if (QString fault = checkBlock(1, n, 1, n); !fault.isEmpty()) return fault;
        } else {
            const StringGrid* g = w_.StringGrid1;
            // The part in view is where edits happen, so it is checked around the first visible
            // cell and around the current one.
            const int col = g->Col(), row = g->Row(), left = g->leftCol(), top = g->topRow();
            for (QString fault : {checkBlock(1, 300, 1, 300), checkBlock(left, left + 20, top, top + 20),
                                  checkBlock(top, top + 20, left, left + 20), checkBlock(col - 2, col + 2, row - 2, row + 2)})
                if (!fault.isEmpty()) return fault;
            // Seeded with the event number, so a replay samples the same cells. Drawing from rng_
            // here would make the events depend on the table size.
            std::mt19937 sample(static_cast<uint32_t>(index_));
            std::uniform_int_distribution<int> any(1, n);
            for (int i = 0; i < 2000; ++i)
                if (QString fault = checkInputCell(in, any(sample), any(sample)); !fault.isEmpty()) return fault;
        }

        // The grids' own state: current cells inside, the remembered cell
        // inside, an open editor showing its cell's text.
        for (const StringGrid* g : {w_.StringGrid1, w_.StringGrid2})
            if (g->Col() < 1 || g->Row() < 1 || g->Col() > n || g->Row() > n)
                return QStringLiteral("%1 current cell (%2, %3) outside %4 x %4")
                    .arg(g->objectName()).arg(g->Col()).arg(g->Row()).arg(size);
        // The remembered row is also the start vertex of the single-source search, so it must name
        // a vertex that exists.
        if (t_.SelectedCol < 1 || t_.SelectedRow < 1 || t_.SelectedCol > n || t_.SelectedRow > n)
            return QStringLiteral("remembered cell (%1, %2) outside %3 x %3").arg(t_.SelectedCol).arg(t_.SelectedRow).arg(size);
        const StringGrid* g = w_.StringGrid1;
        // Typing reaches the table at once, not when the editor closes, so the two texts have to
        // agree after every event.
        if (g->editorOpen()) {
            const QString cell = QString::fromStdString(in.text(g->Col(), g->Row()));
            if (g->inplaceEditor()->text() != cell)
                return QStringLiteral("editor shows \"%1\" but %2 holds \"%3\"")
                    .arg(g->inplaceEditor()->text(), cellName(g->Col(), g->Row()), cell);
        }
        return {};
    }

    // Both windows belong to the test function, and t_ refers to the tables inside the form;
    // nothing here is owned.
    TForm1& w_;
    TForm2& help_;
    velorn::MatrixTables& t_;
    // The single source of randomness for events. Timer handlers draw from it too when they choose
    // how to close a window.
    std::mt19937 rng_;
    QTimer dismiss_;
    int index_ = 0;
    // The largest count the monkey will type at present, held to by the count control and by
    // pasted blocks.
    int cap_ = kSmallCount;
    int dismissed_ = 0;
    int largest_ = 0;
    int editing_ = 0;
    int searches_ = 0;
    int fills_ = 0;
    int blocks_ = 0;
    // What the button clicked during this event must have done.
    enum class Expect { Nothing, Random, Clear, SingleSource, AllPairs };
    Expect expect_ = Expect::Nothing;
    // Fingerprint and block size from just before a button press; they mean nothing while expect_
    // is Nothing.
    uint64_t resultBefore_ = 0;
    int resultSize_ = 0;
    int boxes_ = 0;        // error boxes closed so far
    int boxesBefore_ = 0;  // ... before this event
    QString what_;
    // Set by the timer handler and never cleared; the first entry stays and ends the run.
    QString modalFault_;
    // The last twelve events, printed with a fault, as its cause often lies a few steps back.
    std::deque<QString> recent_;
    const bool trace_ = envNumber("VELORN_MONKEY_TRACE").value_or(0) != 0;
};

}  // namespace

// Runs one monkey for each seed, every seed in a data row of its own with a fresh pair of windows,
// so that a fault in one does not affect the next.
class MonkeyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomEventsKeepTheRules_data();
    void randomEventsKeepTheRules();
};

void MonkeyTest::initTestCase()
{
    // The handler returned is the one that quietHandler() passes messages on to and that
    // cleanupTestCase() puts back.
    previousHandler = qInstallMessageHandler(quietHandler);
}

void MonkeyTest::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void MonkeyTest::randomEventsKeepTheRules_data()
{
    QTest::addColumn<uint>("seed");
    // A seed from the environment replaces the default list, so a replay runs that one alone.
    if (const auto seed = envNumber("VELORN_MONKEY_SEED")) {
        QTest::addRow("seed %ld", *seed) << uint(*seed);
        return;
    }
    for (uint32_t seed : kDefaultSeeds) QTest::addRow("seed %u", seed) << uint(seed);
}

void MonkeyTest::randomEventsKeepTheRules()
{
    QFETCH(uint, seed);
    const int events = int(envNumber("VELORN_MONKEY_EVENTS").value_or(kDefaultEvents));
    // Declared before the form and therefore destroyed after it, as the form is given its address
    // below.
    TForm2 help;
    auto form = std::make_unique<TForm1>();
    form->setHelpWindow(&help);
    // No native file dialog: the menu's file entries are never chosen, and
    // would find nothing to open or save.
    form->transfer().dialogs() = {[](QWidget*, const QString&) { return velorn::FileChoice{}; },
                                  [](QWidget*, const QString&, bool) { return velorn::FileChoice{}; },
                                  [](QWidget*, const QString&, const QStringList&) { return velorn::FileChoice{}; }};
    form->show();
    form->activateWindow();
    // Keys go to the active window, so the run does not begin until the form has become that.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    const auto start = std::chrono::steady_clock::now();
    // Declared after both windows, so it and its timer are gone before either of them is
    // destroyed.
    Monkey monkey(*form, help, seed);
    const QString fault = monkey.run(events);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (!fault.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1, %2\nreplay: VELORN_MONKEY_SEED=%1 VELORN_MONKEY_EVENTS=<event + 1>")
                             .arg(seed)
                             .arg(fault)));
    // Reached only without a fault, as QFAIL leaves the function.
    qInfo("seed %u: %d events in %lld ms; %s", seed, events, static_cast<long long>(ms.count()),
          qPrintable(monkey.summary()));
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
