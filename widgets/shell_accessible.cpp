/*
 * Presents the window, its panels and the count control to screen readers. The factory picks an
 * interface by class name; SpinEditAccessible then shows one line edit through three interfaces,
 * as a value, as text and as editable text. It keeps no copy of the text or number: each query
 * reads the widget afresh. Text edits all come down to replaceText, while a new value replaces the
 * whole text, so both raise the widget's usual change signal.
 */
#include "widgets/shell_accessible.h"

#include <QAccessible>
#include <QFontMetrics>

#include <algorithm>

#include "text/int_text.h"
#include "widgets/spin_edit.h"

namespace velorn {

QAccessibleInterface* shellAccessibleFactory(const QString& className, QObject* object)
{
    // The casts below rely on this check: a QObject that is not a widget must not reach them.
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("velorn::SpinEdit")) return new SpinEditAccessible(static_cast<SpinEdit*>(widget));
    // Named by its title, which QAccessibleWidget reads for any window.
    if (className == QLatin1String("TForm1")) return new QAccessibleWidget(widget, QAccessible::Window);
    // The window's panels only group its controls; as plain frames they
    // would be read as nameless windows.
    if (className == QLatin1String("QFrame") && widget->parentWidget() && widget->parentWidget()->inherits("TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    // Null is no error here: Qt goes on looking, also under the names of the object's base
    // classes.
    return nullptr;
}

SpinEditAccessible::SpinEditAccessible(SpinEdit* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

SpinEdit* SpinEditAccessible::spin() const { return static_cast<SpinEdit*>(widget()); }

QString SpinEditAccessible::text(QAccessible::Text t) const
{
    // The text as typed ("+5", "" while retyping), not the number behind it.
    if (t == QAccessible::Value) return spin()->text();
    return QAccessibleWidget::text(t);
}

void SpinEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    // A new value is an edit of the whole text, so it goes through replaceText and obeys the
    // field's length limit: "12345" arrives as "1234".
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (spin()->isReadOnly()) return;
    replaceText(0, characterCount(), text);
}

QAccessible::State SpinEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !spin()->isReadOnly();
    s.readOnly = spin()->isReadOnly();
    s.selectableText = true;
    return s;
}

void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Each interface is a separate base class at its own address inside the object. The cast must
    // name the right one, because the caller gets a bare void pointer and converts it back
    // unchecked.
    switch (t) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(t);
    }
}

// ---------------------------------------------------------------- value

QVariant SpinEditAccessible::currentValue() const { return spin()->value(); }

void SpinEditAccessible::setCurrentValue(const QVariant& value)
{
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok || spin()->isReadOnly()) return;
    // Clamped while still 64 bits wide, then narrowed: 5000000000 becomes MaxValue instead of
    // wrapping to some other number.
    const auto clamped = static_cast<int32_t>(std::clamp<qlonglong>(v, SpinEdit::MinValue, SpinEdit::MaxValue));
    // As an arrow step would: the new text, and one change if it differs.
    spin()->setText(QString::fromStdString(FormatInt(clamped)));
}

QVariant SpinEditAccessible::maximumValue() const { return SpinEdit::MaxValue; }
QVariant SpinEditAccessible::minimumValue() const { return SpinEdit::MinValue; }
QVariant SpinEditAccessible::minimumStepSize() const { return 1; }

// ---------------------------------------------------------------- text

void SpinEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0. For another index, or with nothing
    // selected, both offsets stay 0.
    if (selectionIndex != 0 || !spin()->hasSelectedText()) return;
    *startOffset = spin()->selectionStart();
    *endOffset = spin()->selectionEnd();
}

int SpinEditAccessible::selectionCount() const { return spin()->hasSelectedText() ? 1 : 0; }

// With room for one selection only, adding one replaces the one before.
void SpinEditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void SpinEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) spin()->deselect();
}

void SpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) return;
    const int n = characterCount();
    // Offsets outside the text are pulled in: for "123", 1 to 9 selects from 1 with length 2. An
    // end before the start gives a negative length, which QLineEdit takes as a selection running
    // backwards.
    startOffset = std::clamp(startOffset, 0, n);
    endOffset = std::clamp(endOffset, 0, n);
    spin()->setSelection(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::cursorPosition() const { return spin()->cursorPosition(); }

void SpinEditAccessible::setCursorPosition(int position) { spin()->setCursorPosition(position); }

QString SpinEditAccessible::text(int startOffset, int endOffset) const
{
    // A negative start or a reversed range gives an empty string; an end past the text is cut off
    // by mid().
    if (startOffset < 0 || endOffset < startOffset) return {};
    return spin()->text().mid(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::characterCount() const { return static_cast<int>(spin()->text().size()); }

QRect SpinEditAccessible::characterRect(int offset) const
{
    // Left-aligned, at most four characters: the text never scrolls, so its
    // place follows from the margins and the font alone.
    const QString t = spin()->text();
    // The position after the last character has no character, so it gets a null rectangle too.
    if (offset < 0 || offset >= t.size()) return {};
    const QFontMetrics fm(spin()->font());
    const QMargins m = spin()->textMargins();
    const QRect box = spin()->contentsRect().marginsRemoved(m);
    constexpr int kSideMargin = 2;  // QLineEdit's own gap before the text
    // The width of the text before the character gives its left edge; offset 0 adds nothing.
    const int x = box.left() + kSideMargin + fm.horizontalAdvance(t.left(offset));
    const int y = box.top() + (box.height() - fm.height()) / 2;
    const QRect local(x, y, fm.horizontalAdvance(t.at(offset)), fm.height());
    // Worked out in widget coordinates, but readers expect screen coordinates.
    return QRect(spin()->mapToGlobal(local.topLeft()), local.size());
}

int SpinEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = spin()->mapFromGlobal(point);
    if (!spin()->rect().contains(local)) return -1;
    return spin()->cursorPositionAt(local);
}

QString SpinEditAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The text has no formatting, so the whole of it is one run with an empty attribute list.
    return {};
}

// ---------------------------------------------------------------- editing

void SpinEditAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void SpinEditAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void SpinEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (spin()->isReadOnly()) return;
    const int n = characterCount();
    startOffset = std::clamp(startOffset, 0, n);
    // The end is held at or after the start, so a reversed range such as 3 to 1 becomes an
    // insertion at 3.
    endOffset = std::clamp(endOffset, startOffset, n);
    // Needed before the calls below: without a selection, del() would remove the character after
    // the cursor.
    if (startOffset == endOffset && text.isEmpty()) return;
    // Through the selection, so the usual length limit and change event apply.
    if (startOffset == endOffset) {
        // A selection left standing would be replaced by insert().
        spin()->deselect();
        spin()->setCursorPosition(startOffset);
    } else {
        spin()->setSelection(startOffset, endOffset - startOffset);
    }
    if (text.isEmpty()) spin()->del();
    else spin()->insert(text);
}

}  // namespace velorn
