#pragma once
// Progress of a batch on a screen: the bar (maximum = number of items), the percentage label
// ("12.5%"), the count label ("5/40"), the current-item label, and at the end the elapsed whole
// seconds ("批量用时:" n "秒"). Label texts change after every item; the window is repainted and
// its events processed at most every kRepaintInterval so a long batch stays responsive without
// spending its time painting.

#include "ui/busy_state.h"
#include "ui/clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;

namespace qv::ui {

/// The controls a screen reports its batch in; any of them may be null when the screen lacks it.
struct ProgressControls {
    QProgressBar* bar = nullptr;
    QLabel* percent = nullptr;
    QLabel* count = nullptr;
    QLabel* current = nullptr;
    QLabel* elapsed = nullptr; ///< the elapsed seconds at the end, for WindowProgress
};

/// Empties the controls of a batch: the bar back at 0, the labels blank.
void ClearProgress(const ProgressControls& controls);

class BatchProgress {
public:
    /// Repaints and event processing happen at most this often (milliseconds) during a batch.
    static constexpr int kRepaintInterval = 100;

    /// Marks `busy` for as long as the batch lives: its screen's handler is still running (it
    /// processes events between items), so that screen must not be deleted.
    BatchProgress(ProgressControls controls, const Clock& clock, BusyState& busy);
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    /// Starts a batch of `total` items: notes the start time, sets the bar's maximum to `total`
    /// (1 for a batch of no items, so the bar stays an empty bar) and its value to 0. The percentage is written with
    /// `percentDecimals` decimals and at least `percentIntegerDigits` integer digits ("00.0" is 1 and 2).
    void Start(int total, int percentDecimals = 1, int percentIntegerDigits = 2);

    /// Starts a further pass of the same batch over `total` items: the bar and the percentage run
    /// from 0 again, the start time stays.
    void StartPass(int total);

    /// Reports item `done` (1-based) finished; `current` goes into the current-item label
    /// (left unchanged when null text is passed).
    void Step(int done, const QString& current = QString());

    /// Ends the batch: writes `caption` + whole seconds since the start + "秒" into `label`
    /// (for example "批量用时:12秒"), repaints, and returns the seconds.
    int Finish(QLabel* label, const QString& caption = QStringLiteral("批量用时:"));

    /// The start time noted by Start.
    QDateTime StartTime() const { return m_start; }
    /// Whole seconds from the start to now on the clock.
    int ElapsedSeconds() const;

    /// The percentage text of `done` of `total` ("12.5%").
    static QString PercentText(int done, int total, int decimals, int integerDigits);

private:
    void Flush(bool force);

    BusyState::Mark m_busy;
    ProgressControls m_controls;
    const Clock& m_clock;
    QDateTime m_start;
    QElapsedTimer m_sinceRepaint;
    int m_total = 0;
    int m_percentDecimals = 1;
    int m_percentIntegerDigits = 2;
};

} // namespace qv::ui
