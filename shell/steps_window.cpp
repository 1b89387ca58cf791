/*
 * Runs the window that plays back a recorded search step by step. A finished search sets a pending
 * flag; record() turns the current input into steps once the window is visible, and showStep()
 * then redraws from steps_, step_ and the shown mode. Buttons, keys, timer and slider reach
 * showStep() through setStep(), which clamps the step and drops one that is already shown; the
 * mode box and record() set step_ themselves. Each redraw also emits the marks for the graph
 * picture, empty while the input is stale, and hiding the window emits empty marks too.
 */
#include "shell/steps_window.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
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

// The order matters: the combo boxes are filled before their signals are connected, so adding the
// first item does not run the handlers, and the closing showStep() needs the widgets and the model
// to exist. With no steps yet it leaves the controls disabled.
StepsWindow::StepsWindow(Source source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source))
{
    setObjectName(QStringLiteral("StepsWindow"));
    setWindowTitle(tr("Steps"));
    resize(640, 600);
    setMinimumSize(400, 380);

    modeRow_ = new QWidget(this);
    auto* modeLabel = new QLabel(tr("&Mode:"), modeRow_);
    mode_ = new QComboBox(modeRow_);
    mode_->setObjectName(QStringLiteral("StepsMode"));
    mode_->setAccessibleName(tr("Mode"));
    mode_->addItem(tr("This program's scan"), static_cast<int>(StepsMode::Scan));
    mode_->setItemData(0, tr("What the \"Deikstra\" button did: passes in index order, rescanning what improved"),
                       Qt::ToolTipRole);
    mode_->addItem(tr("Textbook Dijkstra"), static_cast<int>(StepsMode::Textbook));
    mode_->setItemData(1, tr("The same distances, as textbooks take them: the smallest label settles first"),
                       Qt::ToolTipRole);
    mode_->setToolTip(tr("How the steps of \"Deikstra\" are told (Alt+M, then Up or Down); the result table "
                         "stays the button's"));
    modeLabel->setBuddy(mode_);
    auto* modeLayout = new QHBoxLayout(modeRow_);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->addWidget(modeLabel);
    modeLayout->addWidget(mode_);
    modeLayout->addStretch(1);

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
    listsLabel_ = new QLabel(this);
    listsLabel_->setObjectName(QStringLiteral("StepLists"));
    listsLabel_->setWordWrap(true);
    listsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    model_ = new StepsModel(this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("StepsTable"));
    view_->setAccessibleName(QStringLiteral("Step"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->setDefaultSectionSize(22);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->installEventFilter(this);

    rule_ = new QTextBrowser(this);
    rule_->setObjectName(QStringLiteral("StepRule"));
    rule_->setAccessibleName(tr("Rule"));
    rule_->setFocusPolicy(Qt::NoFocus);
    rule_->setOpenLinks(false);
    rule_->setMinimumHeight(60);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(view_);
    split->addWidget(rule_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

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
    // Escape on its open list closes the list, not the window.
    speed_->view()->installEventFilter(this);
    mode_->view()->installEventFilter(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAccessibleName(QStringLiteral("Step"));
    timer_ = new QTimer(this);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(firstButton_), static_cast<QWidget*>(previousButton_),
                       static_cast<QWidget*>(playButton_), static_cast<QWidget*>(nextButton_),
                       static_cast<QWidget*>(lastButton_)})
        buttons->addWidget(w);
    auto* more = new QHBoxLayout;
    more->addWidget(speed_);
    more->addStretch(1);
    more->addWidget(saveButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(modeRow_);
    column->addWidget(captionLabel_);
    column->addWidget(noticeLabel_);
    column->addWidget(listsLabel_);
    column->addWidget(split, 1);
    column->addWidget(slider_);
    column->addLayout(buttons);
    column->addLayout(more);

    connect(firstButton_, &QPushButton::clicked, this, &StepsWindow::first);
    connect(previousButton_, &QPushButton::clicked, this, &StepsWindow::previous);
    connect(playButton_, &QPushButton::clicked, this, &StepsWindow::togglePlay);
    connect(nextButton_, &QPushButton::clicked, this, &StepsWindow::next);
    connect(lastButton_, &QPushButton::clicked, this, &StepsWindow::last);
    connect(saveButton_, &QPushButton::clicked, this, &StepsWindow::saveStepsDialog);
    connect(slider_, &QSlider::valueChanged, this, &StepsWindow::setStep);
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] {
        // Milliseconds between steps: 5 per second gives 1000 / 5 = 200. While playing, the new
        // pace takes effect at once.
        timer_->setInterval(1000 / speed_->currentData().toInt());
    });
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] {
        // The last step of one way is compared with the other's last; else
        // the other way starts from its start.
        const bool atLast = steps_ && step_ == slider_->maximum();
        // setRange() may clamp the slider's value and emit valueChanged, which would call
        // setStep() while step_ still belongs to the other way.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, std::max(0, stepCount() - 1));
        step_ = atLast ? stepCount() - 1 : 0;
        showStep();
    });
    timer_->setInterval(1000 / speed_->currentData().toInt());
    connect(timer_, &QTimer::timeout, this, [this] {
        // The timer is running here, so togglePlay() takes its stopping branch: playback pauses on
        // the last step and the button reads Play again.
        if (step_ + 1 >= stepCount()) togglePlay();
        else next();
    });
    // Window-wide, so they step whichever part of the window has the focus.
    const std::pair<QKeySequence, void (StepsWindow::*)()> keys[] = {
        {QKeySequence(Qt::Key_Home), &StepsWindow::first},     {QKeySequence(Qt::Key_End), &StepsWindow::last},
        {QKeySequence(Qt::Key_Left), &StepsWindow::previous},  {QKeySequence(Qt::Key_Right), &StepsWindow::next},
        {QKeySequence(QKeySequence::Save), &StepsWindow::saveStepsDialog},
        {QKeySequence(QKeySequence::Copy), &StepsWindow::copyStep},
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
        // A typed suffix is kept; without one the chosen filter decides, so "trace" with the web
        // page filter becomes "trace.html". An empty name means the dialog was cancelled and stays
        // empty, which saveStepsDialog() relies on.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += selected.contains(QLatin1String("html")) ? ".html" : ".csv";
        return name;
    };
    showStep();
}

