// Program entry: the main window, the hidden help window, the event loop.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "shell/Unit1.h"
#include "shell/Unit2.h"

namespace {

// Qt aborts without a display; say what to do instead.
bool haveDisplay()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[])
{
#ifndef Q_OS_WIN
    if (!haveDisplay()) {
        std::fputs("Velorn: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run it under a virtual one: xvfb-run ./Velorn\n",
                   stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorn"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));

    // Created first, so it is the main window; its FormCreate has run once
    // the constructor returns.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form1->show();
    const int status = app.exec();
    delete Form2;
    delete Form1;
    return status;
}
