/*
 * Turns a key press into the character code that a filter judges. A refused press is swallowed by
 * an event filter object owned by the box, before the box sees it. AcceptsKey does the judging,
 * and KeyFilterObject asks it about each KeyPress.
 */
#include "ui/key_filter.h"

#include <QEvent>

namespace qv::ui {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kDelete = 127;
constexpr int kPaste = 22;

class KeyFilterObject final : public QObject {
public:
    KeyFilterObject(QObject* parent, KeyFilter filter) : QObject(parent), m_filter(std::move(filter)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true consumes the event, so a refused key never reaches the box.
        if (event->type() == QEvent::KeyPress && !AcceptsKey(*static_cast<QKeyEvent*>(event), m_filter))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    KeyFilter m_filter;
};

} // namespace

bool AcceptsKey(const QKeyEvent& event, const KeyFilter& filter)
{
    // Pasting goes through the filter as the control character it types (and is refused by the
    // number filters); other shortcuts (copy, select all, undo) pass.
    if (event.matches(QKeySequence::Paste))
        return filter(kPaste) != 0;
    // Checked after paste, since paste itself carries Control; every other Control chord passes
    // without asking the filter.
    if (event.modifiers() & Qt::ControlModifier)
        return true;
    int code = 0;
    switch (event.key()) {
    case Qt::Key_Backspace:
        code = kBackspace;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = kEnter;
        break;
    default:
        if (event.text().isEmpty())
            return true;
        code = event.text().at(0).unicode();
        // Delete arrives with its own character code but passes unfiltered, like keys that type
        // nothing.
        if (code == kDelete)
            return true;
        break;
    }
    return filter(code) != 0;
}

void InstallKeyFilter(QObject* box, KeyFilter filter)
{
    box->installEventFilter(new KeyFilterObject(box, std::move(filter)));
}

} // namespace qv::ui