void StepsWindow::showBeside(QWidget* mainWindow)
{
    // Placed on the first showing only; later ones keep the position the user gave the window.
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
    // A search that finished while the window was hidden is recorded now. Both branches end in
    // showStep(), which sends the marks that hideEvent() had cleared.
    if (pending_) record();
    else showStep();  // the graph window follows again
    QWidget::showEvent(e);
}

void StepsWindow::hideEvent(QHideEvent* e)
{
    // Playback must not go on unseen: each step would send marks to the graph window again.
    timer_->stop();
    playButton_->setText(QStringLiteral("Play"));
    // Closed: the graph window stops following.
    emit stepShown({});
    QWidget::hideEvent(e);
}

void StepsWindow::searchDone()
{
    // Set before the visibility test, so a hidden window finds the request in showEvent(). Several
    // searches in between leave one recording, of the input as it is by then.
    pending_ = true;
    // Recorded at once where someone looks; else on the next showing, while
    // the weights are still the ones the search ran on.
    if (isVisible()) record();
}

void StepsWindow::followChanges()
{
    // A pending search is recorded here as well. Otherwise steps that went stale stay on show, and
    // only the marks are withdrawn; refreshNotice() then says why.
    if (pending_ && isVisible()) record();
    else if (steps_ && isVisible() && source_.stale()) emit stepShown({});  // the graph is another one now
    refreshNotice();
}

// Replaces the recording with one of the current input and starts at step 0. Any outcome other
// than Recorded leaves a notice to show. The steps are computed again from the source's input,
// origin and names, so this has to run while these still match the search; recordSteps() is told
// whether they are stale.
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
    // A new recording may be allocated at the address of a freed one, so comparing pointers in
    // fitColumns() is not enough; clearing this forces a new measurement.
    fittedFor_ = nullptr;
    const QSignalBlocker quiet(slider_);
    // With no steps the range is 0 to 0 rather than 0 to -1.
    slider_->setRange(0, std::max(0, stepCount() - 1));
    slider_->setValue(0);
    showStep();
}

