#pragma once
// An engine reading a fresh project on disk, for the engine's tests.

#include "engine/mxk.h"
#include "engine/user_port.h"
#include "tests/support/project_on_disk.h"

namespace qv::engine::testing {

/// An engine on a fresh project folder; messages are recorded.
struct EngineOnProject {
    EngineOnProject() { mxk.SetParameterFolder(project.ParameterFolder()); }
    testsupport::ProjectOnDisk project;
    RecordingUserPort messages;
    Mxk mxk { messages };
};

} // namespace qv::engine::testing
