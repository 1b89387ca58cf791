/*
 * Turns what the graph canvas draws, with a caption above it, into the bytes of a PNG, SVG or PDF,
 * and asks the user how wide the result should be. Measuring is done in canvas pixels: the
 * caption's height is added to the canvas's, and a single factor, target width over canvas width,
 * scales both to the output. One drawing routine serves all three formats. Each format ends up in
 * the same memory buffer, which goes to disk only once it is complete.
 */
#include "shell/graph_picture.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "shell/graph_canvas.h"
#include "text/file_output.h"

namespace velorn {

namespace {

QFont captionFont()
{
    QFont f;
    // In pixels rather than points, so the size does not follow the resolution of the device
    // painted on.
    f.setPixelSize(13);
    return f;
}

}  // namespace

GraphPicture::GraphPicture(GraphCanvas& canvas, QString caption) : canvas_(canvas), caption_(std::move(caption)) {}

int GraphPicture::captionHeight() const
{
    const QFontMetrics fm(captionFont());
    // The wrapping width must match the text box in draw(), 8 pixels in from each side, or the
    // caption could take more lines than were measured. The max keeps the width positive on a very
    // narrow canvas.
    const QRect text =
        fm.boundingRect(QRect(0, 0, std::max(1, canvas_.width() - 16), 100000), Qt::TextWordWrap, caption_);
    // 6 pixels above the text and 6 below it.
    return text.height() + 12;
}

QSize GraphPicture::size(int width) const
{
    const QSize base(canvas_.width(), canvas_.height() + captionHeight());
    if (width <= 0 || width == base.width()) return base;
    // A canvas of 500 x 400 with a caption 28 high has a base of 500 x 428; a width of 1000 then
    // gives a height of 428 * 1000 / 500 = 856.
    return QSize(width, std::max(1, static_cast<int>(std::lround(double(base.height()) * width / base.width()))));
}

void GraphPicture::draw(QPainter& p, const QSize& size) const
{
    // Only the width sets the scale; the height of `size` serves the white background alone, which
    // is filled before scaling and so in target pixels.
    const double f = double(size.width()) / canvas_.width();
    p.fillRect(QRectF(0, 0, size.width(), size.height()), Qt::white);
    p.save();
    p.scale(f, f);
    const int top = captionHeight();
    p.setFont(captionFont());
    p.setPen(Qt::black);
    p.drawText(QRect(8, 6, canvas_.width() - 16, top - 6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               caption_);
    // Already under the scale, so `top` is in canvas pixels here too.
    p.translate(0, top);
    canvas_.drawGraph(p, QRect(0, 0, canvas_.width(), canvas_.height()));
    p.restore();
}

bool GraphPicture::save(const QString& fileName, int width) const
{
    if (width > kMaxPictureWidth) return false;
    const QSize size = this->size(width);
    // Lower case, so "A.SVG" counts as SVG; an unknown or absent suffix falls through to PNG.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Graph"));
        svg.setDescription(caption_);
        QPainter p;
        if (!p.begin(&svg)) return false;
        draw(p, size);
        // Ending the painter completes the document in the buffer, so it has to come before the
        // bytes are read.
        if (!p.end()) return false;
    } else if (suffix == QLatin1String("pdf")) {
        // One page the picture's size, at 96 pixels an inch.
        QPdfWriter pdf(&out);
        pdf.setResolution(96);
        // Pixels to points: 960 pixels across become 720 points, or 10 inches. ExactMatch keeps
        // the page from snapping to a standard paper size close to it.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(caption_);
        pdf.setCreator(QStringLiteral("Velorn"));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        // The page's width in device pixels may differ from the asked one by rounding, so the
        // height is worked out again from what the writer reports.
        draw(p, QSize(pdf.width(), std::lround(double(pdf.width()) * size.height() / size.width())));
        if (!p.end()) return false;
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return false;  // no memory for it
        {
            // The inner block ends the painter before the image is encoded.
            QPainter p(&image);
            draw(p, size);
        }
        if (!image.save(&out, "PNG")) return false;
    }
    const QByteArray& bytes = out.data();
    try {
        writeFileAtomically(QFile::encodeName(fileName).toStdString(),
                            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const FileOutputError&) {
        return false;
    }
    return true;
}

int askPictureWidth(QWidget* parent, QSize window)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureSize"));
    dialog.setWindowTitle(QStringLiteral("Picture size"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* asWindow = new QRadioButton(
        QStringLiteral("The window's size, %1 \u00d7 %2 pixels").arg(window.width()).arg(window.height()), &dialog);
    asWindow->setObjectName(QStringLiteral("windowSize"));
    auto* twice = new QRadioButton(
        QStringLiteral("Twice that, %1 \u00d7 %2 pixels").arg(2 * window.width()).arg(2 * window.height()), &dialog);
    twice->setObjectName(QStringLiteral("twiceSize"));
    auto* own = new QRadioButton(QStringLiteral("A width in pixels (height in proportion):"), &dialog);
    own->setObjectName(QStringLiteral("ownWidth"));
    auto* width = new QSpinBox(&dialog);
    width->setObjectName(QStringLiteral("width"));
    width->setRange(16, kMaxPictureWidth);
    width->setValue(std::min(2000, kMaxPictureWidth));
    width->setSuffix(QStringLiteral(" px"));
    width->setAccessibleName(QStringLiteral("Width in pixels"));
    asWindow->setChecked(true);
    // Connected after the starting value is set, so only a later change of the number selects this
    // choice; until then the window's size stays selected.
    QObject::connect(width, &QSpinBox::valueChanged, own, [own] { own->setChecked(true); });
    auto* row = new QHBoxLayout;
    row->addWidget(own);
    row->addWidget(width);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(asWindow);
    layout->addWidget(twice);
    layout->addLayout(row);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return 0;
    // The spin box starts at 16, so a typed width cannot be mistaken for the 0 of a cancelled
    // dialog.
    return asWindow->isChecked() ? window.width() : twice->isChecked() ? 2 * window.width() : width->value();
}

}  // namespace velorn
