// Program entry: the main window, the hidden help window, the event loop.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/app_icon.h"

namespace {

constexpr const char* kUsage =
    "Usage: Velorn [--help | --version]\n"
    "Shortest paths in a weighted, undirected graph: opens the main window.\n"
    "Needs a display; without one, run it as: xvfb-run Velorn\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Options that are answered before any window (or display) exists. Returns
// the exit status when one of them was given; every other argument is
// left to Qt.
std::optional<int> answerInfoOptions(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::fputs("Velorn " VELORN_VERSION "\n", stdout);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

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
    if (const auto status = answerInfoOptions(argc, argv)) return *status;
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
    QApplication::setWindowIcon(velorn::appIcon());
    // Lets Wayland desktops match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velorn"));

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
