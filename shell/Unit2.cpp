#include "shell/Unit2.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringList>
#include <QTranslator>

#include "shell/translations.h"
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

// The English page's sections, in the order it shows them: the Russian
// page's two searches first, its credits last. Their texts are in the
// translation only.
constexpr const char* kEnglishSections[] = {
    QT_TRANSLATE_NOOP("HelpPage", "help.dijkstra"), QT_TRANSLATE_NOOP("HelpPage", "help.floyd"),
    QT_TRANSLATE_NOOP("HelpPage", "help.tables"),   QT_TRANSLATE_NOOP("HelpPage", "help.scan"),
    QT_TRANSLATE_NOOP("HelpPage", "help.steps"),    QT_TRANSLATE_NOOP("HelpPage", "help.graph"),
    QT_TRANSLATE_NOOP("HelpPage", "help.keys"),     QT_TRANSLATE_NOOP("HelpPage", "help.files"),
    QT_TRANSLATE_NOOP("HelpPage", "help.commandline"), QT_TRANSLATE_NOOP("HelpPage", "help.authors"),
};

QString englishText()
{
    QStringList sections;
    for (const char* key : kEnglishSections) sections << velorn::englishTranslation().translate("HelpPage", key);
    return sections.join(QStringLiteral("\n\n"));
}

QPlainTextEdit* makeMemo(QWidget* parent, const QString& name, const QString& accessible, const QString& text)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setAccessibleName(accessible);
    memo->setGeometry(0, 0, TForm2::ClientWidth, TForm2::ClientHeight);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    memo->setFont(font);
    memo->setReadOnly(true);
    // Read-only but with a caret, so the keys move and select as in a page.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WordWrap);
    memo->setTabChangesFocus(true);
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::Start);
    return memo;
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

    Memo1 = makeMemo(this, QStringLiteral("Memo1"), QStringLiteral("Help"), helpText());
    EnglishMemo = makeMemo(this, QStringLiteral("EnglishMemo"), tr("Help in English"), englishText());
    EnglishMemo->hide();
    for (QPlainTextEdit* memo : {Memo1, EnglishMemo}) memo->installEventFilter(this);
    setFocusProxy(Memo1);
    // Ctrl+E (English): neither page gives it a meaning, letters alone still
    // do nothing, and as a shortcut it is found on other keyboard layouts too.
    auto* switchPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(switchPage, &QShortcut::activated, this,
            [this] { showPage(page() == Page::English ? Page::Russian : Page::English); });
}

QPlainTextEdit* TForm2::shownMemo() const
{
    return page() == Page::English ? EnglishMemo : Memo1;
}

TForm2::Page TForm2::page() const
{
    return EnglishMemo->isVisibleTo(this) ? Page::English : Page::Russian;
}

void TForm2::showPage(Page shown)
{
    if (shown == page()) return;
    QPlainTextEdit* from = shownMemo();
    QPlainTextEdit* to = shown == Page::English ? EnglishMemo : Memo1;
    to->show();
    from->hide();
    setFocusProxy(to);
    if (isVisible()) to->setFocus(Qt::OtherFocusReason);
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
    if (watched != Memo1 && watched != EnglishMemo) return QDialog::eventFilter(watched, e);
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
            velorn::runGuarded([&] { Memo1KeyUp(watched, code, key->modifiers()); });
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
    shownMemo()->setFocus(Qt::OtherFocusReason);
}
