/*
 * Opens an SSH session and carries local TCP connections through it to a destination host and
 * port. OpenTunnel runs four steps in a fixed order: bind a loopback listening port, connect,
 * check the server key against the known-hosts file, and authenticate. It then starts one thread
 * running Pump, which polls the listening socket, the SSH socket and every forwarded socket, and
 * copies bytes both ways. The session, the listening socket and the forwards live in TState; Free
 * releases them in any state, so both a failed OpenTunnel and CloseTunnel end with nothing open.
 */
#include "db/USSHConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <mutex>
#include <vector>

#include "base/UAppFolders.h"
#include "base/UException.h"
#include "base/ULogger.h"

namespace {

// Number of consecutive local ports BindLocalPort tries, starting at LocalPort.
constexpr int PortsToTry = 20;

// ssh_init runs once per process, even when tunnels on several threads open at the same time.
void InitSsh() {
    static std::once_flag once;
    std::call_once(once, [] { ssh_init(); });
}

// Bits of a server key: from the type, or for RSA from the modulus in the key blob.
int KeyBits(ssh_key key) {
    switch (ssh_key_type(key)) {
        case SSH_KEYTYPE_ED25519:
            return 256;
        case SSH_KEYTYPE_ECDSA_P256:
            return 256;
        case SSH_KEYTYPE_ECDSA_P384:
            return 384;
        case SSH_KEYTYPE_ECDSA_P521:
            return 521;
        case SSH_KEYTYPE_RSA: {
            char* b64 = nullptr;
            // The RSA case reads the size from the public key blob because the key type alone does
            // not give it; a failed export counts as an unknown size of 0.
            if (ssh_pki_export_pubkey_base64(key, &b64) != SSH_OK || !b64) return 0;
            const QByteArray blob = QByteArray::fromBase64(QByteArray(b64));
            ssh_string_free_char(b64);
            // string type, mpint e, mpint n
            qsizetype pos = 0;
            // Reads one SSH wire-format string: a 4-byte big-endian length, then that many bytes.
            // It returns false when the length or the bytes run past the blob, so a truncated blob
            // gives 0 bits and is never read out of range.
            auto next = [&](QByteArray& out) {
                if (pos + 4 > blob.size()) return false;
                const quint32 len = (quint8(blob[pos]) << 24) | (quint8(blob[pos + 1]) << 16) |
                                    (quint8(blob[pos + 2]) << 8) | quint8(blob[pos + 3]);
                pos += 4;
                if (pos + qsizetype(len) > blob.size()) return false;
                out = blob.mid(pos, len);
                pos += len;
                return true;
            };
            QByteArray type, e, n;
            // The RSA blob holds three strings in order: the type name, the exponent e and the
            // modulus n; only n matters here.
            if (!next(type) || !next(e) || !next(n)) return 0;
            while (!n.isEmpty() && n[0] == '\0') n.remove(0, 1);
            // The loop above strips the leading zero bytes an mpint carries as a sign byte, so
            // n[0] is non-zero and the bit loop below ends.
            if (n.isEmpty()) return 0;
            // Bits are the byte count times 8, less the leading zero bits of the top byte.
            // Example: a 257-byte n beginning 0x00 becomes 256 bytes; a top byte of 0xC3 gives
            // 2048, while 0x7F gives 2047.
            int bits = int(n.size()) * 8;
            for (unsigned char top = quint8(n[0]); !(top & 0x80); top <<= 1) --bits;
            return bits;
        }
        default:
            return 0;
    }
}

// One forwarded connection: the accepted local socket paired with the SSH channel that carries it.
struct TForward {
    int Socket = -1;
    ssh_channel Channel = nullptr;
    bool Ended = false;  // the local side closed or failed: dropped after this round
};

}  // namespace

// Everything that has to be released when the tunnel closes; it is touched only by the Pump thread
// while that thread runs.
struct TSSHConnection::TState {
    ssh_session Session = nullptr;
    int ListenSocket = -1;
    std::vector<TForward> Forwards;

    // Channels go first, then their sockets, the listening socket and the session. Each handle is
    // reset afterwards, so a second call does nothing.
    void Free() {
        for (TForward& f : Forwards) {
            if (f.Channel) {
                ssh_channel_close(f.Channel);
                ssh_channel_free(f.Channel);
            }
            if (f.Socket >= 0) ::close(f.Socket);
        }
        Forwards.clear();
        if (ListenSocket >= 0) ::close(ListenSocket);
        ListenSocket = -1;
        if (Session) {
            ssh_disconnect(Session);
            ssh_free(Session);
        }
        Session = nullptr;
    }
};

TSSHConnection::TSSHConnection() : F(std::make_unique<TState>()) {}

// Stops the pump thread and frees the session, so destroying a running connection leaves no thread
// behind.
TSSHConnection::~TSSHConnection() {
    CloseTunnel();
}

