#pragma once
// A project for the bridge tests: a straight route heading north through (1000, 500) at station 0,
// from station −100 to 1000, with a profile rising 0.1 per metre from 90 at −100 up to station 500;
// bridge records written as the screens write them; a headless CAD application to draw into.

#include "bridge/piers.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "tests/support/screen_fixture.h"

#include <memory>

namespace qv::bridge::testing {

inline const std::map<QString, QStringList> kNorthRoute = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("-100,1000,900,500,0,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("-100,90,0"), QStringLiteral("500,150,0") } },
};

/// Three piers at 100, 130, 160 numbered from 1, without and with the pile cap.
inline const char* const kThreePiers = "大桥,100,160,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0";
inline const char* const kThreePiersPileCap = "大桥,100,160,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,90,60,120,1.2,5.5,2.4,1";

struct BridgeFixture : testsupport::ScreenFixture {
    BridgeFixture() : ScreenFixture(kNorthRoute) { context.cad = &cad; }

    std::filesystem::path Result(const char* name) const { return ui::ToFsPath(ResultFile(QString::fromUtf8(name))); }
    std::filesystem::path PlanDrawing() const { return ui::ToFsPath(workspace.PlanDrawingPath()); }
    DrawingPlaces Places() { return { mxk, cad, PlanDrawing(), ui::ToFsPath(workspace.ResultFolder()) }; }
    void WriteRecords(const QString& fileName, const QStringList& lines)
    {
        testsupport::WriteGbkLines(workspace.ParameterFile(fileName), lines);
    }

    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { engineMessages, application };
};

} // namespace qv::bridge::testing
