/*
 * Shows the progress of a batch in the controls a screen hands over, any of which may be missing.
 * Start notes the start time and begins the first pass; StartPass resets the bar for a further
 * pass; Step reports each finished item; Finish writes the elapsed seconds. Every update ends in
 * Flush, which processes pending events only when forced or once the repaint interval has passed.
 */
#include "ui/batch_progress.h"

#include "engine/text.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace qv::ui {

void ClearProgress(const ProgressControls& controls)
{
    if (controls.bar)
        controls.bar->setValue(0);
    // The elapsed label is cleared too, although only Finish ever writes one.
    for (QLabel* label : { controls.percent, controls.count, controls.current, controls.elapsed })
        if (label)
            label->clear();
}

BatchProgress::BatchProgress(ProgressControls controls, const Clock& clock, BusyState& busy)
    : m_busy(busy), m_controls(controls), m_clock(clock)
{
}

void BatchProgress::Start(int total, int percentDecimals, int percentIntegerDigits)
{
    // The start time is taken only here, so a further pass keeps counting from the first.
    m_start = m_clock.Now();
    m_percentDecimals = percentDecimals;
    m_percentIntegerDigits = percentIntegerDigits;
    StartPass(total);
}

void BatchProgress::StartPass(int total)
{
    m_total = total;
    if (m_controls.bar) {
        m_controls.bar->setMinimum(0);
        // A bar whose maximum is 0 shows Qt's busy indicator and keeps it after the batch: a batch
        // of no items gets an empty bar instead.
        m_controls.bar->setMaximum(std::max(total, 1));
        m_controls.bar->setValue(0);
    }
    m_sinceRepaint.start();
    // A forced flush shows the empty bar at once, before the first item finishes.
    Flush(true);
}

void BatchProgress::Step(int done, const QString& current)
{
    if (m_controls.bar)
        m_controls.bar->setValue(std::min(done, m_controls.bar->maximum()));
    if (m_controls.percent)
        m_controls.percent->setText(PercentText(done, m_total, m_percentDecimals, m_percentIntegerDigits));
    if (m_controls.count)
        m_controls.count->setText(QString::number(done) + QLatin1Char('/') + QString::number(m_total));
    // A null text keeps the last item's name; an empty but non-null text clears it.
    if (m_controls.current && !current.isNull())
        m_controls.current->setText(current);
    Flush(false);
}

int BatchProgress::Finish(QLabel* label, const QString& caption)
{
    const int seconds = ElapsedSeconds();
    if (label)
        label->setText(caption + QString::number(seconds) + QStringLiteral("秒"));
    // Forced so the final texts appear even when the last flush was under the interval ago.
    Flush(true);
    return seconds;
}

int BatchProgress::ElapsedSeconds() const
{
    // secsTo counts whole seconds between the two times on the injected clock.
    return static_cast<int>(m_start.secsTo(m_clock.Now()));
}

QString BatchProgress::PercentText(int done, int total, int decimals, int integerDigits)
{
    // A total of 0 gives 0% instead of dividing by zero; 5 of 40 gives 12.5.
    const double percent = total > 0 ? 100.0 * done / total : 0.0;
    return QString::fromStdString(engine::FixedText(percent, integerDigits, decimals)) + QLatin1Char('%');
}

void BatchProgress::Flush(bool force)
{
    // Between forced flushes, steps closer than kRepaintInterval milliseconds apart skip event
    // processing.
    if (!force && m_sinceRepaint.elapsed() < kRepaintInterval)
        return;
    m_sinceRepaint.restart();
    QCoreApplication::processEvents();
}

} // namespace qv::ui
