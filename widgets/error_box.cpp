#include "widgets/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace velorn {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

QString errorBoxTitle(const QString& programFilePath)
{
    QString name = QFileInfo(programFilePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, errorBoxTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QString::fromLatin1(kErrorBoxName));
    // Read out as its title bar says; the icon and the role tell it is an error.
    box.setAccessibleName(box.windowTitle());
    box.setWindowModality(Qt::ApplicationModal);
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
