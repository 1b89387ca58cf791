// A search that cannot get memory for its working matrix: the user is told
// so in the error box, and both tables keep what they held. Its own program,
// because the address-space limit it sets holds for the whole process. And
// how every long action's lack of memory comes to be told in its own words.
#include <QtTest>

#include <QMessageBox>
#include <QPushButton>

#include <sys/resource.h>

#include <cstdio>
#include <new>

#include "shell/Unit1.h"
#include "widgets/background_work.h"
#include "widgets/error_box.h"
#include "widgets/spin_edit.h"
#include "window_fixture.h"

namespace {

long virtualKib()
{
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmSize: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib;
}

}  // namespace

class OutOfMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void searchWithoutMemoryKeepsTables();
    void workTellsALackOfMemoryInItsOwnWords();
};

void OutOfMemoryTest::searchWithoutMemoryKeepsTables()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizers reserve far more address space than any limit here allows");
#endif
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.SpinEdit1->setText(QStringLiteral("3000"));
    QCOMPARE(form.tables.StringGrid1.colCount(), 3001);
    QTest::mouseClick(form.RandomSet, Qt::LeftButton);
    form.tables.StringGrid2.setText(4, 4, "kept");
    const uint64_t before = fingerprint(form.tables, 3000);

    // Room for a thread and some small allocations, not for the 36 MB
    // working matrix of 3000 vertices.
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(virtualKib() + 24 * 1024) * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);

    QStringList texts;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != velorn::kErrorBoxName || !box->isVisible()) return;
        texts << box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(form.Floid, Qt::LeftButton);
    watch.stop();
    setrlimit(RLIMIT_AS, &old);

    QCOMPARE(texts, QStringList{"Not enough memory for this search. The tables are unchanged."});
    QCOMPARE(fingerprint(form.tables, 3000), before);
}

void OutOfMemoryTest::workTellsALackOfMemoryInItsOwnWords()
{
    velorn::MatrixTables tables;
    const velorn::BackgroundWork copy{.parent = nullptr,
                                      .what = QStringLiteral("Copying 4 cells..."),
                                      .reads = &tables.access(),
                                      .outOfMemory = QStringLiteral("Not enough memory to copy these cells.")};
    const auto noMemory = [](velorn::SearchControl&) { throw std::bad_alloc(); };
    QString told;
    try {
        velorn::runInBackground(copy, noMemory);
    } catch (const velorn::OutOfMemory& e) {
        told = QString::fromStdString(e.what());
    }
    QCOMPARE(told, QStringLiteral("Not enough memory to copy these cells."));
    QVERIFY(!tables.access().leased());

    // Work without words of its own leaves the general ones to the error box.
    velorn::BackgroundWork save = copy;
    save.outOfMemory.clear();
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, velorn::runInBackground(save, noMemory));

    // Cancel is no failure; the tables are leased while the job reads them.
    QVERIFY(!velorn::runInBackground(copy, [](velorn::SearchControl&) { throw velorn::Cancelled(); }));
    bool leased = false;
    QVERIFY(velorn::runInBackground(copy, [&](velorn::SearchControl&) { leased = tables.access().leased(); }));
    QVERIFY(leased);
    QVERIFY(!tables.access().leased());
}

QTEST_MAIN(OutOfMemoryTest)
#include "out_of_memory_test.moc"
