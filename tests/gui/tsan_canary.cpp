// A deliberate data race between a worker thread and a handler on the GUI
// thread, the kind a table written during a search would be. Under
// ThreadSanitizer this test must fail with a report naming raceOnCount:
// scripts/test-sanitizers.sh checks that it does, which shows that the
// suppressions hide no race of ours behind Qt's frames. Without the
// sanitizer it simply passes.
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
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
    std::thread worker([] {
        raceOnCount(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    QTimer::singleShot(20, &app, [] { raceOnCount(2); });
    QTimer::singleShot(100, &app, [] { QCoreApplication::quit(); });
    app.exec();
    worker.join();
    return count == 3 ? 0 : 1;
}
