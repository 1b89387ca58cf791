// What screen readers see of the main window and its count control. The
// window is a frame named by its caption (a plain top-level QWidget would be
// a nameless "filler"); the count control, a line edit of our own, is a
// spin button whose value is the count the program works with, so readers
// announce it as one and let the user step it.
#pragma once

#include <QAccessibleWidget>

namespace velorn {

class SpinEdit;

// The interfaces of TForm1, its panels and SpinEdit; nullptr for any other
// object. Registered by installAccessibility().
QAccessibleInterface* shellAccessibleFactory(const QString& className, QObject* object);

class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit SpinEditAccessible(SpinEdit* spin);

    // QAccessibleInterface. The arrow buttons are not children: the value
    // interface steps the count, and the arrow keys do it too.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleValueInterface: the value the program uses.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // QAccessibleTextInterface: the text as typed.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: edits land as a paste would.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    SpinEdit* spin() const;
};

}  // namespace velorn
