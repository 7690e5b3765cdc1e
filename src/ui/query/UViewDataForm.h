#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class TDBObjectFactory;
class TPanDBGrid;
class TQueryResultModel;

// "View Data": the rows of a statement in a grid with a navigator and the number of
// records, read from the server as the grid scrolls. Modal; the query closes with it.
class TViewDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewDataForm(QWidget* parent = nullptr);
    ~TViewDataForm() override;

    // Opens the statement on the factory's connection (rows counted where the kind can);
    // raises the database's error when it cannot be opened.
    void Open(TDBObjectFactory* factory, const QString& sql);
    // Open, then modal; the query is closed afterwards.
    void Execute(TDBObjectFactory* factory, const QString& sql);

    TQueryResultModel* Result() const { return FModel.get(); }
    QString CountText() const;

private:
    QLabel* FCount;
    TPanDBGrid* FGrid;
    std::unique_ptr<TQueryResultModel> FModel;
};
