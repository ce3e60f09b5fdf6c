#pragma once
// The progress of the window: a batch's bar and labels (see BatchProgress), fed by logic that
// reports through the engine's progress interface.

#include "engine/progress.h"
#include "ui/batch_progress.h"
#include "ui/services.h"

#include <climits>

namespace qv::ui {

/// How the labels are written: the percentage with `percentDecimals` decimals and at least
/// `percentIntegerDigits` integer digits (as BatchProgress::Start takes them), and the caption of
/// the elapsed seconds written into the `elapsed` control at the end.
struct ProgressFormat {
    int percentDecimals = 1;
    int percentIntegerDigits = 2;
    QString elapsedCaption = QStringLiteral("批量用时:");
};

class WindowProgress final : public engine::Progress {
public:
    WindowProgress(ProgressControls controls, Services& services, ProgressFormat format = {})
        : m_batch(controls, services.clock, services.busy), m_elapsed(controls.elapsed), m_format(std::move(format))
    {
    }
    void Start(std::int64_t total) override
    {
        m_started = true;
        m_batch.Start(Count(total), m_format.percentDecimals, m_format.percentIntegerDigits);
    }
    void StartPass(std::int64_t total) override { m_batch.StartPass(Count(total)); }
    void Step(std::int64_t done, std::string_view current) override
    {
        m_batch.Step(Count(done),
            current.empty() ? QString() : QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
    }
    /// Writes the elapsed seconds of a work that started.
    void Finish() override
    {
        if (m_started)
            m_batch.Finish(m_elapsed, m_format.elapsedCaption);
    }
    /// The batch behind the labels, for its start time.
    const BatchProgress& Batch() const { return m_batch; }

private:
    static int Count(std::int64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }
    BatchProgress m_batch;
    QLabel* m_elapsed;
    ProgressFormat m_format;
    bool m_started = false;
};

} // namespace qv::ui
