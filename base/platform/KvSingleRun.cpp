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

// The folder as the file system knows it: one key for every way of writing it.
QString FolderKey(const QString &dataFolder) {
    const QFileInfo info(dataFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(info.absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

}  // namespace

TSingleRun::TSingleRun(const QString &dataFolder, QObject *parent) : QObject(parent) {
    const QString stem = QDir(RuntimeFolder()).filePath(QStringLiteral("marivo-ostrel-") + FolderKey(dataFolder));
    FLockFile = stem + QStringLiteral(".lock");
    FSocketName = stem + QStringLiteral(".socket");
}

TSingleRun::~TSingleRun() = default;

bool TSingleRun::Take() {
    auto lock = std::make_unique<QLockFile>(FLockFile);
    // Only a holder that no longer lives gives the lock up, however long a run lasts.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        FLock = std::move(lock);
        Listen();
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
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
