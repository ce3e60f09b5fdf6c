#pragma once
// How a long piece of work reports how far it has come: the window shows a bar and labels, the
// command-line tool and tests usually show nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::engine {

class Progress {
public:
    virtual ~Progress() = default;
    /// The work begins: `total` items (0 for none).
    virtual void Start(std::int64_t total) = 0;
    /// A further pass over `total` items of the same work: the count runs from 0 again.
    virtual void StartPass(std::int64_t total) = 0;
    /// Item `done` (1-based) is finished; `current` describes it (may be empty).
    virtual void Step(std::int64_t done, std::string_view current) = 0;
    /// The work is over (also when it stopped early).
    virtual void Finish() = 0;
};

/// Shows nothing.
class NullProgress final : public Progress {
public:
    void Start(std::int64_t) override { }
    void StartPass(std::int64_t) override { }
    void Step(std::int64_t, std::string_view) override { }
    void Finish() override { }
};

/// Keeps every report in order as a line, for tests: "start 3", "pass 3", "1 K0+000" (the count
/// done, then the current item when there is one), "finish".
class RecordingProgress final : public Progress {
public:
    void Start(std::int64_t total) override { lines.push_back("start " + std::to_string(total)); }
    void StartPass(std::int64_t total) override { lines.push_back("pass " + std::to_string(total)); }
    void Step(std::int64_t done, std::string_view current) override
    {
        lines.push_back(std::to_string(done) + (current.empty() ? "" : " ") + std::string(current));
    }
    void Finish() override { lines.push_back("finish"); }

    std::vector<std::string> lines;
};

} // namespace qv::engine
