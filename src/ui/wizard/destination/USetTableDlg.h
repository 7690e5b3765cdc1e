#pragma once

#include "ui/wizard/frame/UWizardDlg.h"

// The destination page: schema, table (with New Table and Refresh), load type and update
// key, the SQL file that may receive the statements instead, and the map of the file's
// columns onto the table's fields.
class TSetTableDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TSetTableDlg(QWidget* parent = nullptr);
    QWidget* FirstControl() const override;
};
