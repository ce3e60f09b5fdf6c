#pragma once
// The vertical-curve editor 竖曲线: appends grade-change points (station, elevation, radius) to
// 竖曲线参数.txt as typed and lists the stored ones.

#include <QWidget>

class QLineEdit;

namespace qv::project {

struct AppContext;
class ParameterList;

inline constexpr const char* kProfileMissingText = "缺少数据，请检查数据的完整性！";
inline constexpr const char* kRecordAddedText = "添加完毕！";

class VerticalCurveEditorScreen : public QWidget {
    Q_OBJECT
public:
    explicit VerticalCurveEditorScreen(AppContext& context, QWidget* parent = nullptr);

private:
    QString File() const;
    void AddPoint();

    AppContext& m_context;
    QLineEdit* m_station = nullptr;
    QLineEdit* m_elevation = nullptr;
    QLineEdit* m_radius = nullptr;
    ParameterList* m_records = nullptr;
};

} // namespace qv::project
