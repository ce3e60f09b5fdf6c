#pragma once
// The main screen 主屏 (objectName "Quorvane"): the project chooser, new and delete, the station
// prefix, the project's station ranges, and the buttons and menus that open every other screen.
//
// The screens themselves live in upper layers; app/ registers a factory for each by the screen's
// objectName (三维, 反算, 正反 …). A button or menu entry whose screen is not registered stays
// disabled. Each screen exists once and is brought forward when opened again.

#include "project/app_context.h"
#include "ui/screen_host.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace qv::project {

/// The user name of the user-name file `path`: the characters 5 to 34 of its second field (fields
/// separated by commas or line ends); empty when that field is shorter than 5 characters. A null
/// text when the file does not exist or cannot be read.
QString UserNameFromFile(const QString& path);

/// The clock text: the short date and, after two spaces, the weekday, both in Chinese.
QString ClockText(const QDateTime& now);

/// The read-only file that may hold the user name.
inline const QString kUserNameFile = QStringLiteral("/etc/qvne.ini");

class MainScreen final : public QMainWindow {
    Q_OBJECT
public:
    /// `userNameFile` is read once, at start. Sets `context.screens` to this screen's host.
    explicit MainScreen(AppContext& context, const QString& userNameFile = kUserNameFile, QWidget* parent = nullptr);
    ~MainScreen() override;

    /// Enables the buttons and menu entries of the screens registered in `Screens()` since.
    void UpdateOpeners();

    /// Opens the screen `objectName` as its button does (checking for a project first where the
    /// screen needs one). Null when it was not opened.
    QWidget* OpenScreen(const QString& objectName);

    ui::ScreenHost& Screens() { return m_screens; }

    /// A button or menu entry that opens the screen `screen` (one of the two is set).
    struct Opener {
        QString screen;
        QWidget* button = nullptr;
        QAction* action = nullptr;
    };
    const std::vector<Opener>& Openers() const { return m_openers; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildProjectBox();
    QWidget* BuildRouteBox();
    QWidget* BuildToolBox();
    void BuildMenus();
    QWidget* AddOpenerButton(const QString& name, const QString& caption, const QString& screen);
    QAction* AddOpenerAction(QMenu* menu, const QString& name, const QString& caption, const QString& screen);

    void ReloadProjects();
    void ChooseProject(int index);
    void CreateProject();
    void DeleteProject();
    void PrefixChanged(const QString& text);
    void RefreshRanges();
    void TellProjectScreens();
    void OpenProjectFolder(const QString& folder);
    void Tick();
    bool NeedProject();

    AppContext& m_context;
    ui::ScreenHost m_screens;
    std::vector<Opener> m_openers;

    QComboBox* m_projects = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLabel* m_prefixHint = nullptr;
    QLabel* m_alignmentRange = nullptr;
    QLabel* m_profileRange = nullptr;
    QLabel* m_userName = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_siteLink = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace qv::project
