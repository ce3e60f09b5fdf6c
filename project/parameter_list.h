#pragma once
// The list of stored records that the horizontal- and vertical-curve editors show: a drop-down with
// one entry per line of the parameter file, a label with position/count, and the 输入 check box
// that keeps the boxes from being overwritten when an entry is chosen.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;

namespace qv::project {

class ParameterList : public QObject {
    Q_OBJECT
public:
    /// Makes the row of the drop-down "Combo1" (wide enough for `minimumContents` characters), the
    /// position label `positionName` and the 输入 check box "Check1". `fill` receives the chosen line
    /// split into `fieldCount` texts.
    ParameterList(int fieldCount, int minimumContents, const QString& positionName,
        std::function<void(const QStringList& fields)> fill, QObject* parent = nullptr);

    /// The row, for the screen's layout to take.
    QHBoxLayout* Row() const { return m_row; }

    /// Opening the screen: when the file exists, 输入 is cleared, every line is listed and entry 1 is
    /// chosen (filling the boxes); when it does not, 输入 is ticked and the list stays empty.
    void Open(const QString& file);
    /// After an append: lists the lines again and chooses entry 1 (filling the boxes unless 输入 is
    /// ticked). A missing file leaves the list as it is. Choosing an entry by hand while 输入 is
    /// ticked changes nothing.
    void Reload(const QString& file);

private:
    /// Lists the file's lines; false when the file does not exist.
    bool List(const QString& file);
    /// Shows entry `index` as chosen with its position; fills the boxes unless 输入 is ticked.
    void Select(int index);

    QComboBox* m_combo;
    QLabel* m_position;
    QCheckBox* m_inputMode;
    QHBoxLayout* m_row;
    int m_fieldCount;
    std::function<void(const QStringList&)> m_fill;
};

} // namespace qv::project
