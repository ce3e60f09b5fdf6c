#pragma once
// What tests of a screen's logic that draws and writes into the data folder share: a recording
// user port, an engine, our CAD application without a window and an empty data folder.

#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "engine/mxk.h"
#include "engine/user_port.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace qv::testsupport {

struct HeadlessRun {
    /// The data folder, created on first use.
    std::filesystem::path Root()
    {
        const std::filesystem::path root = ui::ToFsPath(dataRoot.Path());
        std::filesystem::create_directories(root);
        return root;
    }
    /// The model space of the active drawing.
    const std::deque<drawing::Entity>& Drawn() { return application->ActiveDocument()->ModelSpace().Entities(); }
    /// The drawn objects on `layer`, in drawing order.
    std::vector<const drawing::Entity*> OnLayer(std::string_view layer)
    {
        std::vector<const drawing::Entity*> found;
        for (const drawing::Entity& entity : Drawn())
            if (entity.layer == layer)
                found.push_back(&entity);
        return found;
    }

    engine::RecordingUserPort user;
    engine::Mxk mxk { user };
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { user, application };
    TempDataRoot dataRoot;
};

} // namespace qv::testsupport
