#include "base/platform/KvSingleRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray ComeForwardRequest = "come forward\n";
const QByteArray ComeForwardAnswer = "forward\n";
// A request is one short line: whoever sends more is not a start of this program.
constexpr qint64 MaxRequestBytes = 64;

QString RuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

// The folder as the file system knows it: one name for every way of writing it.
QString CanonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString FolderKey(const QString &folder) {
    return QString::fromLatin1(
        QCryptographicHash::hash(CanonicalFolder(folder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The lock's file is made in its folder as it is: none where the folder is missing (the start
// tells that itself) or cannot be written.
enum class TLockResult { Taken, Held, NoLock };

TLockResult TakeLock(const QString &file, std::unique_ptr<QLockFile> &out) {
    auto lock = std::make_unique<QLockFile>(file);
    // Only a holder that no longer lives gives the lock up, however long a run lasts.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        out = std::move(lock);
        return TLockResult::Taken;
    }
    return lock->error() == QLockFile::LockFailedError ? TLockResult::Held : TLockResult::NoLock;
}

}  // namespace

TSingleRun::TSingleRun(const QString &dataFolder, const QString &settingsFolder, QObject *parent)
    : QObject(parent) {
    // In the folders themselves: no environment variable and no account gives a start
    // another place to look.
    FDataLockFile = QDir(CanonicalFolder(dataFolder)).filePath(QStringLiteral("Marivo.lock"));
    FUserLockFile = QDir(CanonicalFolder(settingsFolder)).filePath(QStringLiteral("Marivo.lock"));
    // Only to bring a run forward, which works for the same user alone: the user's own folder,
    // one socket per settings.
    FSocketName = QDir(RuntimeFolder()).filePath(QStringLiteral("marivo-ostrel-") + FolderKey(settingsFolder) +
                                                 QStringLiteral(".socket"));
}

TSingleRun::~TSingleRun() = default;

bool TSingleRun::Take() {
    // The data folder first: a second start on it is told so, whoever holds it.
    std::unique_ptr<QLockFile> data, user;
    if (TakeLock(FDataLockFile, data) == TLockResult::Held) {
        FHolder = THolder::DataFolder;
        return false;
    }
    if (TakeLock(FUserLockFile, user) == TLockResult::Held) {
        FHolder = THolder::User;
        return false;  // the data folder's lock goes with `data`
    }
    FHolder = THolder::None;
    FDataLock = std::move(data);
    FUserLock = std::move(user);
    Listen();
    return true;
}

void TSingleRun::Listen() {
    // The lock is ours: a socket left there belongs to a run that ended without removing it.
    QLocalServer::removeServer(FSocketName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleRun::Answer);
    // Without the socket a later start still finds the lock and ends; it only cannot bring
    // this run's window forward.
    FServer->listen(FSocketName);
}

void TSingleRun::Answer() {
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxRequestBytes) socket->abort();
                return;
            }
            if (socket->readLine(MaxRequestBytes + 1) == ComeForwardRequest) {
                if (OnComeForward) OnComeForward();
                socket->write(ComeForwardAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

bool TSingleRun::AskHolderToComeForward(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(FSocketName);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(ComeForwardRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine(MaxRequestBytes + 1) == ComeForwardAnswer;
}
