// The steps of the last search, for people learning the two searches: the
// distance matrix after each pivot of "Floid", or the labels of "Deikstra"
// after each scan of the program's search or, chosen beside it, after each
// step of textbook Dijkstra (its settled vertices and its queue shown too),
// with what each step improved, a caption that says why, and the rule's
// pseudocode with the step's line marked. Not modal; it opens beside the
// main window and follows the searches. Graphs of up to kMostStepsVertices
// vertices; above that it says why it shows nothing. The steps are
// recorded by derived/steps_recording.h and shown one at a time through
// steps_model.h.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "derived/steps_recording.h"
#include "exports/step_captions.h"
#include "document/result_origin.h"
#include "document/table.h"
#include "graph/vertex_names.h"
#include "shell/step_marks.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableView;
class QTextBrowser;
class QTimer;

namespace velorn {

class StepsModel;

class StepsWindow : public QWidget {
    Q_OBJECT
public:
    // What the window reads: the last search and the weights it ran on.
    struct Source {
        std::function<ResultOrigin()> origin;
        std::function<bool()> stale;  // the weights changed after it
        std::function<const Table&()> input;
        std::function<const VertexNames&()> names;
    };

    explicit StepsWindow(Source source, QWidget* parent = nullptr);

    void showBeside(QWidget* mainWindow);

    // A search wrote the result table: its steps replace the shown ones.
    void searchDone();
    // The weights or the results changed in another way.
    void followChanges();

    int32_t step() const { return step_; }
    // How "Deikstra"'s steps are told (Alt+M, then Up or Down, picks it);
    // "Floid" has one way and keeps Scan.
    StepsMode mode() const;
    void setMode(StepsMode mode);
    // Tells the shown step again (stepShown), for a graph window opened
    // after it was shown.
    void repeatStep() { showStep(); }
    int32_t stepCount() const;
    void setStep(int32_t step);
    QString caption() const;
    // Why nothing is shown, or that the weights changed after the search.
    QString notice() const;
    // The text of a shown cell (row, column of the view).
    QString cellText(int row, int column) const;
    // Textbook Dijkstra's settled vertices and queue at the step ("" in
    // the other modes).
    QString lists() const;
    // The rule panel as plain text, the step's line marked with "▶".
    QString ruleText() const;
    // Ctrl+C: the selected cells, or the whole step when at most one cell
    // is selected, as tab-separated text with the headers.
    void copyStep();
    bool playing() const;
    QTableView* view() const { return view_; }

    // Writes the whole trace: CSV, or HTML for a name ending in .html or
    // .htm. False, with `error` set, when it cannot be written.
    bool saveSteps(const QString& fileName, QString* error = nullptr);
    // Asks for the file; replaceable so tests can answer without a dialog.
    std::function<QString(QWidget* parent)> chooseFile;

public slots:
    void first();
    void previous();
    void next();
    void last();
    void togglePlay();
    void saveStepsDialog();

signals:
    // The step shown changed: what it marks on the graph. Nothing while
    // hidden, or once the weights changed after the search (the graph is
    // then another one).
    void stepShown(const velorn::StepMarks& marks);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void record();
    void showStep();
    void refreshNotice();
    void fitColumns();
    void showRule(const StepRule* rule, int line);
    StepsMode shownMode() const;

    Source source_;
    std::shared_ptr<const RecordedSteps> steps_;  // null when nothing is shown
    bool pending_ = true;  // a search came while hidden: record on showing
    int32_t step_ = 0;
    QString notice_;

    QLabel* captionLabel_;
    QLabel* noticeLabel_;
    QWidget* modeRow_;
    QComboBox* mode_;
    QLabel* listsLabel_;
    QTextBrowser* rule_;
    QTableView* view_;
    StepsModel* model_;
    QPushButton* firstButton_;
    QPushButton* previousButton_;
    QPushButton* playButton_;
    QPushButton* nextButton_;
    QPushButton* lastButton_;
    QPushButton* saveButton_;
    QComboBox* speed_;
    QSlider* slider_;
    QTimer* timer_;
    const RecordedSteps* fittedFor_ = nullptr;  // the steps the columns were fitted to
    bool placed_ = false;
};

}  // namespace velorn
