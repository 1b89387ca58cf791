// Text written into a QSaveFile, which replaces the file only on commit:
// a failed write throws, so a half-written file never takes the old one's
// place.
#pragma once

#include <QSaveFile>

#include <stdexcept>
#include <string_view>

#include "text/text_sink.h"

namespace velorn {

class SaveFileSink final : public TextSink {
public:
    explicit SaveFileSink(QSaveFile& file) : file_(file) {}
    void write(std::string_view text) override
    {
        if (file_.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw std::runtime_error(file_.errorString().toStdString());
    }

private:
    QSaveFile& file_;
};

}  // namespace velorn
