#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TCodeEditor;

// "Sql Message": a message line above an SQL text, and "Close". The create-table dialog
// shows with it the outcome of its statement.
class TSqlMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TSqlMessageForm(QWidget* parent = nullptr);

    void SetSql(const QString& sql);
    QString Sql() const;
    void SetMessage(const QString& message, bool error = false);
    QString Message() const;
    bool IsError() const { return FError; }

private:
    QLabel* FMessage;
    TCodeEditor* FSql;
    bool FError = false;
};
