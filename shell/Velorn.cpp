// Program entry: the main window, the hidden help window, the event loop.
#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/command_line_search.h"
#include "cli/weights_command.h"
#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/app_icon.h"
#include "shell/data_transfer.h"
#include "shell/translations.h"
#include "widgets/error_box.h"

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

struct Options {
    bool help = false;
    bool version = false;
    const char* file = nullptr;  // opened at start
    std::string error;           // what was wrong with the arguments
};

// Velorn [--help | --version | FILE]
Options parseOptions(int argc, char* argv[])
{
    Options o;
    for (int k = 1; k < argc; ++k) {
        const char* a = argv[k];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) o.help = true;
        else if (std::strcmp(a, "--version") == 0) o.version = true;
        else if (std::strcmp(a, "--") == 0 && k + 1 < argc && !o.file) o.file = argv[++k];
        else if (a[0] == '-' && a[1] != '\0') o.error = std::string("unknown option ") + a;
        else if (o.file) o.error = "only one file can be opened";
        else o.file = a;
    }
    return o;
}

const std::string kUsage = std::string(
    "Usage: Velorn [FILE | --help | --version]\n"
    "       Velorn --weights FILE [--output OUT] [ANSWERS]\n") + velorn::kSearchUsage +
    "Shortest paths in a weighted, undirected graph: opens the main window.\n"
    "FILE, a weight matrix or an edge list as text (CSV, tab-separated or\n"
    "blank-separated), is opened into the weights table at start.\n"
    "Needs a display; without one, run it as: xvfb-run Velorn\n"
    "\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "  --weights   read FILE as Open weights does and write the weights as read:\n"
    "              to OUT in the format its extension names (.csv, .tsv, .txt,\n"
    "              .mtx, .gr, .graphml, .gml, .net), else as CSV to standard output\n"
    "  --floid     all-pairs search on FILE, without a window\n"
    "  --deikstra  single-source search from START on FILE, without a window\n"
    "  --output    write to OUT instead of standard output; after a search,\n"
    "              OUT.npy writes the distances as a NumPy array (as SciPy's\n"
    "              shortest_path), OUT.npz adds the predecessors\n"
    "  --as-shown  the results as the table shows them (\"~\" for 100000 and\n"
    "              more); without it every distance as its number and an\n"
    "              empty field where there is no path\n"
    "  --labels    yes or no: whether the first row and column of FILE's matrix\n"
    "              are vertex labels\n"
    "  --ids       names or numbers: whether whole-number vertex ids other than\n"
    "              1 to N (or 0 to N-1) are names (the default, with a note) or\n"
    "              vertex numbers\n"
    "  --undirected  read a directed file as undirected: each arc an edge, the\n"
    "              smaller weight where the two directions differ\n"
    "  START       a vertex number, or the name of a vertex\n";

// The program's two windows, made in the order it starts them: the main
// window first, so it is the main window (its FormCreate has run once its
// constructor returns), then the hidden help window it shows. The globals
// name them while they live.
struct Windows {
    TForm1 main;
    TForm2 help;

    Windows()
    {
        Form1 = &main;
        Form2 = &help;
        main.setHelpWindow(&help);
    }
    ~Windows()
    {
        Form1 = nullptr;
        Form2 = nullptr;
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;
};

}  // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit (ulimit -f) then fails the write with "File too
    // large", which the save reports, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Answered before anything needs a display.
    if (const std::optional<int> status = velorn::runCommandLineSearch(argc, argv)) return *status;
    if (const std::optional<int> status = velorn::runWeightsCommand(argc, argv)) return *status;
    const Options options = parseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "Velorn: %s\n%s", options.error.c_str(), kUsage.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage.c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("Velorn 1.0");
        return 0;
    }
#ifndef Q_OS_WIN
    if (!haveDisplay()) {
        std::fputs("Velorn: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run it under a virtual one: xvfb-run Velorn\n",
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
    velorn::installTranslations();

    Windows windows;
    TForm1& form = windows.main;
    form.show();
    if (options.file) {
        // Once the window shows, so a bad file's error box stands over it.
        const QString path = QString::fromLocal8Bit(options.file);
        QTimer::singleShot(0, &form, [&form, path] {
            velorn::runGuarded([&] { form.transfer().openFile(path, false); });
        });
    }
    return app.exec();
}
