#pragma once
// A screen that works on the current project and takes a newly chosen project in place. The screen
// host asks it to when the user chooses another project; a screen that is not a ProjectScreen is
// made afresh instead, and loses what the user typed or loaded into it.

namespace qv::ui {

class ProjectScreen {
public:
    virtual ~ProjectScreen() = default;

    /// Another project is current now: show what comes from it (station ranges, range labels, record
    /// lists), clear the results of the old one, and keep what the user typed, chose or loaded.
    virtual void ProjectChanged() = 0;
};

} // namespace qv::ui
