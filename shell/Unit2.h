// The help window: a borderless modal page of text about the two searches,
// closed from the keyboard only (Escape or Enter), since it has no title
// bar. It is created once and only hidden between showings, so the reader
// finds the text where they left it. Beside the Russian page, Memo1, it has
// an English one that says more (the steps and graph windows, keys, files,
// the command line); Ctrl+E switches between them.
#pragma once

#include <QDialog>

#include <set>

#include "widgets/window_placement.h"

class QPlainTextEdit;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 537;
    static constexpr int ClientHeight = 305;

    explicit TForm2(QWidget* parent = nullptr);

    // Key released in the memo: Escape or Enter closes the window, provided
    // that same key also went down while the window was shown.
    void Memo1KeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    QPlainTextEdit* Memo1;
    QPlainTextEdit* EnglishMemo;  // from the English translation

    enum class Page { Russian, English };
    // Shows that page in place of the other; the "Help" button shows the
    // Russian one, "Help in English…" the English one.
    void showPage(Page page);
    Page page() const;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    static bool closesWindow(int key);
    QPlainTextEdit* shownMemo() const;

    velorn::CentredOnFirstShowing placement_;
    std::set<int> keysDown_;  // closing keys pressed during this showing
};

// The program's help window, made hidden at start-up, while main runs.
extern TForm2* Form2;
