#include "shell/steps_window.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "derived/steps_recording.h"
#include "exports/search_steps_text.h"
#include "shell/steps_model.h"
#include "text/file_output.h"
#include "widgets/window_placement.h"

namespace velorn {

namespace {

constexpr int kMostNamedChanges = 20;  // read out per step; the rest are counted

QString qs(const std::string& s) { return QString::fromStdString(s); }

QPushButton* navButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, parent);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

StepsWindow::StepsWindow(Source source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source))
{
    setObjectName(QStringLiteral("StepsWindow"));
    setWindowTitle(QStringLiteral("Steps"));
    resize(600, 440);

    captionLabel_ = new QLabel(this);
    captionLabel_->setObjectName(QStringLiteral("StepCaption"));
    captionLabel_->setWordWrap(true);
    captionLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = captionLabel_->font();
    bold.setBold(true);
    captionLabel_->setFont(bold);
    noticeLabel_ = new QLabel(this);
    noticeLabel_->setObjectName(QStringLiteral("StepsNotice"));
    noticeLabel_->setWordWrap(true);

    model_ = new StepsModel(this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("StepsTable"));
    view_->setAccessibleName(QStringLiteral("Step"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setDefaultSectionSize(56);
    view_->verticalHeader()->setDefaultSectionSize(22);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    firstButton_ = navButton(this, QStringLiteral("First"), QStringLiteral("First step (Home)"));
    previousButton_ = navButton(this, QStringLiteral("Previous"), QStringLiteral("Previous step (Left)"));
    playButton_ = navButton(this, QStringLiteral("Play"), QStringLiteral("Play or pause the steps"));
    nextButton_ = navButton(this, QStringLiteral("Next"), QStringLiteral("Next step (Right)"));
    lastButton_ = navButton(this, QStringLiteral("Last"), QStringLiteral("Last step: the result table (End)"));
    saveButton_ = navButton(this, QStringLiteral("Save steps\u2026"), QStringLiteral("CSV or web page (Ctrl+S)"));
    speed_ = new QComboBox(this);
    speed_->setAccessibleName(QStringLiteral("Speed"));
    for (int perSecond : {1, 2, 5, 10}) speed_->addItem(QStringLiteral("%1 per second").arg(perSecond), perSecond);
    speed_->setCurrentIndex(1);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAccessibleName(QStringLiteral("Step"));
    timer_ = new QTimer(this);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(firstButton_), static_cast<QWidget*>(previousButton_),
                       static_cast<QWidget*>(playButton_), static_cast<QWidget*>(nextButton_),
                       static_cast<QWidget*>(lastButton_), static_cast<QWidget*>(speed_)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(captionLabel_);
    column->addWidget(noticeLabel_);
    column->addWidget(view_, 1);
    column->addWidget(slider_);
    column->addLayout(buttons);

    connect(firstButton_, &QPushButton::clicked, this, &StepsWindow::first);
    connect(previousButton_, &QPushButton::clicked, this, &StepsWindow::previous);
    connect(playButton_, &QPushButton::clicked, this, &StepsWindow::togglePlay);
    connect(nextButton_, &QPushButton::clicked, this, &StepsWindow::next);
    connect(lastButton_, &QPushButton::clicked, this, &StepsWindow::last);
    connect(saveButton_, &QPushButton::clicked, this, &StepsWindow::saveStepsDialog);
    connect(slider_, &QSlider::valueChanged, this, &StepsWindow::setStep);
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] {
        timer_->setInterval(1000 / speed_->currentData().toInt());
    });
    timer_->setInterval(1000 / speed_->currentData().toInt());
    connect(timer_, &QTimer::timeout, this, [this] {
        if (step_ + 1 >= stepCount()) togglePlay();
        else next();
    });
    // Window-wide, so they step whichever part of the window has the focus.
    const std::pair<QKeySequence, void (StepsWindow::*)()> keys[] = {
        {QKeySequence(Qt::Key_Home), &StepsWindow::first},     {QKeySequence(Qt::Key_End), &StepsWindow::last},
        {QKeySequence(Qt::Key_Left), &StepsWindow::previous},  {QKeySequence(Qt::Key_Right), &StepsWindow::next},
        {QKeySequence(QKeySequence::Save), &StepsWindow::saveStepsDialog},
    };
    for (const auto& [key, slot] : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, slot);
    }
    bindCloseKeys(this);

    chooseFile = [](QWidget* parent) {
        QString selected;
        QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Save steps"), QStringLiteral("steps.csv"),
                                                    QStringLiteral("CSV (*.csv);;Web page (*.html)"), &selected);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += selected.contains(QLatin1String("html")) ? ".html" : ".csv";
        return name;
    };
    showStep();
}

