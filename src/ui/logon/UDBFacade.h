#pragma once

#include <QString>

class TDBObjectFactory;

// Logon, logoff and the connected state of the destination database, over the
// application's destination DB object factory. The logon dialog may ask for another kind;
// the factory is then replaced by one of that kind and its dialog shown.
class TDBFacade {
public:
    // The destination factory of the application (null without an application object).
    TDBObjectFactory* Factory() const;
    // Closes the connection and its tunnel, shows the logon dialog (of the kind the user
    // last chose); true when connected.
    bool Logon();
    // True when the connection is closed afterwards.
    bool Logoff();
    bool IsConnected() const;

    // The kinds whose logon dialog is registered.
    static bool HasLogonForm(const QString& kind);

private:
    TDBObjectFactory* Replace(TDBObjectFactory* factory, const QString& kind);
};
