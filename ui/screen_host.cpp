/*
 * Keeps one QPointer per registered name, filled by the factory on demand and nulled when Qt
 * deletes the window. Open recreates a hidden screen unless BusyState reports running work.
 * ProjectChanged either forwards to a ProjectScreen or replaces the widget and reopens it at the
 * old geometry. Dismiss only hides, so the next Open recreates.
 */
#include "ui/screen_host.h"

#include "ui/project_screen.h"

namespace qv::ui {

ScreenHost::~ScreenHost()
{
    // QPointer gives null for screens Qt has already deleted, and deleting null does nothing.
    for (auto& [name, entry] : m_screens)
        delete entry.widget.data();
}

void ScreenHost::Register(const QString& name, bool needsProject, Factory factory)
{
    // Registering a name again replaces its flag and factory but keeps any widget already made.
    Entry& entry = m_screens[name];
    entry.needsProject = needsProject;
    entry.factory = std::move(factory);
}

bool ScreenHost::NeedsProject(const QString& name) const
{
    const auto found = m_screens.find(name);
    return found != m_screens.end() && found->second.needsProject;
}

QStringList ScreenHost::Names() const
{
    QStringList names;
    for (const auto& [name, entry] : m_screens)
        names.push_back(name);
    return names;
}

bool ScreenHost::IsRegistered(const QString& name) const
{
    return m_screens.count(name) > 0;
}

QWidget* ScreenHost::Open(const QString& name)
{
    const auto found = m_screens.find(name);
    if (found == m_screens.end())
        return nullptr;
    Entry& entry = found->second;
    if (entry.widget && entry.widget->isHidden() && !m_busy.Any()) {
        // Closed: deleted once control is back in the event loop, and made anew below.
        entry.widget->deleteLater();
        entry.widget = nullptr;
    }
    if (!entry.widget) {
        entry.widget = entry.factory();
        if (!entry.widget)
            return nullptr;
        // A name set by the factory is kept; only an unnamed widget takes the registered name.
        if (entry.widget->objectName().isEmpty())
            entry.widget->setObjectName(name);
    }
    QWidget* screen = entry.widget;
    // Clears only the minimised bit, keeping a maximised or full-screen state.
    screen->setWindowState((screen->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

QWidget* ScreenHost::Existing(const QString& name) const
{
    const auto found = m_screens.find(name);
    return found == m_screens.end() ? nullptr : found->second.widget.data();
}

void ScreenHost::CloseAll()
{
    for (auto& [name, entry] : m_screens) {
        if (entry.widget)
            entry.widget->close();
    }
}

void ScreenHost::ProjectChanged(const QString& name)
{
    const auto found = m_screens.find(name);
    if (found == m_screens.end() || m_busy.Any())
        return;
    Entry& entry = found->second;
    if (!entry.widget || entry.widget->isHidden())
        return;
    if (auto* screen = dynamic_cast<ProjectScreen*>(entry.widget.data())) {
        screen->ProjectChanged();
        return;
    }
    // Geometry is read before deletion so the new screen appears where the old one stood.
    const QRect geometry = entry.widget->geometry();
    entry.widget->hide();
    entry.widget->deleteLater();
    entry.widget = nullptr;
    if (QWidget* screen = Open(name))
        screen->setGeometry(geometry);
}

void ScreenHost::Dismiss(const QString& name)
{
    if (QWidget* screen = Existing(name))
        screen->hide();
}

} // namespace qv::ui
