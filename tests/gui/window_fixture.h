// The main window under test and the helpers that drive and read it, shared
// by the window tests so that each test file holds only its own cases.
#pragma once

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/data_transfer.h"
#include "widgets/error_box.h"
#include "widgets/message_boxes.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

using velorn::StringGrid;
using velorn::Table;

namespace {

// Text of cell (col, row); "~" etc. as stored.
inline QString at(const Table& table, int col, int row)
{
    return QString::fromStdString(table.text(col, row));
}

// Texts of the data cells of columns firstCol .. firstCol + cols - 1, rows
// 1 .. rows: cells joined by " ", rows by "/".
inline QString block(const Table& table, int cols, int rows, int firstCol = 1)
{
    QStringList lines;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = firstCol; c < firstCol + cols; ++c) cells << at(table, c, r);
        lines << cells.join(' ');
    }
    return lines.join('/');
}

// Every cell code of a table's (n + 1) x (n + 1) block, folded.
inline uint64_t fingerprint(const Table& table, int n, uint64_t h = 1469598103934665603ull)
{
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r <= n; ++r) h = (h ^ static_cast<uint32_t>(table.cells().code(c, r))) * 1099511628211ull;
    return h;
}

// Every code of both tables' blocks, folded into one number.
inline uint64_t fingerprint(const velorn::MatrixTables& t, int n)
{
    return fingerprint(t.StringGrid2, n, fingerprint(t.StringGrid1, n));
}

// What the error boxes said while `action` ran; each is closed with OK.
struct ErrorBoxes {
    QStringList texts;
    QStringList titles;

    void during(const std::function<void()>& action)
    {
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != velorn::kErrorBoxName || !box->isVisible()) return;
            QCOMPARE(box->icon(), QMessageBox::Critical);
            texts << box->text();
            titles << box->windowTitle();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watch.start();
        action();
        watch.stop();
    }
};

// Error boxes shown while the watch lives; each is closed with OK.
class ErrorBoxWatch {
public:
    QStringList texts;

    ErrorBoxWatch()
    {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != velorn::kErrorBoxName || !box->isVisible()) return;
            texts << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watch_.start();
    }

private:
    QTimer watch_;
};

// Answers the modal boxes the program shows while it lives: error and
// information boxes with OK, question boxes with the next queued button
// (Cancel or No when none is queued). Records what each said.
class Boxes {
public:
    QStringList errors, infos, questions;
    QList<QMessageBox::StandardButton> answers;

    Boxes()
    {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            const QString name = box->objectName();
            QAbstractButton* button = nullptr;
            if (name == velorn::kErrorBoxName) {
                errors << box->text();
                button = box->button(QMessageBox::Ok);
            } else if (name == velorn::kInfoBoxName) {
                QCOMPARE(box->icon(), QMessageBox::Information);
                infos << box->text();
                button = box->button(QMessageBox::Ok);
            } else if (name == velorn::kQuestionBoxName) {
                questions << box->text();
                QMessageBox::StandardButton answer = answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
                if (answer == QMessageBox::NoButton)
                    answer = box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
                button = box->button(answer);
            }
            if (button) QTest::mouseClick(button, Qt::LeftButton);
        });
        watch_.start();
    }

private:
    QTimer watch_;
};

// Runs `act` once on the popup (a menu) or modal dialog the program shows
// while this lives, as soon as it shows: polled from whichever event loop
// runs then (the menu's or dialog's own), so no guess of how long showing
// takes stands in for it.
class WhenShown {
public:
    enum Kind { Popup, Modal };

    WhenShown(Kind kind, std::function<void(QWidget*)> act)
    {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this, kind, act = std::move(act)] {
            QWidget* shown = kind == Popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
            if (!shown || !shown->isVisible()) return;
            watch_.stop();
            act(shown);
        });
        watch_.start();
    }

private:
    QTimer watch_;
};

// A main window, shown and active, its own help window, and the user's
// hands on it.
class Fixture {
public:
    TForm2 help;  // made first, so it outlives the window that shows it
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    velorn::MatrixTables& t = form->tables;

    Fixture()
    {
        form->setHelpWindow(&help);
        // No native file dialog: a test that needs one answers it itself.
        form->transfer().dialogs() = {[](QWidget*, const QString&) { return velorn::FileChoice{}; },
                                      [](QWidget*, const QString&, bool) { return velorn::FileChoice{}; },
                                      [](QWidget*, const QString&, const QStringList&) { return velorn::FileChoice{}; }};
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qFatal("main window did not become active");
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    void clickCell(StringGrid* grid, int col, int row)
    {
        const QRect r = grid->cellRect(col, row);
        QVERIFY2(!r.isNull(), qPrintable(QStringLiteral("cell (%1, %2) not in view").arg(col).arg(row)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Keys as typed: each goes to whatever has the focus; '\b' is Backspace.
    void type(const QString& keys)
    {
        for (QChar c : keys) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            if (c == u'\b') QTest::keyClick(target, Qt::Key_Backspace);
            else QTest::keyClicks(target, QString(c));
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, k, m);
    }

    // The offscreen platform activates no window when a modal one closes.
    void reactivate()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Replaces the count text by typing into the spin edit, key by key.
    void typeCount(const QString& text)
    {
        click(form->SpinEdit1);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        type(text);
    }

    // Replaces the count text by pasting it over the whole text.
    void pasteCount(const QString& text)
    {
        click(form->SpinEdit1);
        key(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }

    // Types weights into the input table: cell by cell, a click on each.
    void typeWeight(int col, int row, const QString& weight)
    {
        clickCell(form->StringGrid1, col, row);
        type(weight);
    }

    int size() const { return t.StringGrid1.colCount(); }

    void expectSize(int count)
    {
        for (const Table* table : {&t.StringGrid1, &t.StringGrid2}) {
            QCOMPARE(table->colCount(), count);
            QCOMPARE(table->rowCount(), count);
        }
    }

    void expectHeaders(int upTo)
    {
        for (const Table* table : {&t.StringGrid1, &t.StringGrid2}) {
            QCOMPARE(at(*table, 0, 0), QString());
            for (int k = 1; k <= upTo; ++k) {
                QCOMPARE(at(*table, k, 0), QString::number(k));
                QCOMPARE(at(*table, 0, k), QString::number(k));
            }
        }
    }

    // Both tables size x size, numbered in both header lines.
    void expectTables(int size)
    {
        for (const Table* table : {&t.StringGrid1, &t.StringGrid2}) {
            QCOMPARE(table->colCount(), size);
            QCOMPARE(table->rowCount(), size);
            QCOMPARE(at(*table, 0, 0), QString());
            // The first and last numbers, and a few between.
            for (int k : {1, 2, size / 2, size - 2, size - 1}) {
                if (k < 1) continue;
                QCOMPARE(at(*table, k, 0), QString::number(k));
                QCOMPARE(at(*table, 0, k), QString::number(k));
            }
        }
    }
};

// The fixture with its error boxes watched for as long as it lives.
class WatchedFixture : public Fixture {
public:
    ErrorBoxWatch boxes;
};

}  // namespace
