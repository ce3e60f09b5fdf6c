#pragma once
// File and folder choosers. Screens ask through this interface so tests can script the answers.

#include <QString>

namespace qv::ui {

class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    /// An existing file to open; `filter` as Qt writes it ("文本文件 (*.txt *.dat)"). Empty when cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    /// An existing folder. Empty when cancelled.
    virtual QString ExistingFolder(const QString& caption, const QString& folder) = 0;
    /// A file name to save to (the file may exist). Empty when cancelled.
    virtual QString SaveFileName(const QString& caption, const QString& suggested, const QString& filter) = 0;
};

/// QFileDialog over the application's active window.
class QtFileDialogService final : public FileDialogService {
public:
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString ExistingFolder(const QString& caption, const QString& folder) override;
    QString SaveFileName(const QString& caption, const QString& suggested, const QString& filter) override;
};

} // namespace qv::ui
