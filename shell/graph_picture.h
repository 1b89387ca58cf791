// The graph window's picture as saved: a caption above the canvas's
// drawing, at the canvas's size or scaled to a chosen width in proportion,
// as PNG, SVG or PDF. The picture is made in memory and written through
// text/file_output.h, so a failed save leaves the old file as it was.
#pragma once

#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace velorn {

class GraphCanvas;

// The most pixels across a saved picture.
inline constexpr int kMaxPictureWidth = 8000;

class GraphPicture {
public:
    // `canvas` outlives the picture.
    GraphPicture(GraphCanvas& canvas, QString caption);

    // `width` pixels across (the canvas's width when 0), in proportion.
    QSize size(int width = 0) const;
    // PNG, or SVG or PDF for a name ending in ".svg" or ".pdf"; false when
    // it cannot be made or written.
    bool save(const QString& fileName, int width = 0) const;

private:
    int captionHeight() const;  // in canvas pixels
    void draw(QPainter& p, const QSize& size) const;

    GraphCanvas& canvas_;
    QString caption_;
};

// The size question of Save picture…: the width in pixels, 0 when
// cancelled; `window` is the picture's size at the window's own.
int askPictureWidth(QWidget* parent, QSize window);

}  // namespace velorn
