#include "widgets/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>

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

namespace {

constexpr int kGap = 8;
constexpr const char* kKeptInViewProperty = "velornKeptInView";

// Half-open, so that widths and adjacency need no +1.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool within(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

Box boxOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
Box grown(const Box& b, int by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

// The largest rectangles of `area` that meet none of `obstacles`: each
// obstacle splits every free rectangle it meets into what lies on each of
// its four sides, and rectangles inside others are dropped.
std::vector<Box> freeBoxes(const Box& area, const std::vector<Box>& obstacles)
{
    std::vector<Box> boxes{area};
    for (const Box& ob : obstacles) {
        if (ob.empty()) continue;
        std::vector<Box> split;
        for (const Box& b : boxes) {
            if (!b.meets(ob)) {
                split.push_back(b);
                continue;
            }
            if (ob.x0 > b.x0) split.push_back({b.x0, b.y0, ob.x0, b.y1});
            if (ob.x1 < b.x1) split.push_back({ob.x1, b.y0, b.x1, b.y1});
            if (ob.y0 > b.y0) split.push_back({b.x0, b.y0, b.x1, ob.y0});
            if (ob.y1 < b.y1) split.push_back({b.x0, ob.y1, b.x1, b.y1});
        }
        boxes.clear();
        for (size_t i = 0; i < split.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < split.size() && !inside; ++j)
                inside = j != i && split[i].within(split[j]) && (!split[j].within(split[i]) || j < i);
            if (!inside) boxes.push_back(split[i]);
        }
    }
    return boxes;
}

// The best place in `boxes` for a window of `size`, shrunk to a box down to
// `minimum` where it does not fit whole: the least shrunk first, then the
// nearest to a target (the targets' order breaks ties).
std::optional<QRect> bestPlace(const std::vector<Box>& boxes, QSize size, QSize minimum,
                               const std::vector<QPoint>& targets)
{
    std::optional<QRect> best;
    int64_t bestArea = -1, bestDistance = 0;
    for (const QPoint& t : targets) {
        for (const Box& b : boxes) {
            const QSize fit(std::min(size.width(), b.width()), std::min(size.height(), b.height()));
            if (fit.width() < minimum.width() || fit.height() < minimum.height()) continue;
            const int64_t area = int64_t(fit.width()) * fit.height();
            const QPoint p(std::clamp(t.x(), b.x0, b.x1 - fit.width()), std::clamp(t.y(), b.y0, b.y1 - fit.height()));
            const int64_t dx = p.x() - t.x(), dy = p.y() - t.y();
            const int64_t distance = dx * dx + dy * dy;
            if (area > bestArea || (area == bestArea && distance < bestDistance)) {
                best = QRect(p, fit);
                bestArea = area;
                bestDistance = distance;
            }
        }
    }
    return best;
}

QRect keptPart(const PlacementRoom& room)
{
    return room.keptInView.isNull() ? room.mainWindow : room.keptInView;
}

// Over the main window: at its left edge, just below its kept part.
QPoint overTarget(const PlacementRoom& room)
{
    const QRect kept = keptPart(room);
    return {room.mainWindow.left(), kept.top() + kept.height() + kGap};
}

}  // namespace

std::optional<QRect> findWindowRoom(const PlacementRoom& room)
{
    const Box area = boxOf(room.screen);
    const QSize minimum = room.minimum.boundedTo(room.screen.size());
    const QSize size = room.size.expandedTo(minimum).boundedTo(room.screen.size());
    const QRect main = room.mainWindow;
    std::vector<Box> others;
    for (const QRect& w : room.windows) others.push_back(grown(boxOf(w), kGap));

    // Adjacent to the main window on each side, top or left edges aligned.
    const std::vector<QPoint> beside = {
        {main.left() + main.width() + kGap, main.top()},
        {main.left() - kGap - size.width(), main.top()},
        {main.left(), main.top() + main.height() + kGap},
        {main.left(), main.top() - kGap - size.height()},
    };
    std::vector<Box> obstacles = others;
    obstacles.push_back(grown(boxOf(main), kGap));
    const std::vector<Box> besideBoxes = freeBoxes(area, obstacles);
    // The default size anywhere beside it comes before a shrunk window.
    if (auto place = bestPlace(besideBoxes, size, size, beside)) return place;
    if (auto place = bestPlace(besideBoxes, size, minimum, beside)) return place;

    // No side has room: over the main window, below what must stay in view.
    obstacles = others;
    obstacles.push_back(grown(boxOf(keptPart(room)), kGap));
    const std::vector<Box> overBoxes = freeBoxes(area, obstacles);
    if (auto place = bestPlace(overBoxes, size, size, {overTarget(room)})) return place;
    return bestPlace(overBoxes, size, minimum, {overTarget(room)});
}

QRect chooseWindowPlace(const PlacementRoom& room)
{
    if (auto place = findWindowRoom(room)) return *place;
    // A screen too small for all of that: at least wholly on it.
    const Box area = boxOf(room.screen);
    const QSize size = room.size.expandedTo(room.minimum).boundedTo(room.screen.size());
    const QPoint t = overTarget(room);
    return QRect(QPoint(std::clamp(t.x(), area.x0, area.x1 - size.width()),
                        std::clamp(t.y(), area.y0, area.y1 - size.height())),
                 size);
}

