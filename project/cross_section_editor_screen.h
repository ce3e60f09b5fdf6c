#pragma once
// The cross-section editor 横断线: appends band widths to 左宽.txt / 右宽.txt and cross slopes to
// 左横.txt / 右横.txt, each as typed.

#include "ui/screen_widgets.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QRadioButton;

namespace qv::project {

struct AppContext;

inline constexpr const char* kSectionMissingText = "缺少数据，至少需要桩号和一个变化值！";

class CrossSectionEditorScreen : public QWidget {
    Q_OBJECT
public:
    explicit CrossSectionEditorScreen(AppContext& context, QWidget* parent = nullptr);

private:
    /// One table group: the station box, three value boxes and the left/right choice.
    struct Table {
        std::array<QLineEdit*, 4> boxes {};
        QRadioButton* left = nullptr;
        QString leftFile;
        QString rightFile;
    };
    QWidget* BuildTable(Table& table, const QString& title, const QString& prefix, const QStringList& captions,
        const QStringList& defaults, const QString& addName, const QString& leftName, const QString& rightName,
        const QString& leftCaption, const QString& rightCaption, ui::NumberBox::Sign valueKeys);
    void Append(const Table& table);

    AppContext& m_context;
    Table m_widths;
    Table m_slopes;
};

} // namespace qv::project
