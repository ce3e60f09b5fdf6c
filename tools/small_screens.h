#pragma once
// The three small screens of the main screen's menus: the timed shutdown 定时关机, the site
// browser 浏览器 (web pages open in the desktop's browser) and the about box 关于.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qv::ui {
struct Services;
}

namespace qv::tools {

/// Schedules or cancels a shutdown of the computer through the launcher.
class ShutdownScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShutdownScreen(ui::Services& services, QWidget* parent = nullptr);

private:
    ui::Services& m_services;
    QLineEdit* m_countdown = nullptr; ///< S
};

/// The address box with the list of sites; 主页 and 跳转 open a page in the desktop's browser.
class SiteBrowserScreen : public QWidget {
    Q_OBJECT
public:
    explicit SiteBrowserScreen(ui::Services& services, QWidget* parent = nullptr);

private:
    /// Opens the page of the text `typed` (refused when it is no web address) and says so.
    void Open(const QString& typed);

    ui::Services& m_services;
    QComboBox* m_address = nullptr; ///< Combo1
    QLabel* m_page = nullptr; ///< where the page would be: says where it opened
};

/// The version history; a click on the text closes it.
class AboutScreen : public QWidget {
    Q_OBJECT
public:
    explicit AboutScreen(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qv::tools