void StepsWindow::showBeside(QWidget* mainWindow)
{
    if (!placed_) {
        placed_ = true;
        placeBeside(this, mainWindow);
    }
    show();
    raise();
    activateWindow();
}

void StepsWindow::showEvent(QShowEvent* e)
{
    if (pending_) record();
    else showStep();  // the graph window follows again
    QWidget::showEvent(e);
}

void StepsWindow::hideEvent(QHideEvent* e)
{
    timer_->stop();
    playButton_->setText(QStringLiteral("Play"));
    // Closed: the graph window stops following.
    emit stepShown(0, {});
    QWidget::hideEvent(e);
}

void StepsWindow::searchDone()
{
    pending_ = true;
    // Recorded at once where someone looks; else on the next showing, while
    // the weights are still the ones the search ran on.
    if (isVisible()) record();
}

void StepsWindow::followChanges()
{
    if (pending_ && isVisible()) record();
    refreshNotice();
}

void StepsWindow::record()
{
    pending_ = false;
    timer_->stop();
    playButton_->setText(QStringLiteral("Play"));
    const ResultOrigin origin = source_.origin();
    StepsRecording recording = recordSteps(origin, source_.stale(), source_.input(), source_.names());
    steps_ = std::move(recording.steps);
    switch (recording.outcome) {
    case StepsRecording::Recorded: notice_.clear(); break;
    case StepsRecording::NoSearch:
        notice_ = QStringLiteral("Run \"Deikstra\" or \"Floid\": the steps of the search show here.");
        break;
    case StepsRecording::Stale:
        notice_ = QStringLiteral("The weights changed after the last search; run it again to see its steps.");
        break;
    case StepsRecording::TooLarge:
        notice_ = QStringLiteral("Steps are shown for graphs of up to %1 vertices; this search ran on %2. "
                                 "The command line writes them for any size: Velorn %3 FILE --steps.")
                      .arg(kMostStepsVertices)
                      .arg(origin.n)
                      .arg(origin.kind == ResultOrigin::AllPairs ? QStringLiteral("--floid")
                                                                 : QStringLiteral("--deikstra START"));
        break;
    case StepsRecording::Failed:
        notice_ = QStringLiteral("The steps cannot be shown: %1").arg(qs(recording.error));
        break;
    }
    step_ = 0;
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, std::max(0, stepCount() - 1));
    slider_->setValue(0);
    showStep();
}

void StepsWindow::refreshNotice()
{
    QString text = notice_;
    if (steps_ && source_.stale())
        text = QStringLiteral("The weights changed after this search; these are the steps it took on the "
                              "weights it ran on.");
    noticeLabel_->setText(text);
    noticeLabel_->setVisible(!text.isEmpty());
}

int32_t StepsWindow::stepCount() const { return steps_ ? steps_->count() : 0; }

void StepsWindow::setStep(int32_t step)
{
    if (!steps_) return;
    step = std::clamp(step, 0, stepCount() - 1);
    if (step == step_) return;
    step_ = step;
    showStep();
}

void StepsWindow::first() { setStep(0); }
void StepsWindow::previous() { setStep(step_ - 1); }
void StepsWindow::next() { setStep(step_ + 1); }
void StepsWindow::last() { setStep(stepCount() - 1); }

bool StepsWindow::playing() const { return timer_->isActive(); }

