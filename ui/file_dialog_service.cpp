/*
 * Implements the chooser interface with Qt's static file dialogs, each modal over the active
 * window, returning Qt's answer unchanged, which is an empty string when cancelled.
 */
#include "ui/file_dialog_service.h"

#include <QApplication>
#include <QFileDialog>

namespace qv::ui {

QString QtFileDialogService::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // With no active window, the dialog has no parent.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtFileDialogService::ExistingFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

QString QtFileDialogService::SaveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

} // namespace qv::ui
