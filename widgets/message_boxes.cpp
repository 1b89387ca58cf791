/*
 * Builds the application-modal message boxes: makeProgramBox gives a box its title, object name
 * and modality, and showInfoBox and askQuestion each run one on the stack until it closes.
 */
#include "widgets/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velorn {

QString boxTitle(const QString& programFilePath)
{
    QString name = QFileInfo(programFilePath).fileName();
    // The cut is at the first dot, not the last: "/opt/MyTool.v2.EXE" gives "MyTool.v2.EXE", then
    // "MyTool", then "Mytool". A name without a dot stays whole.
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

void makeProgramBox(QMessageBox& box, const char* name)
{
    box.setWindowTitle(boxTitle(QCoreApplication::applicationFilePath()));
    box.setObjectName(QString::fromLatin1(name));
    box.setWindowModality(Qt::ApplicationModal);
}

void showInfoBox(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok);
    makeProgramBox(box, kInfoBoxName);
    box.exec();
}

QMessageBox::StandardButton askQuestion(const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton byDefault)
{
    QMessageBox box(QMessageBox::Question, QString(), text, buttons);
    makeProgramBox(box, kQuestionBoxName);
    box.setDefaultButton(byDefault);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace velorn
