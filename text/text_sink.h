// Where text that leaves the program goes: a file, the clipboard, a
// string. Writers hand it pieces; the sink decides what a piece costs.
#pragma once

#include <string>
#include <string_view>

namespace velorn {

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

class StringSink : public TextSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    std::string& text() { return text_; }

private:
    std::string text_;
};

}  // namespace velorn
