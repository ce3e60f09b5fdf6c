#pragma once
// Numeric input boxes of the editors and calculation screens: a line edit whose keys pass the
// engine's number-key filter and whose value is the leading number of its text (empty reads 0).

#include <QLineEdit>
#include <QString>

namespace qv::project {

enum class NumberKeys { Signed, Unsigned };

/// A box named `objectName` holding `text`, filtering its keys with FilterSignedNumberKey
/// (Signed) or FilterNumberKey (Unsigned).
QLineEdit* NewNumberBox(const QString& objectName, NumberKeys keys, const QString& text = {},
                        QWidget* parent = nullptr);

/// The leading number of the box's text; 0 for an empty or non-numeric text.
double BoxValue(const QLineEdit* box);

} // namespace qv::project
