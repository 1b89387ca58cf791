// The boxes around reading a weight file or a pasted block: the question
// a reader asks when two readings are plausible (each reading a button,
// and Cancel), and the information box that says how the text was
// interpreted. The readers decide; these only show what they say.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/read_outcome.h"

class QWidget;

namespace velorn {

// Asks q; the option chosen, or nullopt after Cancel. Two options are the
// box's Yes and No buttons, relabelled with the readings.
std::optional<size_t> askReading(const ReadQuestion& q);

// The information box: one paragraph per note, then what to do when the
// reading is not what was meant. `what` is "file" or "block".
void showReadNotes(const std::vector<std::string>& notes, const char* what);

// Reads the file with the progress dialog (Cancel) and asks the reader's
// questions; nullopt when the user cancelled either. Throws
// GraphFileError, or OutOfMemory with what to tell the user.
std::optional<ReadOutcome> readFileAsking(QWidget* parent, const QString& path);

// A pasted block, once its labels (if any) are understood.
struct PasteReading {
    bool labelled = false;  // the block has a label row and column
    std::string plain;      // then: the block without them, in vertex order
    VertexNames names;
    std::vector<std::string> notes;
};

// Asks the label question when the block needs it; nullopt after Cancel.
// Throws GraphFileError when the labels are certain but do not match.
std::optional<PasteReading> readPasteAsking(std::string_view text);

}  // namespace velorn
