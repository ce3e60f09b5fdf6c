#pragma once
// Pieces both bridge screens build their windows from.

#include <QString>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace qv::bridge {

/// Puts captioned boxes side by side into `row` of `grid`: caption, box, caption, box …
void AddBoxRow(QGridLayout* grid, int row, std::initializer_list<std::pair<QString, QWidget*>> boxes);

/// An input box that can be edited and is white, or is read-only and grey (the button face).
void SetBoxOpen(QLineEdit* box, bool open);

} // namespace qv::bridge
