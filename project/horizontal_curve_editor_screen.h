#pragma once
// The horizontal-curve editor 平曲线: appends line elements to 平曲线参数.txt as typed and prepares
// the next element from the end point of the one just added.

#include "project/horizontal_curve_editor.h"

#include <QWidget>

#include <array>

class QLineEdit;

namespace qv::project {

struct AppContext;
class ParameterList;

class HorizontalCurveEditorScreen : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalCurveEditorScreen(AppContext& context, QWidget* parent = nullptr);

private:
    QString File() const;
    ElementTexts Boxes() const;
    void SetBoxes(const ElementTexts& texts);
    void ComputeRadiusFromA();
    void AddElement();

    AppContext& m_context;
    std::array<QLineEdit*, kElementBoxCount> m_boxes {};
    ParameterList* m_records = nullptr;
};

} // namespace qv::project