QString TSSHConnection::KnownHostsFile() const {
    // With no KeyStoreFolder set, the file lives in the application data folder; a slash is added
    // only when the folder lacks one.
    const QString folder =
        KeyStoreFolder.isEmpty() ? GetAppDataFolder(QStringLiteral("Tavrine2")) : KeyStoreFolder;
    return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) +
           QStringLiteral("ssh_known_hosts");
}

// A function-local static: one handler shared by every connection in the process, empty until
// something assigns it.
TSSHConnection::TUnknownKeyQuestion& TSSHConnection::DefaultUnknownServerKey() {
    static TUnknownKeyQuestion question;
    return question;
}

QString TSSHConnection::UnknownKeyQuestion(const QString& fingerprint, int bits) {
    return QStringLiteral(
               "The authenticity of server can not be verified.\r\nFingerprint for the key "
               "received from server: ") +
           fingerprint + QStringLiteral(".\r\n") + QStringLiteral("Key length: ") +
           QString::number(bits) + QStringLiteral(" bits.\r\n") +
           QStringLiteral("Are you sure you want to continue connecting?");
}

void TSSHConnection::BindLocalPort() {
    // The tunnel listens on the loopback address only: other machines must not be able to
    // reach the database through it.
    for (int attempt = 0; attempt < PortsToTry; ++attempt) {
        // On a socket failure the loop stops at once and the throw below follows. On a bind or
        // listen failure, it moves on to the next port.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) break;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // When a port is taken, LocalPort is increased and kept. After success it holds the port
        // actually bound, which OpenTunnel logs and Pump passes as the originator port.
        addr.sin_port = htons(quint16(LocalPort));
        if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(s, 16) == 0) {
            F->ListenSocket = s;
            return;
        }
        ::close(s);
        ++LocalPort;
    }
    throw Exception(QStringLiteral("Can not use SSH tunneling: bing listen port error."));
}

