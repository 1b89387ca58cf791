#include "shell/app_icon.h"

namespace velorn {

QIcon appIcon()
{
    // Raster sizes of shell/icons/velorn.svg: Qt reads SVG only with a
    // module the program does not otherwise need.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/velorn/icons/velorn-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace velorn
