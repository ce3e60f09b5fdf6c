#pragma once
// A numeric input box: keys are filtered as they are typed (digits, ".", and "+"/"-" in a signed
// box; backspace and Enter always pass), and the value is the text's leading numeric part with "."
// as decimal point (an empty or non-numeric box reads 0). The text itself is kept exactly as
// typed, because editors write it to the parameter files unchanged.

#include <QLineEdit>

namespace qv::ui {

class NumberBox final : public QLineEdit {
    Q_OBJECT
public:
    enum class Sign { Unsigned, Signed };

    explicit NumberBox(Sign sign = Sign::Signed, QWidget* parent = nullptr);
    NumberBox(Sign sign, const QString& text, QWidget* parent = nullptr);

    Sign sign() const { return m_sign; }
    /// The leading numeric value of the text; 0 when empty or not a number.
    double value() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Sign m_sign;
};

} // namespace qv::ui
