#include "shell/steps_window.h"

#include <QAbstractTableModel>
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
#include <optional>
#include <stdexcept>

#include "derived/search_commands.h"
#include "exports/search_steps_text.h"
#include "text/file_output.h"
#include "widgets/window_placement.h"

namespace velorn {

struct RecordedSteps {
    ResultOrigin origin;
    VertexNames names;
    std::optional<AllPairsSteps> floyd;
    std::optional<SingleSourceSteps> scan;

    int32_t n() const { return origin.n; }
    int32_t count() const { return floyd ? floyd->stepCount() : scan->stepCount(); }
};

namespace {

const QColor kChanged(255, 224, 138);
const QColor kFocus(221, 232, 246);  // the pivot's row and column, the scanned vertex
constexpr int kMostNamedChanges = 20;  // read out per step; the rest are counted

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The shown step as a table: Floid's matrix laid out as the result table
// (vertex i's column, vertex j's row), or Deikstra's labels, a row per vertex.
class StepsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const RecordedSteps* steps, int32_t step)
    {
        beginResetModel();
        steps_ = steps;
        step_ = step;
        changed_.clear();
        if (steps_ && steps_->floyd) {
            const AllPairsSteps& f = *steps_->floyd;
            d_ = f.matrixAt(step);
            changed_.assign(d_.size(), kUnchanged);
            for (const PivotImprovement* c = f.improvementsBegin(step); c != f.improvementsEnd(step); ++c)
                changed_[at(c->i, c->j)] = c->before;
        } else if (steps_ && steps_->scan) {
            const SingleSourceSteps& s = *steps_->scan;
            labels_ = s.labelsAt(step);
            changed_.assign(labels_.size(), kUnchanged);
            for (const LabelImprovement* c = s.improvementsBegin(step); c != s.improvementsEnd(step); ++c)
                changed_[static_cast<size_t>(c->vertex)] = c->before;
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !steps_ ? 0 : steps_->n();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || !steps_) return 0;
        return steps_->floyd ? steps_->n() : 3;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!steps_ || !index.isValid()) return {};
        const int32_t row = index.row() + 1;
        const int32_t col = index.column() + 1;
        if (steps_->floyd) {
            const size_t cell = at(col, row);
            const bool changed = changed_[cell] != kUnchanged;
            if (role == Qt::DisplayRole) {
                const std::string now = shownDistance(d_[cell]);
                return qs(changed ? shownDistance(changed_[cell]) + " \u2192 " + now : now);
            }
            if (role == Qt::BackgroundRole) {
                if (changed) return kChanged;
                if (col == step_ || row == step_) return kFocus;
            }
            return {};
        }
        const VertexLabel& l = labels_[static_cast<size_t>(row)];
        const bool changed = changed_[static_cast<size_t>(row)] != kUnchanged;
        const bool scanning = step_ > 0 && steps_->scan->step(step_).scanned == row;
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0: {
                const std::string now = shownDistance(l.Distance);
                return qs(changed ? shownDistance(changed_[static_cast<size_t>(row)]) + " \u2192 " + now : now);
            }
            case 1: return QString::number(l.From);
            default: return QString::fromLatin1(stateName(l.State));
            }
        }
        if (role == Qt::BackgroundRole) {
            if (changed && index.column() < 2) return kChanged;
            if (scanning) return kFocus;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || !steps_) return {};
        if (steps_->scan && orientation == Qt::Horizontal) {
            static const char* const names[] = {"Distance", "From", "State"};
            return QString::fromLatin1(names[section]);
        }
        return qs(steps_->names.label(section + 1));
    }

private:
    static constexpr int64_t kUnchanged = INT64_MIN;
    size_t at(int32_t i, int32_t j) const
    {
        return static_cast<size_t>(i - 1) * static_cast<size_t>(steps_->n()) + static_cast<size_t>(j - 1);
    }

    const RecordedSteps* steps_ = nullptr;
    int32_t step_ = 0;
    std::vector<int32_t> d_;
    std::vector<VertexLabel> labels_;
    std::vector<int64_t> changed_;  // the value before, where this step lowered it
};

namespace {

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

StepsWindow::~StepsWindow()
{
    // The model points into the steps, which go first; the view asks it
    // for headers while the window is torn down.
    model_->show(nullptr, 0);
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
    model_->show(nullptr, 0);  // never pointing into freed steps
    steps_.reset();
    notice_.clear();
    const ResultOrigin origin = source_.origin();
    if (origin.kind == ResultOrigin::None) {
        notice_ = QStringLiteral("Run \"Deikstra\" or \"Floid\": the steps of the search show here.");
    } else if (source_.stale()) {
        notice_ = QStringLiteral("The weights changed after the last search; run it again to see its steps.");
    } else if (origin.n > kMaxVertices) {
        notice_ = QStringLiteral("Steps are shown for graphs of up to %1 vertices; this search ran on %2. "
                                 "The command line writes them for any size: Velorn %3 FILE --steps.")
                      .arg(kMaxVertices)
                      .arg(origin.n)
                      .arg(origin.kind == ResultOrigin::AllPairs ? QStringLiteral("--floid")
                                                                 : QStringLiteral("--deikstra START"));
    } else {
        auto steps = std::make_unique<RecordedSteps>();
        steps->origin = origin;
        steps->names = source_.names();
        try {
            TableWeights weights(source_.input().cells(), origin.n);
            if (origin.kind == ResultOrigin::AllPairs) steps->floyd = AllPairsSteps::record(weights);
            else steps->scan = SingleSourceSteps::record(weights, origin.start);
            steps_ = std::move(steps);
        } catch (const std::exception& e) {
            notice_ = QStringLiteral("The steps cannot be shown: %1").arg(QString::fromStdString(e.what()));
        }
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
    model_->show(steps_.get(), step_);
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
