#include "shell/Unit2.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>

#include "widgets/error_box.h"

TForm2* Form2 = nullptr;

namespace {

QString helpText()
{
    const QStringList lines = {
        QStringLiteral("АЛГОРИТМ ДЕЙКСТРЫ."),
        QString(),
        QStringLiteral("Находит кратчайшие расстояния от начальной вершины (номер"),
        QStringLiteral("выбранной вами строки в первой таблице) до остальных."),
        QStringLiteral("Вывод кратчайших расстояний осуществляется в первый столбец"),
        QStringLiteral("второй таблицы. А во втором столбце отмечается вершина, из"),
        QStringLiteral("котрой мы пришли к данной."),
        QString(),
        QStringLiteral("АЛГОРИТМ ФЛОЙДА."),
        QString(),
        QStringLiteral("Находит кратчайшие расстояня изо всех во все вершины."),
        QStringLiteral("Вывод данных осуществляется во вторую таблицу."),
        QString(),
        QStringLiteral("АВТОРЫ ПРОГРАММЫ Velorn."),
        QString(),
        // Credits.
        QStringLiteral("Проект Velorn."),
        QStringLiteral("Velorn v1.0, версия 1.0.0.0."),
        QStringLiteral("Кратчайшие пути во взвешенном неориентированном графе."),
        QStringLiteral("Окна построены на Qt 6."),
        QString(),
        QStringLiteral("Velorn project"),
    };
    return lines.join(u'\n');
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(ClientWidth, ClientHeight);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Help"));
    Memo1->setGeometry(0, 0, ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    Memo1->setFont(font);
    Memo1->setReadOnly(true);
    // Read-only but with a caret, so the keys move and select as in a page.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(helpText());
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->installEventFilter(this);
    setFocusProxy(Memo1);
}

bool TForm2::closesWindow(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void TForm2::Memo1KeyUp(QObject*, int& Key, Qt::KeyboardModifiers)
{
    // A release without its press here belongs to the key that opened the
    // window (Enter on the Help button): it must not close it again.
    if (closesWindow(Key) && keysDown_.count(Key)) close();
}

bool TForm2::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != Memo1) return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (closesWindow(key->key())) {
            // Taken here, so neither the memo nor the dialog (which rejects
            // on Escape) acts on the press: the window closes on release.
            keysDown_.insert(key->key());
            return true;
        }
        // A read-only page types nothing, and a blank does not page down.
        if (key->key() == Qt::Key_Space) return true;
    } else if (e->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!key->isAutoRepeat()) {
            int code = key->key();
            velorn::runGuarded([&] { Memo1KeyUp(Memo1, code, key->modifiers()); });
        }
        return false;
    }
    return QDialog::eventFilter(watched, e);
}

void TForm2::setVisible(bool visible)
{
    placement_.setVisible(this, visible);
    QDialog::setVisible(visible);
}

void TForm2::showEvent(QShowEvent* e)
{
    keysDown_.clear();
    QDialog::showEvent(e);
    Memo1->setFocus(Qt::OtherFocusReason);
}
