// The vertex-count control: a text field with up and down arrows. The
// tables follow its text, not a number, so it keeps whatever the user
// typed ("+5", "007", even "" or "-") and only steps, clamps and replaces
// a too-small count on leaving. QSpinBox would rewrite or reject such
// texts, hence a line edit of our own.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

#include "base/graph_rules.h"

class QToolButton;

namespace velorn {

class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int32_t MinValue = MinVertices;
    static constexpr int32_t MaxValue = MaxVertices;
    static constexpr int MaxLength = 4;
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    explicit SpinEdit(QWidget* parent = nullptr);

    // ParseInt of the text, MinValue when it does not convert.
    int32_t value() const;
    // Text := FormatInt(value + delta) clamped to MinValue .. MaxValue.
    void step(int delta);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // Once for every actual change of the text, however it came about.
    std::function<void(SpinEdit* sender)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool acceptsTyped(const QString& text) const;
    void placeButtons();
    void announceValue();

    QToolButton* up_;
    QToolButton* down_;
    int32_t announced_ = MinValue;  // value last reported to screen readers
};

}  // namespace velorn
