#pragma once
// How a long piece of work reports how far it has come: the window shows a bar and labels, the
// command-line tool and tests usually show nothing.

#include <cstdint>
#include <string_view>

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

} // namespace qv::engine
