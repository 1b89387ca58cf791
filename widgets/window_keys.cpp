/*
 * Steps the keyboard focus through a caller-given list of controls and binds that walk, and a help
 * callback, to window shortcuts; the shortcuts keep copies of the raw pointers, so the listed
 * widgets must stay alive as long as the keys can fire.
 */
#include "widgets/window_keys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace velorn {

void moveFocusAlong(const std::vector<QWidget*>& order, bool forward)
{
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    QWidget* focus = QApplication::focusWidget();
    // One place outside the list, so the first step lands on index 0 going forward or n - 1 going
    // backward.
    int at = forward ? -1 : n;
    for (int i = 0; i < n && focus; ++i) {
        if (order[i] == focus || order[i]->isAncestorOf(focus)) {
            at = i;
            break;
        }
    }
    for (int step = 1; step <= n; ++step) {
        // The remainder keeps a negative sign, hence the added n: with n = 4, one step back from 0
        // gives -1, then 3.
        QWidget* next = order[((at + (forward ? step : -step)) % n + n) % n];
        // If no control qualifies, the loop runs out and the focus stays where it is.
        if (next == focus || !next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus))
            continue;
        // The focus change itself ends an open cell edit and makes the count
        // control leave, exactly as a click elsewhere does.
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void bindWindowKeys(QWidget* window, std::vector<QWidget*> order, std::function<void()> help)
{
    auto bind = [window](const QKeySequence& keys, std::function<void()> action) {
        // The window is the parent, so it deletes the shortcut with itself.
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
    };
    bind(QKeySequence(Qt::Key_F6), [order] { moveFocusAlong(order, true); });
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F6), [order] { moveFocusAlong(order, false); });
    bind(QKeySequence(Qt::Key_F1), std::move(help));
}

}  // namespace velorn
