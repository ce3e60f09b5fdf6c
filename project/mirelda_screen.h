#pragma once
// The screen Mirelda参数 ("道路Mirelda参数编辑电脑版V1.4"): edits the outside app's workbook and
// converts it into the app's import files, in DataRoot/参数文件/<route name>. Needs no project.

#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace qv::project {

struct AppContext;

/// The outside app's website behind Label7.
inline const QString kMireldaWebsite = QStringLiteral("https://mirelda.example/");

class MireldaScreen final : public QWidget {
    Q_OBJECT
public:
    explicit MireldaScreen(AppContext& context, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Convert();

    AppContext& m_context;
    QLineEdit* m_route = nullptr;
    QRadioButton* m_intersections = nullptr;
};

} // namespace qv::project
