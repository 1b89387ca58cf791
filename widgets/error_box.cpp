#include "widgets/error_box.h"

#include <QMessageBox>

#include "widgets/message_boxes.h"

namespace velorn {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QString(), errorBoxText(message), QMessageBox::Ok);
    makeProgramBox(box, kErrorBoxName);
    // Read out as its title bar says; the icon and the role tell it is an error.
    box.setAccessibleName(box.windowTitle());
    box.exec();
}

void runGuarded(const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        showErrorBox(QStringLiteral("Not enough memory to finish this action."));
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown failure"));
    }
}

}  // namespace velorn
