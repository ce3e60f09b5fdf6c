#pragma once
// Keeps every screen of the program once. Screens are made lazily by their factory on first
// opening; opening one again brings the same window forward. A screen the user has closed is
// made afresh on its next opening, so its opening steps run again for the project current then.
// A screen on view learns of a new project in place when it is a ProjectScreen, else it is made
// afresh. Screens are modeless top-level windows owned by the host.

#include "ui/busy_state.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>

namespace qv::ui {

class ScreenHost {
public:
    using Factory = std::function<QWidget*()>;

    /// `busy` tells when a screen's long work is running (it may be the screen of a handler still on
    /// the stack).
    explicit ScreenHost(const BusyState& busy) : m_busy(busy) { }
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;
    /// Deletes the screens still open.
    ~ScreenHost();

    /// Makes the screen `name` (its objectName) available; the factory runs on first opening.
    /// A screen that `needsProject` opens only while a project is chosen and starts again when
    /// another one is.
    void Register(const QString& name, bool needsProject, Factory factory);
    bool IsRegistered(const QString& name) const;
    /// False for a screen that is not registered.
    bool NeedsProject(const QString& name) const;
    /// The registered names, in order.
    QStringList Names() const;

    /// Shows the screen `name`, creating it on first use or when it was closed, and brings it
    /// forward (un-minimised, raised, active). While a batch runs anywhere a closed screen is shown
    /// again as it is (its handler may still be running). Null when `name` is not registered.
    QWidget* Open(const QString& name);
    /// The screen `name` if it exists now, else null.
    QWidget* Existing(const QString& name) const;
    /// Closes every screen (each may still refuse in its close handler).
    void CloseAll();
    /// Tells the screen `name`, if it is on view, that another project is current: a ProjectScreen
    /// takes it in place (ProjectChanged); any other screen is made afresh in the same place, so its
    /// opening steps run again. A closed screen is left, as it is made afresh on its next opening
    /// anyway. Nothing happens while a batch runs: its handler may still be using the screen.
    void ProjectChanged(const QString& name);
    /// Takes the screen `name` off view without asking (no close handler runs); it is made afresh
    /// on its next opening.
    void Dismiss(const QString& name);

private:
    struct Entry {
        bool needsProject = false;
        Factory factory;
        QPointer<QWidget> widget;
    };
    const BusyState& m_busy;
    std::map<QString, Entry> m_screens;
};

} // namespace qv::ui