std::optional<std::vector<QRect>> findRoomForAll(const PlacementRoom& room, const std::vector<WindowSizes>& windows)
{
    PlacementRoom r = room;
    std::vector<QRect> places;
    for (size_t k = 0; k < windows.size(); ++k) {
        r.minimum = windows[k].minimum;
        r.size = k + 1 < windows.size() ? windows[k].minimum : windows[k].size;
        const std::optional<QRect> place = findWindowRoom(r);
        if (!place) return std::nullopt;
        places.push_back(*place);
        r.windows.push_back(*place);
    }
    return places;
}

namespace {

// Keeps a placed window where it was put. Before its first showing a
// window may take its position for its inside, not its frame (the frame is
// not known yet): the frame goes to the chosen place once shown. And its
// layout may grow it later (a label's new text needs another line's width):
// it is moved back wholly onto the screen.
class KeptInPlace : public QObject {
public:
    static constexpr const char* kName = "velornKeptInPlace";

    explicit KeptInPlace(QWidget* window) : QObject(window)
    {
        setObjectName(QString::fromLatin1(kName));
        window->installEventFilter(this);
    }

    // The frame's top-left as chosen, for the next showing.
    void plan(const QPoint& frameTopLeft) { planned_ = frameTopLeft; }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Show && planned_) {
            if (window->frameGeometry().topLeft() != *planned_) window->move(*planned_);
            planned_.reset();
        }
        if ((e->type() == QEvent::Resize || e->type() == QEvent::Show) && window->screen()) {
            const QRect area = window->screen()->availableGeometry();
            const QRect frame = window->frameGeometry();
            if (!area.contains(frame)) {
                window->move(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                             std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
            }
        }
        return false;
    }

private:
    std::optional<QPoint> planned_;
};

}  // namespace

void setKeptInView(QWidget* mainWindow, const QRect& rect)
{
    mainWindow->setProperty(kKeptInViewProperty, rect);
}

namespace {

KeptInPlace* keeperOf(QWidget* window)
{
    // Found by its name: only this file makes a child of that name.
    return static_cast<KeptInPlace*>(
        window->findChild<QObject*>(QString::fromLatin1(KeptInPlace::kName), Qt::FindDirectChildrenOnly));
}

// A window's frame width and height beyond its inside. Not known before the
// first showing: the main window's, drawn by the same window manager, else
// a typical one.
QSize frameOf(const QWidget* window, const QWidget* mainWindow)
{
    if (window->isVisible()) return window->frameGeometry().size() - window->size();
    if (mainWindow && mainWindow->isVisible()) return mainWindow->frameGeometry().size() - mainWindow->size();
    return {16, 40};
}

WindowSizes sizesOf(QWidget* window, QSize frame)
{
    // Before its first showing a window's style and layout are not applied
    // yet, and its minimum would read smaller than it turns out.
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    // The layout may need more than the size asked for.
    return {window->size().expandedTo(window->minimumSizeHint()) + frame,
            window->minimumSizeHint().expandedTo(window->minimumSize()) + frame};
}

void putAt(QWidget* window, const QRect& place, QSize frame)
{
    window->resize((place.size() - frame).expandedTo(QSize(0, 0)));
    window->move(place.topLeft());
    KeptInPlace* kept = keeperOf(window);
    if (!kept) kept = new KeptInPlace(window);
    if (!window->isVisible()) kept->plan(place.topLeft());
}

}  // namespace

void placeBeside(QWidget* window, const QWidget* mainWindow)
{
    const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize frame = frameOf(window, mainWindow);
    const WindowSizes sizes = sizesOf(window, frame);
    PlacementRoom room;
    room.screen = screen->availableGeometry();
    room.size = sizes.size;
    room.minimum = sizes.minimum;
    if (mainWindow) {
        room.mainWindow = mainWindow->frameGeometry();
        const QRect kept = mainWindow->property(kKeptInViewProperty).toRect();
        if (!kept.isNull()) {
            room.keptInView = QRect(mainWindow->mapToGlobal(kept.topLeft()), kept.size());
            // The title bar too: the main window can still be moved away.
            room.keptInView.setTop(room.mainWindow.top());
        }
    }
    std::vector<QWidget*> placed;  // shown windows this file placed before
    std::vector<QRect> unplaced;   // and the program's other shown windows
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || other == mainWindow || !other->isVisible()) continue;
        if (other->windowType() != Qt::Window && other->windowType() != Qt::Dialog) continue;
        room.windows.push_back(other->frameGeometry());
        if (keeperOf(other)) placed.push_back(other);
        else unplaced.push_back(other->frameGeometry());
    }
    if (auto place = findWindowRoom(room)) {
        putAt(window, *place, frame);
        return;
    }
    // The windows opened before took the room at their default sizes: all
    // of them again, the earlier ones at their minimum, rather than one
    // over another.
    if (!placed.empty()) {
        PlacementRoom rest = room;
        rest.windows = unplaced;
        std::vector<WindowSizes> all;
        for (QWidget* other : placed) all.push_back(sizesOf(other, frameOf(other, mainWindow)));
        all.push_back(sizes);
        if (auto places = findRoomForAll(rest, all)) {
            for (size_t k = 0; k < placed.size(); ++k) putAt(placed[k], (*places)[k], frameOf(placed[k], mainWindow));
            putAt(window, places->back(), frame);
            return;
        }
    }
    putAt(window, chooseWindowPlace(room), frame);
}

void bindCloseKeys(QWidget* window)
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

}  // namespace velorn
