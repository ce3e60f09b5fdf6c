#pragma once
// Small builders of the controls every screen has, each named by its objectName so tests and
// the main screen find it.

#include "ui/number_box.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

/// A number box named `objectName` holding `text`.
NumberBox* NamedNumberBox(const QString& objectName, NumberBox::Sign sign, const QString& text = {});
/// A UTF-8 text of the logic as a QString.
QString ToQString(std::string_view text);
/// The value of a number box, or nullopt while it is empty (screens that refuse empty boxes).
std::optional<double> FilledValue(const NumberBox* box);
/// A read-only text box for results, looking read-only (the window's colour behind its text).
QLineEdit* ResultBox(const QString& objectName);
/// A button named `objectName` showing `caption` (the name when no caption is given).
QPushButton* NamedButton(const QString& objectName, const QString& caption = {});
/// The heading of a screen: `text` centred, bold and larger.
QLabel* HeadingLabel(const QString& text);
/// An empty label named `objectName`.
QLabel* NamedLabel(const QString& objectName);

/// Puts each row's caption (a new label) and control side by side in `grid`, from `firstRow` down
/// in columns `column` and `column` + 1; the labels made, in order.
std::vector<QLabel*> AddLabelledRows(
    QGridLayout* grid, const std::vector<std::pair<QString, QWidget*>>& rows, int firstRow = 0, int column = 0);

/// Disables `controls` while it lives and enables them again after. A batch processes events as it
/// runs so the window stays responsive; its buttons must not start a second run meanwhile.
class DisabledWhileBusy {
public:
    explicit DisabledWhileBusy(const std::vector<QWidget*>& controls);
    ~DisabledWhileBusy();
    DisabledWhileBusy(const DisabledWhileBusy&) = delete;
    DisabledWhileBusy& operator=(const DisabledWhileBusy&) = delete;

private:
    std::vector<QPointer<QWidget>> m_controls;
};

/// Makes `button` the screen's default button and presses it when Enter is typed in one of `boxes`
/// (a plain window, unlike a dialog, has no default button of its own).
void PressOnEnter(QPushButton* button, const std::vector<QLineEdit*>& boxes);

/// Keeps a progress label at least as wide as `widestText`, so the row does not shift as it counts.
void ReserveWidth(QLabel* label, const QString& widestText);

} // namespace qv::ui
