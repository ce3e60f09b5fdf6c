#pragma once
// Pieces both bridge screens build their windows from.

#include "engine/progress.h"
#include "ui/batch_progress.h"
#include "ui/services.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace qv::bridge {

/// Puts captioned boxes side by side into `row` of `grid`: caption, box, caption, box …
void AddBoxRow(QGridLayout* grid, int row, std::initializer_list<std::pair<QString, QWidget*>> boxes);

/// An input box that can be edited and is white, or is read-only and grey (the button face).
void SetBoxOpen(QLineEdit* box, bool open);

/// The pier counter of a drawing run: QZH shows each pier's station, QXH `numberText(done, total)`.
/// The window is repainted now and then, and the screen counts as busy while it lives.
class PierCounter final : public engine::Progress {
public:
    using NumberText = std::function<QString(std::int64_t done, std::int64_t total)>;
    PierCounter(QLineEdit* station, QLineEdit* number, ui::Services& services, NumberText numberText);
    void Start(std::int64_t total) override { StartPass(total); }
    void StartPass(std::int64_t total) override;
    void Step(std::int64_t done, std::string_view current) override;
    void Finish() override { }
    /// Piers done in the latest pass.
    std::int64_t Done() const { return m_done; }

private:
    QLineEdit* m_station;
    QLineEdit* m_number;
    NumberText m_numberText;
    std::int64_t m_total = 0;
    std::int64_t m_done = 0;
    ui::BatchProgress m_batch;
};

} // namespace qv::bridge
