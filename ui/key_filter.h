#pragma once
// Key filtering of text boxes: a filter takes the character code of a typed key and returns it to
// accept the key or 0 to refuse it (the engine's number-key filters have this form).

#include <QKeyEvent>
#include <QObject>

#include <functional>

namespace qv::ui {

using KeyFilter = std::function<int(int)>;

/// True when `event` may reach the box. Keys that type no character (arrows, Home, Delete,
/// function keys) and shortcuts other than paste always pass; a typed character, and paste as
/// code 22, pass when the filter returns non-zero.
/// Backspace is code 8 and Enter code 13, as the filters expect.
bool AcceptsKey(const QKeyEvent& event, const KeyFilter& filter);

/// Applies `filter` to every key pressed in `box` (installed as an event filter on it, owned by it).
void InstallKeyFilter(QObject* box, KeyFilter filter);

} // namespace qv::ui
