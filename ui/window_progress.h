#pragma once
// The progress of the window: a batch's bar and labels (see BatchProgress), fed by logic that
// reports through the engine's progress interface.

#include "engine/progress.h"
#include "ui/batch_progress.h"

#include <optional>

namespace qv::ui {

class WindowProgress final : public engine::Progress {
public:
    /// The percentage is written with `percentDecimals` decimals and at least
    /// `percentIntegerDigits` integer digits, as BatchProgress::Start takes them.
    WindowProgress(ProgressControls controls, const Clock& clock, int percentDecimals = 1, int percentIntegerDigits = 2)
        : m_batch(controls, clock), m_percentDecimals(percentDecimals), m_percentIntegerDigits(percentIntegerDigits)
    {
    }
    void Start(std::int64_t total) override { m_batch.Start(Count(total), m_percentDecimals, m_percentIntegerDigits); }
    void StartPass(std::int64_t total) override { m_batch.StartPass(Count(total)); }
    void Step(std::int64_t done, std::string_view current) override
    {
        m_batch.Step(Count(done),
            current.empty() ? QString() : QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
    }
    void Finish() override { }
    /// The batch behind the labels, for the elapsed-time label at the end.
    BatchProgress& Batch() { return m_batch; }

private:
    static int Count(std::int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int>(n); }
    BatchProgress m_batch;
    int m_percentDecimals;
    int m_percentIntegerDigits;
};

} // namespace qv::ui
