#include "widgets/window_placement.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace velorn {

void CentredOnFirstShowing::setVisible(QWidget* window, bool visible)
{
    if (!visible || placed_) return;
    placed_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    const QRect area = screen->geometry();
    window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

void placeBeside(QWidget* window, const QWidget* mainWindow)
{
    const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the first showing; allow for one.
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(16, 40);
    // The layout may need more than the size asked for.
    QSize inner = window->size().expandedTo(window->minimumSizeHint()).boundedTo(area.size() - frame);
    window->resize(inner);
    const QSize outer = inner + frame;
    const QRect main = mainWindow ? mainWindow->frameGeometry() : QRect(area.topLeft(), QSize(0, 0));
    constexpr int kGap = 8;
    int left;
    if (main.right() + kGap + outer.width() <= area.right() + 1)
        left = main.right() + 1 + kGap;
    else if (main.left() - kGap - outer.width() >= area.left())
        left = main.left() - kGap - outer.width();
    else
        left = main.left();  // over the main window
    left = std::clamp(left, area.left(), area.right() + 1 - outer.width());
    const int top = std::clamp(main.top(), area.top(), area.bottom() + 1 - outer.height());
    window->move(left, top);
}

void bindCloseKeys(QWidget* window)
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

}  // namespace velorn
