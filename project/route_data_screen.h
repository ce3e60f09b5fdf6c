#pragma once
// The route-data screen 参数 ("线路设计参数数据录入"): opens the three parameter editors and the
// parameter folder, exports the project's route tables into a workbook and imports a filled-in
// input workbook back into the parameter files.

#include <QWidget>

namespace qv::ui {
class ScreenHost;
}

namespace qv::project {

struct AppContext;

class RouteDataScreen final : public QWidget {
    Q_OBJECT
public:
    /// `screens` opens the editors 平曲线, 竖曲线 and 横断线; a button whose editor is not
    /// registered there stays disabled.
    RouteDataScreen(AppContext& context, ui::ScreenHost& screens, QWidget* parent = nullptr);

private:
    bool NeedProject();
    void Export();
    void Import();
    void ImportLandXml();
    void ExportLandXml();

    AppContext& m_context;
};

} // namespace qv::project
