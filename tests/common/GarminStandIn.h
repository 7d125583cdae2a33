// The GPS receiver stand-in (tools/garminstub) as a child process of a test: started on a
// pseudo-terminal reached through a link, commanded through its standard input, and watched
// through the lines it prints. It ends when the test closes its input, and with the test
// process however that ends. Needs MARIVO_GARMINSTUB_PATH.
#pragma once

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

class TGarminStandIn {
public:
    explicit TGarminStandIn(QString link) : FLink(std::move(link)) {}
    ~TGarminStandIn() { Stop(); }
    TGarminStandIn(const TGarminStandIn &) = delete;
    TGarminStandIn &operator=(const TGarminStandIn &) = delete;

    const QString &Link() const { return FLink; }

    // Starts it (extra: further options) and waits until its line is there.
    bool Start(const QStringList &extra = {}) {
        FProcess = std::make_unique<QProcess>();
        FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(*FProcess);
        QObject::connect(FProcess.get(), &QProcess::readyReadStandardOutput, [this] { Collect(); });
        FProcess->start(QStringLiteral(MARIVO_GARMINSTUB_PATH),
                        QStringList{QStringLiteral("--link"), FLink, QStringLiteral("--control")} + extra);
        if (!FProcess->waitForStarted(WaitMs)) return false;
        return WaitFor(QStringLiteral("ready"));
    }
    // Ends it by closing its input, as the end of the test process would.
    void Stop() {
        if (!FProcess) return;
        FProcess->closeWriteChannel();
        if (!FProcess->waitForFinished(WaitMs)) {
            FProcess->kill();
            FProcess->waitForFinished(WaitMs);
        }
        FProcess.reset();
    }
    bool Running() const { return FProcess && FProcess->state() == QProcess::Running; }

    // "nak", "drop", "badsum", "silent", "talk".
    void Command(const QString &word) {
        if (FProcess) FProcess->write((word + QLatin1Char('\n')).toUtf8());
    }
    // Waits, letting events through, until a line starting with start was printed since the
    // last Forget; false after the wait.
    bool WaitFor(const QString &start, int ms = WaitMs) {
        QDeadlineTimer deadline(ms);
        while (!Seen(start)) {
            if (deadline.hasExpired() || !FProcess) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            FProcess->waitForReadyRead(20);
            Collect();
        }
        return true;
    }
    bool Seen(const QString &start) const {
        for (const QString &line : FLines)
            if (line.startsWith(start)) return true;
        return false;
    }
    int Count(const QString &start) const {
        int n = 0;
        for (const QString &line : FLines) n += line.startsWith(start);
        return n;
    }
    const QStringList &Lines() const { return FLines; }
    void Forget() { FLines.clear(); }

private:
    static constexpr int WaitMs = testsupport::PatientWaitMs;

    void Collect() {
        if (!FProcess) return;
        while (FProcess->canReadLine()) FLines << QString::fromUtf8(FProcess->readLine()).trimmed();
    }

    QString FLink;
    std::unique_ptr<QProcess> FProcess;
    QStringList FLines;
};

}  // namespace testsupport
