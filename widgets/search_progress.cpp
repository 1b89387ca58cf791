#include "widgets/search_progress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>
#include <utility>

#include "search/progress_estimate.h"

namespace velorn {

namespace {

std::chrono::milliseconds delay{500};
std::atomic<int64_t> jobsEnded{0};

}  // namespace

int64_t progressJobsEnded()
{
    return jobsEnded.load(std::memory_order_acquire);
}

std::chrono::milliseconds progressDelay()
{
    return delay;
}

ScopedProgressDelay::ScopedProgressDelay(std::chrono::milliseconds d) : previous_(std::exchange(delay, d)) {}

ScopedProgressDelay::~ScopedProgressDelay()
{
    delay = previous_;
}

namespace {

class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget* parent, const QString& what, SearchControl& control, const std::future<void>& done)
        : QDialog(parent), control_(control), done_(done)
    {
        setObjectName(QString::fromLatin1(kProgressName));
        setWindowTitle(QStringLiteral("Velorn v1.0"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(what, this);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, 0);  // moving until the search knows its total
        elapsed_ = new QLabel(this);
        cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
        cancel_->setObjectName(QStringLiteral("cancel"));
        layout->addWidget(label_);
        layout->addWidget(bar_);
        layout->addWidget(elapsed_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
        // Screen readers name the dialog, and the bar, by what runs.
        setAccessibleName(what);
        label_->setBuddy(bar_);
        connect(cancel_, &QPushButton::clicked, this, [this] { requestCancel(); });
        connect(&tick_, &QTimer::timeout, this, [this] { refresh(); });
        clock_.start();
        tick_.start(100);
        elapsed_->setText(QStringLiteral("0.0 s"));
        // The first look comes from inside exec(): a job that ends while the
        // dialog is being built must not be seen before the dialog shows, or
        // accept() comes too early and nothing closes the dialog afterwards.
        QTimer::singleShot(0, this, [this] { refresh(); });
    }

    // Escape and the close button cancel too; the dialog stays until the
    // worker has stopped, so the tables are never touched behind it.
    void reject() override { requestCancel(); }

private:
    void requestCancel()
    {
        control_.cancel = true;
        cancel_->setEnabled(false);
        label_->setText(QStringLiteral("Cancelling..."));
        setAccessibleName(label_->text());
    }

    void refresh()
    {
        if (done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            tick_.stop();
            accept();
            return;
        }
        const double seconds = clock_.elapsed() / 1000.0;
        estimate_.observe(seconds, control_.done.load(), control_.total.load());
        if (const auto share = estimate_.share()) {
            bar_->setRange(0, 1000);
            bar_->setValue(static_cast<int>(*share * 1000));
        }
        QString text = QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
        if (const auto left = estimate_.secondsLeft())
            text += QStringLiteral(", about %1 s left").arg(std::max(1.0, std::ceil(*left)), 0, 'f', 0);
        elapsed_->setText(text);
    }

    SearchControl& control_;
    const std::future<void>& done_;
    QLabel* label_;
    QProgressBar* bar_;
    QLabel* elapsed_;
    QPushButton* cancel_;
    QTimer tick_;
    QElapsedTimer clock_;
    ProgressEstimate estimate_;
};

}  // namespace

void runWithProgress(QWidget* parent, const QString& what, SearchControl& control, const std::function<void()>& job)
{
    std::packaged_task<void()> task(job);
    std::future<void> done = task.get_future();
    std::thread worker([&task] {
        task();
        jobsEnded.fetch_add(1, std::memory_order_release);
    });
    // A short job ends here, without a dialog and without letting any
    // queued input in, like any other handler.
    if (done.wait_for(progressDelay()) != std::future_status::ready) {
        ProgressDialog dialog(parent, what, control, done);
        // Ended meanwhile: no need to show it. Ending later is seen from
        // inside exec().
        if (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) dialog.exec();
    }
    worker.join();
    done.get();  // rethrows the job's failure
}

}  // namespace velorn
