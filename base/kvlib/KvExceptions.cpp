#include "base/kvlib/KvExceptions.h"

#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvStrings.h"

#include <KvLibNav6/KvLib.h>

#include <QThread>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <signal.h>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

TExceptionListener &Listener() {
    static TExceptionListener listener;
    return listener;
}

std::terminate_handler PreviousTerminate = nullptr;
bool Installed = false;
// SIGABRT: an assertion, a fatal Qt message, the C library's heap checks.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction PreviousActions[std::size(FatalSignals)];

// A stack overflow leaves no room on the thread's own stack for the handler of the SIGSEGV
// it raises: the handler runs on this one, made before any signal. One thread has it, the
// one that installs the reporting (the program's main thread, where the window, its event
// handlers and the readers they call run); a thread without one that overflows still ends
// by its signal, without the log's line.
alignas(64) char SignalStack[64 * 1024];
stack_t PreviousSignalStack{};
bool SignalStackSet = false;

QString Demangle(const char *name) {
    if (!name) return QStringLiteral("(unknown)");
    int status = 0;
    char *plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString result = QString::fromUtf8(status == 0 && plain ? plain : name);
    std::free(plain);
    return result;
}

// The thread identifier the library's handler files raised exceptions under.
uint32_t CurrentThreadId() {
    return uint32_t(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

void OnTerminate() {
    if (std::current_exception()) {
        try {
            throw;
        } catch (...) {
            ReportCurrentException();
        }
        // The log has the exception's line; the abort that follows adds none of its own.
        std::signal(SIGABRT, SIG_DFL);
    }
    if (PreviousTerminate) PreviousTerminate();
    std::abort();
}

// Found before any signal: its first use would construct it, inside the signal.
IExceptionHandler *SignalReportTarget = nullptr;

void OnFatalSignal(int signo, siginfo_t *info, void *) {
    // Only what is safe inside a signal: the handler's line (written without a lock or an
    // allocation), then the default action, which ends the program whatever state it is in.
    if (SignalReportTarget) SignalReportTarget->ExceptionObjectCreated(info);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

}  // namespace

void ReportException(const QString &className, const QString &message) noexcept {
    try {
        IExceptionHandler *handler = ExceptionHandlerGet();
        handler->ExceptionRaised(StrW(className), StrW(message));
        handler->HandleException(CurrentThreadId());
        if (Listener()) Listener()(className, message);
    } catch (...) {
        // Reporting must never raise on its own; nothing is left to tell.
    }
}

void ReportCurrentException() noexcept {
    QString className;
    QString message;
    try {
        throw;
    } catch (const Exception &e) {
        className = Demangle(typeid(e).name());
        message = e.Message();
    } catch (const std::exception &e) {
        className = Demangle(typeid(e).name());
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Any other thrown value: its type is all there is to tell.
        className = Demangle(abi::__cxa_current_exception_type()
                                 ? abi::__cxa_current_exception_type()->name()
                                 : nullptr);
    }
    ReportException(className, message);
}

TExceptionListener SetExceptionListener(TExceptionListener listener) {
    TExceptionListener previous = std::move(Listener());
    Listener() = std::move(listener);
    return previous;
}

bool CrashLeftToSanitizer(int signo) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool sanitized = true;
#else
    constexpr bool sanitized = false;
#endif
#else
    constexpr bool sanitized = false;
#endif
    // The faults it catches with their stack; an abort keeps the program's line.
    return sanitized && (signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE);
}

void InstallExceptionReporting() {
    if (Installed) return;
    Installed = true;
    PreviousTerminate = std::set_terminate(OnTerminate);
    SignalReportTarget = ExceptionHandlerGet();
    // The handler is a static of the core library that ends among the statics at exit, also
    // when main returns early without uninstalling: the hooks that read it go before it, as
    // what is registered after a static was made runs before that static ends.
    static const bool exitHook = std::atexit(UninstallExceptionReporting) == 0;
    (void)exitHook;
    stack_t own{};
    own.ss_sp = SignalStack;
    own.ss_size = sizeof SignalStack;
    SignalStackSet = ::sigaltstack(&own, &PreviousSignalStack) == 0;
    for (size_t i = 0; i < std::size(FatalSignals); ++i) {
        if (CrashLeftToSanitizer(FatalSignals[i])) continue;
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(FatalSignals[i], &action, &PreviousActions[i]);
    }
}

void UninstallExceptionReporting() {
    if (!Installed) return;
    Installed = false;
    for (size_t i = 0; i < std::size(FatalSignals); ++i)
        if (!CrashLeftToSanitizer(FatalSignals[i])) sigaction(FatalSignals[i], &PreviousActions[i], nullptr);
    // Only where it was set, and only while it is not the stack a handler runs on.
    stack_t current{};
    if (SignalStackSet && ::sigaltstack(nullptr, &current) == 0 && current.ss_sp == SignalStack &&
        !(current.ss_flags & SS_ONSTACK))
        ::sigaltstack(&PreviousSignalStack, nullptr);
    SignalStackSet = false;
    std::set_terminate(PreviousTerminate);
    PreviousTerminate = nullptr;
}

TReportingApplication::TReportingApplication(int &argc, char **argv) : QApplication(argc, argv) {
    // QApplication took the whole locale from the environment; a decimal comma there would
    // turn "52.5" into "52,5" in every printf and make strtod stop at the point.
    std::setlocale(LC_NUMERIC, "C");
}

bool TReportingApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
