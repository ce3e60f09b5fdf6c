#pragma once
// Starting other programs: the desktop's file manager, default programs and text editor, or a
// command given as an argument list. Programs are started and not awaited (the desktop's opener
// only as long as it takes to say it found no program); nothing goes through a shell, so a path
// or argument is never read as shell syntax.

#include <QString>
#include <QStringList>

namespace qv::ui {

class Launcher {
public:
    virtual ~Launcher() = default;

    /// Shows `folder` in the desktop's file manager. False when it could not be started (or there
    /// is no such folder).
    virtual bool OpenFolder(const QString& folder) = 0;
    /// Opens `file` with the desktop's default program for its type (workbooks, drawings, CSV).
    /// False when none could be started (or there is no such file).
    virtual bool OpenFile(const QString& file) = 0;
    /// Opens the text file `file` in the desktop's text editor. False as for `OpenFile`.
    virtual bool EditTextFile(const QString& file) = 0;
    /// Starts `program` with `arguments` (no shell).
    virtual bool StartCommand(const QString& program, const QStringList& arguments) = 0;
};

/// xdg-open (else QDesktopServices) and QProcess::startDetached. A path that does not exist, and
/// one for which the desktop has no program, give false.
class DesktopLauncher final : public Launcher {
public:
    bool OpenFolder(const QString& folder) override;
    bool OpenFile(const QString& file) override;
    bool EditTextFile(const QString& file) override;
    bool StartCommand(const QString& program, const QStringList& arguments) override;
};

} // namespace qv::ui