void StepsWindow::refreshNotice()
{
    QString text = notice_;
    // The stale text covers notice_ without overwriting it, so the recording's own notice is back
    // once the source is no longer stale.
    if (steps_ && source_.stale())
        text = QStringLiteral("The weights changed after this search; these are the steps it took on the "
                              "weights it ran on.");
    noticeLabel_->setText(text);
    noticeLabel_->setVisible(!text.isEmpty());
}

int32_t StepsWindow::stepCount() const { return steps_ ? steps_->count(shownMode()) : 0; }

StepsMode StepsWindow::mode() const { return static_cast<StepsMode>(mode_->currentData().toInt()); }

// Goes through the combo box, whose change signal redraws; setting the way already chosen emits
// nothing.
void StepsWindow::setMode(StepsMode mode) { mode_->setCurrentIndex(mode_->findData(static_cast<int>(mode))); }

StepsMode StepsWindow::shownMode() const
{
    // Without a scan to tell, the box's choice has no effect but is kept for the next recording
    // that has one.
    return steps_ && steps_->scan ? mode() : StepsMode::Scan;
}

void StepsWindow::setStep(int32_t step)
{
    if (!steps_) return;
    // Callers may pass a step outside the range: previous() at step 0 asks for -1 and stays at 0,
    // and next() at the end stays there. The clamp needs stepCount() to be at least 1.
    step = std::clamp(step, 0, stepCount() - 1);
    // Ends the round trip when the slider reports a step that is already shown, and spares a
    // redraw at either end.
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
    // Pauses when running, and without steps makes sure that nothing runs.
    if (timer_->isActive() || !steps_) {
        timer_->stop();
        playButton_->setText(QStringLiteral("Play"));
        return;
    }
    // Playing from the last step starts over, since the first tick would stop there at once.
    if (step_ + 1 >= stepCount()) setStep(0);
    timer_->start();
    playButton_->setText(QStringLiteral("Pause"));
}

QString StepsWindow::caption() const { return captionLabel_->text(); }
QString StepsWindow::notice() const { return noticeLabel_->text(); }

