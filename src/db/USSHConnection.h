#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "base/UObject.h"

// An SSH client with one local port forwarding: connections to 127.0.0.1:LocalPort are
// carried through the SSH server to DestHost (the SSH host unless set):DestPort. One
// background thread pumps all forwarded connections; nothing else touches the SSH session
// while it runs.
//
// Server keys are checked against a known-hosts file in the application data folder. A key
// that is not yet known is accepted only when OnUnknownServerKey answers true (the GUI sets
// it to ask the user); without it the connection is refused with a message that names the
// host and the key's fingerprint. A key that differs from the stored one is always refused.
class TSSHConnection : public TObject {
public:
    TSSHConnection();
    ~TSSHConnection() override;

    QString Host;
    int Port = 22;
    QString UserName;
    QString AuthenticationKind = QStringLiteral("Password");  // else public key
    QString KeyName;   // private key file for public-key authentication (empty: the defaults)
    QString Password;  // the password, or the key's passphrase
    int LocalPort = 4217;
    QString DestHost;  // empty: Host
    int DestPort = 0;
    // Folder of the known-hosts file; empty: GetAppDataFolder("Tavrine2").
    QString KeyStoreFolder;

    // Answers true to accept and store an unknown server key; `question` is the text to show.
    using TUnknownKeyQuestion = std::function<bool(const QString& host, const QString& fingerprint,
                                                   int bits, const QString& question)>;
    TUnknownKeyQuestion OnUnknownServerKey;
    // Asked when OnUnknownServerKey is not set (the GUI installs it once for every tunnel).
    static TUnknownKeyQuestion& DefaultUnknownServerKey();

    // Finds a free local port (from LocalPort on, 20 at most), connects and authenticates,
    // and starts forwarding. Raises on any failure, leaving nothing open.
    void OpenTunnel();
    void CloseTunnel();
    bool Connected() const { return FRunning; }

    QString KnownHostsFile() const;
    // "The authenticity of server can not be verified. ..." for a fingerprint and key size.
    static QString UnknownKeyQuestion(const QString& fingerprint, int bits);

private:
    struct TState;
    void BindLocalPort();
    void ConnectClient();
    void CheckServerKey();
    void Authenticate();
    void Pump();

    std::unique_ptr<TState> F;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FRunning{false};
};
