#pragma once
// What screen tests share: a project on disk with the engine, the workspace and fake services
// around it, finding a screen's controls by objectName, and the bytes of written files.

#include "drawing/cad_application.h"
#include "engine/mxk.h"
#include "engine/user_port.h"
#include "files/text_file.h"
#include "project/app_context.h"
#include "project/workspace.h"
#include "tests/support/fake_services.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace qv::testsupport {

/// A straight of 100 m heading east from (1000, 2000) and a profile rising 0.1 per metre from 100.
inline const std::map<QString, QStringList> kEastStraight = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("100,110,0") } },
};

struct ScreenFixture {
    explicit ScreenFixture(const std::map<QString, QStringList>& parameterFiles = kEastStraight)
    {
        MakeProject(root.Path(), project, parameterFiles);
        workspace.SetCurrentProject(project);
    }

    QString ResultFile(const QString& name) const { return workspace.ResultFile(name); }
    QStringList ResultFiles() const { return QDir(workspace.ResultFolder()).entryList(QDir::Files, QDir::Name); }

    TempDataRoot root;
    QString project = QStringLiteral("测试路线");
    engine::RecordingUserPort engineMessages;
    engine::Mxk mxk { engineMessages };
    project::Workspace workspace { root.Path(), mxk };
    TestServices services;
    project::AppContext context { workspace, mxk, services.services };
};

/// The raw bytes of a file.
inline std::string FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

/// The bytes of an expected fixture in the test data folder.
inline std::string Fixture(const char* name)
{
    return FileBytes(QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromUtf8(name));
}

/// The child of `screen` named `name` (a test failure when there is none).
template <typename T>
T* Find(QWidget& screen, const char* name)
{
    auto* widget = screen.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// A CAD window that notes, at every zoom, whether a button can be pressed.
struct ButtonWatch final : drawing::CadWindow {
    void ShowWindow() override { }
    void ZoomExtents() override { enabled.push_back(button->isEnabled()); }
    QPushButton* button = nullptr;
    std::vector<bool> enabled;
};

inline void Click(QWidget& screen, const char* name)
{
    Find<QPushButton>(screen, name)->click();
}

} // namespace qv::testsupport
