#pragma once
// Small builders of the controls every screen has, each named by its objectName so tests and
// the main screen find it.

#include "ui/number_box.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::project {

/// A number box named `objectName` holding `text`.
ui::NumberBox* NamedNumberBox(const QString& objectName, ui::NumberBox::Sign sign, const QString& text = {});
/// A read-only text box for results.
QLineEdit* ResultBox(const QString& objectName);
/// A button named `objectName` showing `caption` (the name when no caption is given).
QPushButton* NamedButton(const QString& objectName, const QString& caption = {});
/// An empty label named `objectName`.
QLabel* NamedLabel(const QString& objectName);

} // namespace qv::project
