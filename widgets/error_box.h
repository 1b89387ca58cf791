// Where a failure that escapes an event handler ends up. Qt cannot unwind
// an exception through its own frames, so every handler is bound through
// guarded() / runGuarded(): the failure stops the handler, is shown in a
// modal error box, and the program goes on.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QMessageBox;

namespace velorn {

inline constexpr const char* kErrorBoxName = "velornErrorBox";

// The message as shown: a full stop appended when its last character
// sorts after ".".
QString errorBoxText(const QString& message);

// One of the program's boxes (message_boxes.h), with OK and the critical
// icon; returns when closed.
void showErrorBox(const QString& message);

// Runs body; any exception it lets out is shown and goes no further.
void runGuarded(const std::function<void()>& body) noexcept;

// handler wrapped in runGuarded, taking the same arguments.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        runGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace velorn
