// The process-wide exception handler and its plain-text log.
#include "kernel/KvInternal.h"
#include "KvLibNav6/KvLib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A line built in a buffer of its own, for the one place where nothing may be allocated.
class TSignalLine {
public:
    void Text(const char *text) {
        while (*text && FSize < sizeof FText) FText[FSize++] = *text++;
    }
    void Number(uint64_t value, int width = 1) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 20);
        for (; n < width && n < 20; ++n) digits[n] = '0';
        while (n > 0 && FSize < sizeof FText) FText[FSize++] = digits[--n];
    }
    // The time in UTC: the local zone would need the time-zone database, which is not read
    // inside a signal.
    void UtcTime(const timespec &t) {
        const int64_t days = t.tv_sec / 86400, seconds = t.tv_sec % 86400;
        // Days since 1970-01-01 to the civil date.
        const int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
        const int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
        const int64_t year = yoe + era * 400 + (month <= 2);
        Number(uint64_t(year), 4);
        Text("-");
        Number(uint64_t(month), 2);
        Text("-");
        Number(uint64_t(day), 2);
        Text("T");
        Number(uint64_t(seconds / 3600), 2);
        Text(":");
        Number(uint64_t(seconds / 60 % 60), 2);
        Text(":");
        Number(uint64_t(seconds % 60), 2);
        Text(".");
        Number(uint64_t(t.tv_nsec / 1000000), 3);
        Text("Z");
    }
    const char *Data() const { return FText; }
    size_t Size() const { return FSize; }

private:
    char FText[160];
    size_t FSize = 0;
};

struct TRaised {
    QString ClassName;
    QString Message;
};

class TExceptionHandler final : public IExceptionHandler {
public:
    void HandleException(uint32_t threadId) override {
        TRaised last;
        {
            QMutexLocker lock(&FMutex);
            // Taken, not copied: a later report without a new raise must not repeat it.
            auto it = FLastRaised.find(threadId);
            if (it != FLastRaised.end()) {
                last = it->second;
                FLastRaised.erase(it);
            }
        }
        if (last.ClassName.isEmpty()) last.ClassName = QStringLiteral("(unknown)");
        WriteLine(threadId, QStringLiteral("Unhandled ") + last.ClassName, last.Message);
    }

    void ExceptionObjectCreated(void *osExceptionRecord) override {
        // On this platform the record is the siginfo_t of a fatal signal, and this runs in its
        // handler: the signal may have struck inside the allocator or with FMutex held, so
        // nothing here allocates, locks or formats through Qt. The log's name was made ready
        // when it was set; a log that would make the write wait (a pipe) gets nothing.
        const char *path = FSignalLogPath.load(std::memory_order_acquire);
        if (!path) return;
        TSignalLine line;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        line.UtcTime(now);
        line.Text("\tthread ");
        line.Number(uint32_t(::pthread_self()));  // as QThread::currentThreadId gives it
        line.Text("\tFatal signal");
        if (osExceptionRecord) {
            line.Text(" ");
            line.Number(uint64_t(static_cast<const siginfo_t *>(osExceptionRecord)->si_signo));
        }
        line.Text("\n");
        const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) return;
        for (size_t done = 0; done < line.Size();) {
            const ssize_t n = ::write(fd, line.Data() + done, line.Size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::close(fd);
    }

    void ExceptionRaised(const TStrWRec &className, const TStrWRec &message) override {
        // Remembered, not logged: most raises are caught by the program itself; the log
        // gets the one that reaches HandleException.
        QMutexLocker lock(&FMutex);
        FLastRaised[CurrentThreadId()] = {kv::ToQString(className), kv::ToQString(message)};
    }

    const TStrWRec *LogFileName() {
        QMutexLocker lock(&FMutex);
        return FLogFileText.Get();
    }

    void SetLogFileName(const QString &file) {
        QMutexLocker lock(&FMutex);
        FLogFile = file;
        FLogFileText.Set(file);
        // Kept while the handler lives: a signal may be reading an earlier one.
        const QByteArray name = QFile::encodeName(file);
        FSignalLogPaths.push_back(std::make_unique<char[]>(size_t(name.size()) + 1));
        std::copy(name.constData(), name.constData() + name.size() + 1, FSignalLogPaths.back().get());
        FSignalLogPath.store(FSignalLogPaths.back().get(), std::memory_order_release);
    }

    TExceptionHandler() {
        SetLogFileName(QDir::tempPath() + QStringLiteral("/KvLibNav6.exceptions.log"));
    }

private:
    static uint32_t CurrentThreadId() {
        return uint32_t(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    }

    void WriteLine(uint32_t threadId, const QString &what, const QString &message) {
        QMutexLocker lock(&FMutex);
        QFile file(FLogFile);
        if (!file.open(QIODevice::Append | QIODevice::Text)) return;  // nowhere to report to
        QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
                       QStringLiteral("\tthread %1\t").arg(threadId) + what;
        if (!message.isEmpty()) line += QStringLiteral("\t") + QString(message).replace('\n', ' ');
        file.write(line.toUtf8() + '\n');
    }

    QMutex FMutex;
    std::map<uint32_t, TRaised> FLastRaised;
    QString FLogFile;
    kv::TOwnedText FLogFileText;
    std::vector<std::unique_ptr<char[]>> FSignalLogPaths;
    std::atomic<const char *> FSignalLogPath{nullptr};
};

TExceptionHandler &Handler() {
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

IExceptionHandler *ExceptionHandlerGet() {
    return &Handler();
}

const TStrWRec *GetExceptionLogFileName() {
    return Handler().LogFileName();
}

void SetExceptionLogFileName(const TStrWRec &file) {
    Handler().SetLogFileName(kv::ToQString(file));
}
