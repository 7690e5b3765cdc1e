#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class TDestTableOptions;
class TDestTableView;

// The table part of a table destination: table, load type, update key, SQL file and its
// encoding.
class TDestTableController : public TDataConvertController {
public:
    TDestTableOptions* TableOptions() const;
    TDestTableView* TableView() const;

protected:
    void SaveControls() override;
    // Schema, table (its update keys), load type (the key's visibility), update key, SQL
    // file flag (the file controls' state), SQL file, encoding.
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