void TSSHConnection::ConnectClient() {
    InitSsh();
    // The session is stored before anything can throw, so OpenTunnel's catch frees it.
    F->Session = ssh_new();
    if (!F->Session) throw Exception(QStringLiteral("Can not create an SSH session."));
    const QByteArray host = Host.toUtf8(), user = UserName.toUtf8(),
                     known = KnownHostsFile().toUtf8();
    // The global known-hosts option is pointed at a file beside our own store, so no system-wide
    // file is consulted.
    const QByteArray noGlobal = (KnownHostsFile() + QStringLiteral(".global")).toUtf8();
    // A port of zero or less means the standard SSH port 22.
    const unsigned int port = unsigned(Port > 0 ? Port : 22);
    // Seconds, as libssh reads SSH_OPTIONS_TIMEOUT.
    const long timeout = 15;
    const int no = 0;
    // Turns off reading the user's SSH configuration files, so only the options set here apply.
    ssh_options_set(F->Session, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(F->Session, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(F->Session, SSH_OPTIONS_PORT, &port);
    if (!user.isEmpty()) ssh_options_set(F->Session, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(F->Session, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(F->Session, SSH_OPTIONS_KNOWNHOSTS, known.constData());
    // Only our own key store decides which server keys are known.
    ssh_options_set(F->Session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, noGlobal.constData());
    if (ssh_connect(F->Session) != SSH_OK)
        throw Exception(QStringLiteral("Can not connect to SSH server ") + Host + u':' +
                        QString::number(port) + QStringLiteral(": ") +
                        QString::fromUtf8(ssh_get_error(F->Session)));
}

void TSSHConnection::CheckServerKey() {
    ssh_key key = nullptr;
    // The fingerprint and key size are taken before the known-hosts check so that every message
    // below can name them; if hashing fails, the fingerprint stays empty.
    if (ssh_get_server_publickey(F->Session, &key) != SSH_OK)
        throw Exception(QStringLiteral("Can not read the key of SSH server ") + Host);
    unsigned char* hash = nullptr;
    size_t hashLength = 0;
    QString fingerprint;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength) == 0) {
        char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength);
        fingerprint = QString::fromLatin1(text);
        ssh_string_free_char(text);
        ssh_clean_pubkey_hash(&hash);
    }
    const int bits = KeyBits(key);
    ssh_key_free(key);

    switch (ssh_session_is_known_server(F->Session)) {
        case SSH_KNOWN_HOSTS_OK:
            return;
        // CHANGED means the stored key for this host differs. OTHER means a key of another type is
        // stored. Both are refused without asking.
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            throw Exception(QStringLiteral("The key of SSH server ") + Host +
                            QStringLiteral(" differs from the stored one (fingerprint ") +
                            fingerprint + QStringLiteral("); the connection is refused."));
        // NOT_FOUND: the known-hosts file does not exist yet. UNKNOWN: the host is not in it. Both
        // go to the question handler.
        case SSH_KNOWN_HOSTS_NOT_FOUND:
        case SSH_KNOWN_HOSTS_UNKNOWN: {
            // A handler set on this connection wins over the process-wide default; an empty
            // handler counts as a refusal.
            const TUnknownKeyQuestion& ask =
                OnUnknownServerKey ? OnUnknownServerKey : DefaultUnknownServerKey();
            const bool accepted =
                ask && ask(Host, fingerprint, bits, UnknownKeyQuestion(fingerprint, bits));
            if (!accepted)
                throw Exception(QStringLiteral("The authenticity of SSH server ") + Host +
                                QStringLiteral(" can not be verified (key fingerprint ") +
                                fingerprint + QStringLiteral(", ") + QString::number(bits) +
                                QStringLiteral(" bits); the key was not accepted."));
            // An accepted key is written to the known-hosts file, so the next connection to this
            // host sees SSH_KNOWN_HOSTS_OK.
            if (ssh_session_update_known_hosts(F->Session) != SSH_OK)
                throw Exception(QStringLiteral("Can not store the key of SSH server ") + Host +
                                QStringLiteral(" in ") + KnownHostsFile() + QStringLiteral(": ") +
                                QString::fromUtf8(ssh_get_error(F->Session)));
            return;
        }
        case SSH_KNOWN_HOSTS_ERROR:
        default:
            throw Exception(QStringLiteral("Can not check the key of SSH server ") + Host +
                            QStringLiteral(": ") + QString::fromUtf8(ssh_get_error(F->Session)));
    }
}

void TSSHConnection::Authenticate() {
    const QByteArray password = Password.toUtf8();
    // Starts as denied, so any branch that leaves rc unset still fails the check below.
    int rc = SSH_AUTH_DENIED;
    // The comparison ignores case, so "password" also selects password authentication; any other
    // value means public-key authentication.
    if (AuthenticationKind.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0) {
        rc = ssh_userauth_password(F->Session, nullptr, password.constData());
    } else if (!KeyName.isEmpty()) {
        ssh_key key = nullptr;
        // Password serves as the key's passphrase here; an empty one is passed as null, meaning
        // the key is not encrypted.
        if (ssh_pki_import_privkey_file(KeyName.toUtf8().constData(),
                                        password.isEmpty() ? nullptr : password.constData(),
                                        nullptr, nullptr, &key) != SSH_OK)
            throw Exception(QStringLiteral("Can not read the SSH key file ") + KeyName);
        rc = ssh_userauth_publickey(F->Session, nullptr, key);
        ssh_key_free(key);
    } else {
        // With no key file named, libssh tries its default keys, and Password, if given, is their
        // passphrase.
        rc = ssh_userauth_publickey_auto(F->Session, nullptr,
                                         password.isEmpty() ? nullptr : password.constData());
    }
    if (rc != SSH_AUTH_SUCCESS)
        throw Exception(QStringLiteral("SSH authentication failed for user ") + UserName +
                        QStringLiteral(" at ") + Host + QStringLiteral(": ") +
                        QString::fromUtf8(ssh_get_error(F->Session)));
}

void TSSHConnection::OpenTunnel() {
    // An open tunnel is closed first, so reopening never leaks the old thread or session.
    CloseTunnel();
    // The port is bound before connecting, so a missing local port fails before any network
    // traffic. Any exception frees what was opened and is rethrown.
    try {
        BindLocalPort();
        ConnectClient();
        CheckServerKey();
        Authenticate();
    } catch (...) {
        F->Free();
        throw;
    }
    GlobalLog()->Debug(QStringLiteral("TSSHConnection.OpenTunnel: 127.0.0.1:") +
                       QString::number(LocalPort) + QStringLiteral(" -> ") + Host + u':' +
                       QString::number(Port) + QStringLiteral(" -> ") +
                       (DestHost.isEmpty() ? Host : DestHost) + u':' + QString::number(DestPort));
    // FStop is reset before the thread starts; otherwise a stop left from an earlier CloseTunnel
    // would end Pump at once.
    FStop = false;
    FRunning = true;
    FThread = std::thread([this] { Pump(); });
}

void TSSHConnection::CloseTunnel() {
    // The thread is joined before Free because Pump uses the session and the sockets until it
    // returns.
    if (FThread.joinable()) {
        FStop = true;
        FThread.join();
    }
    FRunning = false;
    F->Free();
}

void TSSHConnection::Pump() {
    // An empty DestHost means the destination is the SSH server itself.
    const QByteArray destHost = (DestHost.isEmpty() ? Host : DestHost).toUtf8();
    std::vector<char> buffer(32 * 1024);
    std::vector<pollfd> fds;
    // Closes one forward and erases it from Forwards. Callers walk the vector from the end, so
    // erasing never shifts an entry they have not yet visited.
    auto drop = [&](size_t i) {
        TForward& f = F->Forwards[i];
        if (f.Channel) {
            ssh_channel_send_eof(f.Channel);
            ssh_channel_close(f.Channel);
            ssh_channel_free(f.Channel);
        }
        ::close(f.Socket);
        F->Forwards.erase(F->Forwards.begin() + qsizetype(i));
    };
    // Loops until every byte is sent, because send may take only part. MSG_NOSIGNAL makes a closed
    // peer return an error instead of raising SIGPIPE; EINTR is retried.
    auto sendAll = [](int socket, const char* data, int length) {
        while (length > 0) {
            const ssize_t sent = ::send(socket, data, size_t(length), MSG_NOSIGNAL);
            if (sent <= 0) {
                if (sent < 0 && errno == EINTR) continue;
                return false;
            }
            data += sent;
            length -= int(sent);
        }
        return true;
    };
    while (!FStop) {
        // 1. Wait for the listening socket, the SSH socket and every forwarded socket.
        fds.clear();
        // The fds layout is fixed: index 0 is the listener, 1 is the SSH socket, and from 2 on
        // come the forwards in Forwards order.
        fds.push_back({F->ListenSocket, POLLIN, 0});
        fds.push_back({ssh_get_fd(F->Session), POLLIN, 0});
        for (const TForward& f : F->Forwards) fds.push_back({f.Socket, POLLIN, 0});
        // The 50 ms timeout bounds how long a stop request waits. Poll errors other than EINTR end
        // the pump.
        if (::poll(fds.data(), nfds_t(fds.size()), 50) < 0 && errno != EINTR) break;
        // A lost SSH connection ends the loop; FRunning then turns false, so Connected reports it
        // while the thread is still joinable.
        if (!ssh_is_connected(F->Session)) break;
        // 2. A new local connection gets its own channel to the destination.
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(F->ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                ssh_channel channel = ssh_channel_new(F->Session);
                // The channel's originator is given as the loopback address and the bound local
                // port.
                if (channel && ssh_channel_open_forward(channel, destHost.constData(), DestPort,
                                                        "127.0.0.1", LocalPort) == SSH_OK) {
                    F->Forwards.push_back({client, channel});
                } else {
                    GlobalLog()->Error(
                        QStringLiteral("TSSHConnection: can not open the forwarding channel: ") +
                        QString::fromUtf8(ssh_get_error(F->Session)));
                    // On failure the accepted client is closed at once, so that client sees its
                    // connection end.
                    if (channel) ssh_channel_free(channel);
                    ::close(client);
                }
            }
        }
        // 3. Local bytes go into their channel.
        for (size_t i = 2; i < fds.size(); ++i) {
            // Hang-up and error also lead to recv, which then returns 0 or less and marks the
            // forward ended.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t index = i - 2;
            // A forward accepted in this round has no fds entry yet; the index and socket check
            // keeps each fds entry paired with its own forward.
            if (index >= F->Forwards.size() || F->Forwards[index].Socket != fds[i].fd) continue;
            const ssize_t got = ::recv(fds[i].fd, buffer.data(), buffer.size(), 0);
            // A recv of 0 (local side closed), a recv error or a failed channel write all end the
            // forward. It is dropped after the loop so the indices stay valid during it.
            if (got <= 0 ||
                ssh_channel_write(F->Forwards[index].Channel, buffer.data(), uint32_t(got)) < 0)
                F->Forwards[index].Ended = true;
        }
        for (size_t i = F->Forwards.size(); i-- > 0;)
            if (F->Forwards[i].Ended) drop(i);
        // 4. Channel bytes go back to their local socket.
        for (size_t i = F->Forwards.size(); i-- > 0;) {
            TForward& f = F->Forwards[i];
            bool alive = true;
            for (;;) {
                // ssh_channel_poll gives the number of bytes waiting, 0 for none, or SSH_EOF or
                // SSH_ERROR. The inner loop drains every waiting byte before moving to the next
                // forward.
                const int ready = ssh_channel_poll(f.Channel, 0);
                if (ready == SSH_ERROR || (ready == SSH_EOF)) {
                    alive = false;
                    break;
                }
                if (ready <= 0) break;
                // A zero timeout: the read never blocks the pump.
                const int n = ssh_channel_read_nonblocking(f.Channel, buffer.data(),
                                                           uint32_t(buffer.size()), 0);
                if (n < 0 || !sendAll(f.Socket, buffer.data(), n)) {
                    alive = false;
                    break;
                }
                if (n == 0) break;
            }
            // A channel closed by the server is dropped, as is one whose data could not be read or
            // delivered.
            if (!alive || ssh_channel_is_closed(f.Channel)) drop(i);
        }
    }
    // Reached both on a stop request and when the session or poll fails.
    FRunning = false;
}
