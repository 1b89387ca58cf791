#include "widgets/spin_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

#include "text/int_text.h"

namespace velorn {

namespace {

constexpr int kButtonWidth = 15;

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(SpinEdit::RepeatDelayMs);
    button->setAutoRepeatInterval(SpinEdit::RepeatIntervalMs);
    button->setIconSize(QSize(7, 4));
    return button;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QLineEdit(parent),
      up_(makeArrow(this, Qt::UpArrow, QStringLiteral("up"))),
      down_(makeArrow(this, Qt::DownArrow, QStringLiteral("down")))
{
    setMaxLength(MaxLength);
    setTextMargins(0, 0, kButtonWidth, 0);
    // A press on an arrow brings the focus here, as a click in the field would.
    for (QToolButton* button : {up_, down_})
        connect(button, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    // QLineEdit reports only real changes: setting the same text is silent.
    connect(this, &QLineEdit::textChanged, this, [this] {
        announceValue();
        if (OnChange) OnChange(this);
    });
}

void SpinEdit::announceValue()
{
    // Screen readers hear the text change from QLineEdit; the value they
    // read as a spin button changes less often ("+5" after "5" keeps it).
    const int32_t v = value();
    if (v == announced_) return;
    announced_ = v;
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, v);
    QAccessible::updateAccessibility(&event);
}

int32_t SpinEdit::value() const
{
    return tryParseInt(text().toStdString()).value_or(MinValue);
}

void SpinEdit::step(int delta)
{
    const int64_t next = std::clamp<int64_t>(int64_t{value()} + delta, MinValue, MaxValue);
    setText(QString::fromStdString(FormatInt(static_cast<int32_t>(next))));
    if (hasFocus()) selectAll();
}

bool SpinEdit::acceptsTyped(const QString& typed) const
{
    // Control characters (Backspace, Ctrl+C, ...) pass, except Enter.
    for (QChar c : typed) {
        if (c == u'\r' || c == u'\n') return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) continue;
        if (c.isDigit() && c.unicode() < 0x80) continue;
        if (c == u'+' || c == u'-') continue;
        if (QString(c) == locale().decimalPoint()) continue;
        return false;
    }
    return true;
}

void SpinEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
        step(+1);
        e->accept();
        return;
    case Qt::Key_Down:
        step(-1);
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        e->accept();  // dropped, and no default button sees it either
        return;
    default:
        break;
    }
    // Ctrl+letter is a control key (select all, copy, paste), whatever
    // text the platform attaches to it.
    const bool control = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (!control && !acceptsTyped(e->text())) {
        QApplication::beep();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void SpinEdit::focusOutEvent(QFocusEvent* e)
{
    // Only a move to another control counts as leaving; switching windows
    // or opening a menu keeps the text as typed.
    const bool leaving = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (leaving) {
        const auto v = tryParseInt(text().toStdString());
        if (v && *v < MinValue) setText(QString::fromStdString(FormatInt(MinValue)));
    }
    QLineEdit::focusOutEvent(e);
}

void SpinEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeButtons();
}

void SpinEdit::placeButtons()
{
    // Inside the frame, one above the other at the right edge.
    const int frame = 1;
    const int inner = height() - 2 * frame;
    const int top = inner / 2;
    up_->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, top);
    down_->setGeometry(width() - frame - kButtonWidth, frame + top, kButtonWidth, inner - top);
}

}  // namespace velorn
