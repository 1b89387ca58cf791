// A deliberate data race between a worker thread and a handler on the GUI
// thread, the kind a table written during a search would be. Under
// ThreadSanitizer this test must fail with a report naming raceOnCount:
// scripts/test-sanitizers.sh checks that it does, which shows that the
// suppressions hide no race of ours behind Qt's frames. Without the
// sanitizer it simply passes.
#include <QCoreApplication>
#include <QTimer>

#include <latch>
#include <thread>

namespace {

int count = 0;  // written by both threads, unguarded on purpose

__attribute__((noinline)) void raceOnCount(int by)
{
    count += by;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The worker stays alive, unjoined, until the handler has written. The
    // latch orders only what follows its wait after the handler's write;
    // the two writes stay unordered whichever comes first.
    std::latch handlerWrote(1);
    std::thread worker([&] {
        raceOnCount(1);
        handlerWrote.wait();
    });
    QTimer::singleShot(0, &app, [&] {
        raceOnCount(2);
        handlerWrote.count_down();
        QCoreApplication::quit();
    });
    app.exec();
    worker.join();
    return count == 3 ? 0 : 1;
}
