/*
 * Builds numeric line edits whose keys pass one of two engine number filters, and reads a box back
 * as the leading number of its text.
 */
#include "project/number_box.h"

#include "engine/text.h"
#include "files/number_reading.h"
#include "ui/key_filter.h"

namespace qv::project {

QLineEdit* NewNumberBox(const QString& objectName, NumberKeys keys, const QString& text, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(objectName);
    ui::InstallKeyFilter(box, keys == NumberKeys::Signed ? engine::FilterSignedNumberKey : engine::FilterNumberKey);
    return box;
}

double BoxValue(const QLineEdit* box)
{
    return files::LeadingNumber(box->text().toStdString());
}

} // namespace qv::project