// Brings the window in line with steps_, step_ and the shown way, then sends the marks. It changes
// none of the three, so it can be called whenever one has changed or the marks must be sent again.
void StepsWindow::showStep()
{
    const StepsMode mode = shownMode();
    // The model comes first: fitColumns() sizes the table for it, and the tree further down is
    // read from model_->labels().
    model_->show(steps_, step_, mode);
    fitColumns();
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
    modeRow_->setVisible(any && steps_->scan);
    refreshNotice();

    QString caption;
    QStringList changes;
    StepMarks marks;
    const StepRule* rule = nullptr;
    int ruleLine = 0;
    QString title = tr("Steps");
    QString lists;
    auto named = [this](int32_t v) { return qs(steps_->names.label(v)); };
    // Reads marks.vertex for the pairs, so that has to be set before the call. The pairs take in
    // each improvement, while the texts stop at kMostNamedChanges.
    auto labelChanges = [&](const LabelImprovement* begin, const LabelImprovement* end) {
        for (const LabelImprovement* c = begin; c != end; ++c) {
            marks.pairs.emplace_back(marks.vertex, c->vertex);
            if (changes.size() < kMostNamedChanges)
                changes << QStringLiteral("vertex %1: %2 to %3")
                               .arg(named(c->vertex), qs(shownDistance(c->before)), qs(shownDistance(c->after)));
        }
    };
    if (steps_ && steps_->floyd) {
        const AllPairsSteps& f = *steps_->floyd;
        caption = qs(pivotCaption(f, step_, steps_->names));
        rule = &pivotRule();
        ruleLine = pivotRuleLine(f, step_);
        title = tr("Steps: Floid, all pairs");
        // Step k has pivot k, and step 0, the start, leaves 0 for no vertex.
        marks.vertex = step_;
        for (const PivotImprovement* c = f.improvementsBegin(step_); c != f.improvementsEnd(step_); ++c) {
            marks.pairs.emplace_back(c->i, c->j);
            if (changes.size() < kMostNamedChanges)
                changes << QStringLiteral("%1 and %2: %3 to %4")
                               .arg(named(c->j), named(c->i), qs(shownDistance(c->before)), qs(shownDistance(c->after)));
        }
    } else if (steps_) {
        const int32_t start = steps_->scan->start();
        title = tr("Steps: Deikstra from vertex %1").arg(start);
        if (start >= 1 && !steps_->names.name(start).empty()) title += QStringLiteral(" (%1)").arg(named(start));
        if (mode == StepsMode::Textbook) {
            const TextbookSteps& t = *steps_->textbook;
            caption = qs(textbookCaption(t, step_, steps_->names));
            rule = &textbookRule();
            ruleLine = textbookRuleLine(t, step_);
            // Step 0 has settled nothing yet, so the start vertex is marked instead.
            marks.vertex = step_ > 0 ? t.settled(step_) : start;
            labelChanges(t.improvementsBegin(step_), t.improvementsEnd(step_));
            lists = tr("Settled: %1. Queue: %2.")
                        .arg(qs(settledList(t, step_, steps_->names)), qs(queueList(t, step_, steps_->names)));
        } else {
            const SingleSourceSteps& s = *steps_->scan;
            caption = qs(scanCaption(s, step_, steps_->names));
            rule = &scanRule();
            ruleLine = scanRuleLine(s, step_);
            marks.vertex = step_ > 0 ? s.step(step_).scanned : start;
            labelChanges(s.improvementsBegin(step_), s.improvementsEnd(step_));
        }
        const std::vector<VertexLabel>& labels = model_->labels();
        // Unreached vertices keep kNotReached, as does the unused index 0; the others take their
        // label's From, so a vertex reached from 3 gets 3.
        marks.tree.assign(labels.size(), StepMarks::kNotReached);
        for (size_t v = 1; v < labels.size(); ++v)
            if (labels[v].State != Unreached) marks.tree[v] = labels[v].From;
    }
    setWindowTitle(title);
    captionLabel_->setText(caption);
    captionLabel_->setVisible(!caption.isEmpty());
    listsLabel_->setText(lists);
    listsLabel_->setVisible(!lists.isEmpty());
    showRule(rule, ruleLine);
    QString description = caption;
    if (!changes.isEmpty()) {
        description += QStringLiteral(". Improved: ") + changes.join(QStringLiteral("; "));
        // The texts stop at the limit but the pairs do not: 27 improvements give 20 texts and "and
        // 7 more".
        if (static_cast<qsizetype>(marks.pairs.size()) > changes.size())
            description +=
                QStringLiteral("; and %1 more").arg(static_cast<qsizetype>(marks.pairs.size()) - changes.size());
    }
    if (!lists.isEmpty()) description += QStringLiteral(". ") + lists;
    view_->setAccessibleDescription(description);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(view_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    // Steps on weights that have changed since belong to another graph.
    emit stepShown(steps_ && !source_.stale() ? marks : StepMarks{});
}

// Writes the rule as HTML with the current line marked. Without a rule the box is hidden, and a
// line number outside the rule's lines leaves none marked.
void StepsWindow::showRule(const StepRule* rule, int line)
{
    if (!rule) {
        rule_->clear();
        rule_->setVisible(false);
        return;
    }
    // Escaped before it goes into the markup, so a "<" in a rule shows as text instead of opening
    // a tag.
    QString html = QStringLiteral("<p><b>%1.</b> %2</p><pre>").arg(qs(rule->title).toHtmlEscaped(),
                                                                    qs(rule->rule).toHtmlEscaped());
    for (int k = 0; k < static_cast<int>(rule->lines.size()); ++k) {
        const QString text = qs(rule->lines[static_cast<size_t>(k)]).toHtmlEscaped();
        // The marker with its space and the two spaces of the other lines take two characters
        // each, so the text stays roughly aligned.
        if (k == line)
            html += QStringLiteral("<a name=\"current\"></a><span style=\"background-color:#dde8f6; "
                                   "font-weight:bold\">\u25b6 %1</span>\n")
                        .arg(text);
        else
            html += QStringLiteral("  %1\n").arg(text);
    }
    html += QStringLiteral("</pre>");
    rule_->setHtml(html);
    rule_->setVisible(true);
    // Has to follow setHtml(), which replaces the document and with it the anchor.
    rule_->scrollToAnchor(QStringLiteral("current"));
}

QString StepsWindow::ruleText() const { return rule_->toPlainText(); }

QString StepsWindow::lists() const { return listsLabel_->text(); }

void StepsWindow::fitColumns()
{
    QHeaderView* header = view_->horizontalHeader();
    if (!steps_ || !steps_->floyd) {
        // Three columns: each as wide as its widest text.
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        return;
    }
    // Up to 200 columns: one width for all, that of the widest text the
    // trace can show ("99999 → 99999"), found once per recording.
    if (fittedFor_ == steps_.get()) return;
    fittedFor_ = steps_.get();
    const AllPairsSteps& f = *steps_->floyd;
    // Largest number among the starting matrix and the values that later steps replaced, with
    // those shown as no path left out. If it is 1250, the text measured is "8888 → 8888", or
    // "8888" when no step lowered anything.
    int64_t widest = 0;
    bool arrows = false;
    for (int32_t v : f.matrixAt(0))
        if (!shownAsNoPath(v)) widest = std::max<int64_t>(widest, v);
    for (int32_t k = 1; k < f.stepCount(); ++k)
        for (const PivotImprovement* c = f.improvementsBegin(k); c != f.improvementsEnd(k); ++c) {
            arrows = true;
            if (!shownAsNoPath(c->before)) widest = std::max<int64_t>(widest, c->before);
        }
    const QString digits(QString::number(widest).size(), u'8');
    const QString text = arrows ? digits + QStringLiteral(" \u2192 ") + digits : digits;
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultSectionSize(
        std::max(view_->fontMetrics().horizontalAdvance(text) + 14, header->minimumSectionSize()));
}

QString StepsWindow::cellText(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void StepsWindow::copyStep()
{
    if (!steps_ || model_->rowCount() == 0) return;
    int top = 0, left = 0, bottom = model_->rowCount() - 1, right = model_->columnCount() - 1;
    const QModelIndexList chosen = view_->selectionModel()->selectedIndexes();
    // One chosen cell or none copies the whole step. Several copy the rectangle around them, cells
    // between included: (1, 2) and (4, 0) give rows 1 to 4 and columns 0 to 2.
    if (chosen.size() > 1) {
        top = bottom = chosen.front().row();
        left = right = chosen.front().column();
        for (const QModelIndex& i : chosen) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
            left = std::min(left, i.column());
            right = std::max(right, i.column());
        }
    }
    QApplication::clipboard()->setText(model_->tabText(top, left, bottom, right));
}

bool StepsWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The open list of a combo box: Escape closes the list alone. The
    // window's Escape would close the window first.
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        (watched == speed_->view() || watched == mode_->view())) {
        // Accepting the override makes Qt deliver Escape as a plain key press, not as a shortcut;
        // returning false lets the list receive it.
        e->accept();
        return false;
    }
    // The view's own Ctrl+C copies one cell: the window's copies the step.
    if (watched == view_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        copyStep();
        // Handled here, so the view never sees the key and cannot replace the clipboard with its
        // one cell.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// Writes the recording in the shown way and reports failure by returning false, with the reason in
// error unless that is null. Standard exceptions from opening, writing or committing are caught
// here, so callers need only test the result.
bool StepsWindow::saveSteps(const QString& fileName, QString* error)
{
    if (!steps_) {
        if (error) *error = QStringLiteral("There are no steps to save.");
        return false;
    }
    // Lower case first, so "Steps.HTM" is written as a web page; any suffix but html and htm gives
    // CSV.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    try {
        AtomicFile sink(QFile::encodeName(fileName).toStdString());
        if (steps_->floyd) {
            if (html) writeAllPairsStepsHtml(*steps_->floyd, steps_->names, sink);
            else writeAllPairsStepsCsv(*steps_->floyd, sink);
        } else if (shownMode() == StepsMode::Textbook) {
            if (html) writeTextbookStepsHtml(*steps_->textbook, steps_->names, sink);
            else writeTextbookStepsCsv(*steps_->textbook, sink);
        } else {
            if (html) writeSingleSourceStepsHtml(*steps_->scan, steps_->names, sink);
            else writeSingleSourceStepsCsv(*steps_->scan, sink);
        }
        // Comes after the writers: if one throws, the catch below is reached without a commit.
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