void StepsWindow::togglePlay()
{
    if (timer_->isActive() || !steps_) {
        timer_->stop();
        playButton_->setText(QStringLiteral("Play"));
        return;
    }
    if (step_ + 1 >= stepCount()) setStep(0);
    timer_->start();
    playButton_->setText(QStringLiteral("Pause"));
}

QString StepsWindow::caption() const { return captionLabel_->text(); }
QString StepsWindow::notice() const { return noticeLabel_->text(); }

QString StepsWindow::cellText(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void StepsWindow::showStep()
{
    model_->show(steps_, step_);
    {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(step_);
    }
    const bool any = steps_ != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(firstButton_), static_cast<QWidget*>(previousButton_),
                       static_cast<QWidget*>(playButton_), static_cast<QWidget*>(nextButton_),
                       static_cast<QWidget*>(lastButton_), static_cast<QWidget*>(saveButton_),
                       static_cast<QWidget*>(slider_), static_cast<QWidget*>(speed_)})
        w->setEnabled(any);
    refreshNotice();

    QString caption;
    QStringList changes;
    int32_t vertex = 0;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    if (steps_ && steps_->floyd) {
        const AllPairsSteps& f = *steps_->floyd;
        caption = QString::fromStdString(pivotCaption(f, step_, steps_->names));
        vertex = step_;
        for (const PivotImprovement* c = f.improvementsBegin(step_); c != f.improvementsEnd(step_); ++c) {
            pairs.emplace_back(c->i, c->j);
            if (changes.size() < kMostNamedChanges)
                changes << QStringLiteral("%1 and %2: %3 to %4")
                               .arg(qs(steps_->names.label(c->j)), qs(steps_->names.label(c->i)),
                                    qs(shownDistance(c->before)), qs(shownDistance(c->after)));
        }
    } else if (steps_ && steps_->scan) {
        const SingleSourceSteps& s = *steps_->scan;
        caption = QString::fromStdString(scanCaption(s, step_, steps_->names));
        vertex = step_ > 0 ? s.step(step_).scanned : s.start();
        for (const LabelImprovement* c = s.improvementsBegin(step_); c != s.improvementsEnd(step_); ++c) {
            pairs.emplace_back(vertex, c->vertex);
            if (changes.size() < kMostNamedChanges)
                changes << QStringLiteral("vertex %1: %2 to %3")
                               .arg(qs(steps_->names.label(c->vertex)), qs(shownDistance(c->before)),
                                    qs(shownDistance(c->after)));
        }
    }
    captionLabel_->setText(caption);
    captionLabel_->setVisible(!caption.isEmpty());
    QString description = caption;
    if (!changes.isEmpty()) {
        description += QStringLiteral(". Improved: ") + changes.join(QStringLiteral("; "));
        if (static_cast<qsizetype>(pairs.size()) > changes.size())
            description += QStringLiteral("; and %1 more").arg(static_cast<qsizetype>(pairs.size()) - changes.size());
    }
    view_->setAccessibleDescription(description);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(view_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit stepShown(vertex, pairs);
}

bool StepsWindow::saveSteps(const QString& fileName, QString* error)
{
    if (!steps_) {
        if (error) *error = QStringLiteral("There are no steps to save.");
        return false;
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    try {
        AtomicFile sink(QFile::encodeName(fileName).toStdString());
        if (steps_->floyd) {
            if (html) writeAllPairsStepsHtml(*steps_->floyd, steps_->names, sink);
            else writeAllPairsStepsCsv(*steps_->floyd, sink);
        } else {
            if (html) writeSingleSourceStepsHtml(*steps_->scan, steps_->names, sink);
            else writeSingleSourceStepsCsv(*steps_->scan, sink);
        }
        sink.commit();
    } catch (const std::exception& e) {
        if (error) *error = QStringLiteral("The steps could not be written to %1: %2").arg(fileName, qs(e.what()));
        return false;
    }
    return true;
}

void StepsWindow::saveStepsDialog()
{
    if (!steps_) return;
    const QString name = chooseFile(this);
    if (name.isEmpty()) return;
    QString error;
    if (!saveSteps(name, &error)) QMessageBox::warning(this, windowTitle(), error);
}

}  // namespace velorn
