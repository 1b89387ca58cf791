/*
 * Puts the readers' questions to the user and reads again with the answers until no question is
 * left. Both reading functions keep one ReadAnswers across their loop, so an answer given once is
 * still there when the next question comes up. A cancelled question ends the loop with nullopt,
 * while a reader's error leaves as an exception.
 */
#include "shell/read_boxes.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "formats/graph_format.h"
#include "formats/graph_reader.h"
#include "formats/matrix_reader.h"
#include "widgets/background_work.h"
#include "widgets/message_boxes.h"

namespace velorn {

std::optional<size_t> askReading(const ReadQuestion& q)
{
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(q.text));
    makeProgramBox(box, kQuestionBoxName);
    std::vector<QAbstractButton*> buttons;
    for (size_t k = 0; k < q.options.size(); ++k) {
        const QString label = QString::fromStdString(q.options[k]);
        // Two options take the standard Yes and No buttons, option 0 being Yes; any other number
        // gets plain buttons in the order of the options.
        if (q.options.size() == 2) {
            QPushButton* b = box.addButton(k == 0 ? QMessageBox::Yes : QMessageBox::No);
            b->setText(label);
            buttons.push_back(b);
        } else {
            buttons.push_back(box.addButton(label, QMessageBox::AcceptRole));
        }
    }
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The button's position is the option's index. Cancel is not in the list, so Cancel, or
    // closing the box, falls through to nullopt.
    for (size_t k = 0; k < buttons.size(); ++k)
        if (box.clickedButton() == buttons[k]) return k;
    return std::nullopt;
}

void showReadNotes(const std::vector<std::string>& notes, const char* what)
{
    QStringList parts;
    for (const std::string& n : notes)
        if (!n.empty()) parts << QString::fromStdString(n);
    if (parts.isEmpty()) return;
    // Without a non-empty note the function has returned by now, so this advice never stands
    // alone.
    parts << QStringLiteral("If the %1 means something else, correct it and %2 it again.")
                 .arg(QString::fromLatin1(what), QString::fromLatin1(std::string_view(what) == "file" ? "open" : "paste"));
    showInfoBox(parts.join(QStringLiteral("\n\n")));
}

std::optional<ReadOutcome> readFileAsking(QWidget* parent, const QString& path)
{
    const std::string local = QFile::encodeName(path).toStdString();
    char buf[16];
    const std::string extension(extensionOf(local, buf));
    const QString shown = QDir::toNativeSeparators(path);
    const BackgroundWork work{
        .parent = parent,
        .what = QStringLiteral("Opening %1...").arg(shown),
        .reads = nullptr,  // a file, not the tables
        .outOfMemory = shown + QStringLiteral(": not enough memory to open it. The table is unchanged.")};
    GraphBytes bytes;
    ReadAnswers answers;
    for (bool first = true;; first = false) {
        ReadOutcome outcome;
        // False ends the reading with nullopt. The bytes and answers live outside the loop so that
        // the next pass can use them, while outcome starts fresh each time.
        if (!runInBackground(work, [&](SearchControl& control) {
                // The file is read once; a question reads the same bytes again.
                if (first) {
                    FileSource source(local);
                    bytes = readAllBytes(source, &control);
                }
                outcome = readGraphText(bytes, extension, answers, &control);
            }))
            return std::nullopt;
        if (!outcome.question) return outcome;
        const std::optional<size_t> chosen = askReading(*outcome.question);
        if (!chosen) return std::nullopt;
        answers.answer(*outcome.question, *chosen);
    }
}

std::optional<PasteReading> readPasteAsking(std::string_view text)
{
    ReadAnswers answers;
    for (;;) {
        std::optional<ReadQuestion> question;
        std::optional<UnlabelledBlock> block;
        try {
            block = unlabelBlock(text, answers, question);
        } catch (const GraphFileError& e) {
            std::string m = e.what();
            const std::string file = "open the file again";
            // The reader words its advice for files; for a paste only that phrase is swapped, and
            // a message without it stays as it is.
            if (const size_t k = m.find(file); k != std::string::npos) m.replace(k, file.size(), "paste it again");
            throw GraphFileError("The pasted block was not pasted: " + m);
        }
        if (question) {
            const std::optional<size_t> chosen = askReading(*question);
            if (!chosen) return std::nullopt;
            answers.answer(*question, *chosen);
            continue;
        }
        PasteReading r;
        // With no block, labelled stays false and plain stays empty, so the caller has to go on
        // with the text it passed in.
        if (block) {
            r.labelled = true;
            r.plain = std::move(block->text);
            r.names = std::move(block->names);
            r.notes = std::move(block->notes);
        }
        return r;
    }
}

}  // namespace velorn
