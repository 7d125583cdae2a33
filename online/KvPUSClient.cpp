/*
 * Drives one update-server command at a time. A Request method stores the command, its GUIDs and
 * form text, SendRequest posts the encoded form through the IPUSHttp transport, and the response
 * chunks feed FParser, whose events come back here as version, history and file callbacks.
 * Downloads are written as .part files in the download folder and hashed while written. They get
 * their final names only when an update-file command ended without error; any other ending deletes
 * them. Commands end in FinishCommand, which stops the transport, clears FCommand and the part
 * files, then calls OnCommandDone; Abort does the same without the callback.
 */
#include "online/KvPUSClient.h"

#include "online/KvPUSClientTexts.h"

#include "base/kvlib/KvProgInfo.h"
#include "base/registry/KvRegistry.h"

#include <KvLibNav6/KvAppReg.h>

#include <QDir>
#include <algorithm>

namespace {

QByteArray UserAgent() {
    // The agent is the program title, a space and the version's top byte: a version of 0x05010203
    // gives the title followed by " 5".
    return (ProgInfoGetTitle() + u' ' + QString::number(uint32_t(ProgInfoGetVersion()) >> 24)).toUtf8();
}

bool IsAscii(const QByteArray &text) {
    // Empty text counts as ASCII; SendRequest only asserts this.
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return uint8_t(c) < 0x80; });
}

}  // namespace

TPUSClient::TPUSClient(QObject *owner, std::unique_ptr<IPUSHttp> http) : QObject(owner), FHttp(std::move(http)) {
    // Without an injected transport the client builds its own, so FHttp is never null afterwards.
    if (!FHttp) FHttp = std::make_unique<TPUSHttpQt>();
    URL = ServiceURL();
    FHttp->OnDocData = [this](const QByteArray &chunk) { FParser.Feed(chunk, FHttp->StatusCode()); };
    FHttp->OnSendData = [this](int64_t sent, int64_t total) {
        if (OnUploadProgress) OnUploadProgress(sent, total);
    };
    FHttp->OnRequestDone = [this](uint16_t error) { RequestDone(error); };
    WireParser();
}

TPUSClient::~TPUSClient() {
    // Callbacks are cleared before Abort so that nothing the transport still delivers reaches a
    // client being destroyed; DropFiles then deletes unfinished parts, and OnCommandDone is not
    // called.
    FHttp->OnDocData = nullptr;
    FHttp->OnRequestDone = nullptr;
    FHttp->OnSendData = nullptr;
    FHttp->Abort();
    DropFiles();
}

QString TPUSClient::ServiceURL() {
    QString base;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, QStringLiteral("Services"), RegName(u"BaseURL"), QString(),
                     base);
    // Surrounding spaces and every trailing slash are removed, so "base//" gives
    // "base/pus/pus.php"; an empty setting gives an empty URL, which SendRequest reports as
    // NoConnection without posting.
    base = base.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    return base.isEmpty() ? QString() : base + QStringLiteral("/pus/pus.php");
}

void TPUSClient::SetDownloadFolder(const QString &folder) {
    FDownloadFolder = folder;
    // File names are appended straight after the folder, so it needs a trailing slash; an empty
    // folder stays empty, and files then go to the working directory.
    if (!FDownloadFolder.isEmpty() && !FDownloadFolder.endsWith(u'/')) FDownloadFolder += u'/';
}

void TPUSClient::WireParser() {
    TPUSReplyEvents &e = FParser.Events;
    e.OnVersion = [this](int32_t index, const TPUSVersionInfo &info) {
        if (OnRequestVersion) OnRequestVersion(index, int32_t(FGUIDs.size()), info);
    };
    e.OnVersionForKind = [this](const TPUSVersionInfo &info) {
        if (OnRequestVersionForKind) OnRequestVersionForKind(info);
    };
    e.OnHistory = [this](const QByteArray &history) {
        if (OnRequestHistory) OnRequestHistory(history);
    };
    e.OnFileStart = [this](int32_t index, const QString &name, int64_t size) { return StartFile(index, name, size); };
    e.OnFileData = [this](const char *data, int64_t size) { return WriteFile(data, size); };
    e.OnFileEnd = [this] { return EndFile(); };
    e.OnFileProgress = [this](int64_t written, int64_t size) { ReportFile(written, size); };
    e.OnFinish = [this](int32_t result) { FinishCommand(FCommand, result); };
}

// ---- requests -------------------------------------------------------------------------------

void TPUSClient::BeginCommand(TPUSCommand command, const TGUIDsArray &guids) {
    FCommand = command;
    FGUIDs = guids;
    FForm = PUSFormText(command, guids);
    FSocketError = 0;
}

void TPUSClient::RequestVersion(const TGUID &guid) {
    RequestVersion(TGUIDsArray{guid});
}

void TPUSClient::RequestVersion(const TGUIDsArray &guids) {
    BeginCommand(TPUSCommand::pcReqVersion, guids);
    SendRequest();
}

void TPUSClient::RequestHistory(const TGUID &guid) {
    BeginCommand(TPUSCommand::pcReqHistory, TGUIDsArray{guid});
    SendRequest();
}

void TPUSClient::RequestUpdateFile(const TGUID &guid) {
    RequestUpdateFile(TGUIDsArray{guid});
}

void TPUSClient::RequestUpdateFile(const TGUIDsArray &guids) {
    // Leftover part files are deleted and FDone emptied, so FDone afterwards lists only this
    // command's finished files.
    DropFiles();
    FDone.clear();
    BeginCommand(TPUSCommand::pcReqUpdateFile, guids);
    SendRequest();
}

void TPUSClient::SendRequest() {
    // The leading-zero-free encoding is only unambiguous for ASCII form texts.
    Q_ASSERT(IsAscii(FForm));
    FParser.Reset(FCommand, int32_t(FGUIDs.size()), SkipNoUpdateError);
    const QByteArray body = PUSEncodeRequest(FForm);
    const int32_t result = URL.isEmpty() ? PUSResult::NoConnection : FHttp->Post(URL, UserAgent(), body);
    // A post that did not start ends the command at once, so OnCommandDone can fire before the
    // Request call returns.
    if (result != 0) FinishCommand(FCommand, result);
}

void TPUSClient::Abort() {
    FHttp->Abort();
    // No OnCommandDone follows an Abort; with FCommand at pcNone, a late transport completion is
    // ignored in RequestDone.
    FCommand = TPUSCommand::pcNone;
    DropFiles();
}

QString TPUSClient::ErrorText(int32_t result) const {
    return PUSErrorText(result, FDownloadFolder + FParser.FileName(), FSocketError, FHttp->IdleTimeoutMs());
}

// ---- outcome --------------------------------------------------------------------------------

// The transport delivers nothing after its Abort, so the command ends here exactly once.
void TPUSClient::FinishCommand(TPUSCommand command, int32_t result) {
    // The transport is stopped first so no further chunk arrives; command and parts are cleared
    // before OnCommandDone, so its handler sees no command running and may start the next one.
    FHttp->Abort();
    FCommand = TPUSCommand::pcNone;
    DropFiles();
    if (OnCommandDone) OnCommandDone(command, result);
}

void TPUSClient::RequestDone(uint16_t error) {
    const TPUSCommand command = FCommand;
    // A completion of a command that already ended (aborted or finished early).
    if (command == TPUSCommand::pcNone) return;
    switch (error) {
    case PUSHttpError::HostNotFound:
    // 11002 is handled exactly like HostNotFound.
    case 11002:
    case PUSHttpError::NoData:
    case PUSHttpError::Unreachable: return FinishCommand(command, PUSResult::NoConnection);
    case PUSHttpError::IdleTimeout: return FinishCommand(command, PUSResult::NoAnswerInTime);
    default: break;
    }
    // Every other code from 10000 up, such as Refused, Reset, TimedOut or SecureFailed, is kept
    // for ErrorText and reported as SocketError; lower codes go on to Completed.
    if (error >= 10000) {
        FSocketError = error;
        FinishCommand(command, PUSResult::SocketError);
        return;
    }
    Completed(command);
}

void TPUSClient::Completed(TPUSCommand command) {
    const int status = FHttp->StatusCode();
    // Asking for 3 GUIDs and getting answers for 2 leaves allThere false even when the parser
    // reports completion.
    const bool allThere = FParser.Complete() && FParser.Received() == FGUIDs.size();
    int32_t result = FParser.Result();
    // A parser error wins; only a clean parse with, say, status 503 makes 503 the result.
    if (result == 0 && status >= 400) result = status;
    switch (command) {
    case TPUSCommand::pcReqVersion:
        if (result == 0 && !allThere) result = PUSResult::Malformed;
        break;
    case TPUSCommand::pcReqHistory:
    case TPUSCommand::pcReqVersionForKind:
        if (result == 0 && !FParser.Complete()) result = PUSResult::Malformed;
        break;
    case TPUSCommand::pcReqUpdateFile:
        if (result == 0 && !allThere) result = PUSResult::Malformed;
        if (result == 0 && !PromoteFiles()) result = PUSResult::WriteFailed;
        break;
    case TPUSCommand::pcPostUpdate: break;
    default: {
        // With status 400 or above the result so far stands. Otherwise the bytes before the first
        // 0xFF must start with a number line: "12\n" gives 12, a leading newline or a non-numeric
        // line gives Malformed, and this replaces the parser's result.
        if (status >= 400) break;
        const QByteArray kept = FParser.Collected().left(FParser.Collected().indexOf(char(0xFF)));
        const qsizetype lf = kept.indexOf('\n');
        bool ok = lf > 0;
        result = ok ? kept.left(lf).toInt(&ok) : 0;
        if (!ok) result = PUSResult::Malformed;
        break;
    }
    }
    FinishCommand(command, result);
}

// ---- downloads ------------------------------------------------------------------------------

int32_t TPUSClient::StartFile(int32_t, const QString &name, int64_t size) {
    // A name that is not plain is Malformed and nothing is opened; a set ExpectedSize that differs
    // from the announced size is Damaged.
    if (!PUSIsPlainFileName(name)) return PUSResult::Malformed;
    if (ExpectedSize >= 1 && size != ExpectedSize) return PUSResult::Damaged;
    if (size < 1) return 0;
    FFile.setFileName(FDownloadFolder + name + QStringLiteral(".part"));
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return PUSResult::WriteFailed;
    FHash.reset();
    FWritten = 0;
    return 0;
}

int32_t TPUSClient::WriteFile(const char *data, int64_t size) {
    if (FFile.write(data, size) != size) return PUSResult::WriteFailed;
    FHash.addData(QByteArrayView(data, size));
    FWritten += size;
    return 0;
}

int32_t TPUSClient::EndFile() {
    const QString part = FFile.fileName();
    // Flushed before closing because close reports no failure; the part is listed even when
    // writing failed, so DropFiles still removes it.
    const bool written = FFile.flush();
    FFile.close();
    FParts << part;
    if (!written) return PUSResult::WriteFailed;
    // With an expected hash set, the hex digest must match it ignoring case and surrounding
    // spaces; an empty one skips the check.
    if (!ExpectedSHA256.isEmpty() &&
        QString::fromLatin1(FHash.result().toHex()).compare(ExpectedSHA256.trimmed(), Qt::CaseInsensitive) != 0)
        return PUSResult::Damaged;
    return 0;
}

void TPUSClient::ReportFile(int64_t written, int64_t size) {
    if (!OnRequestUpdateFile) return;
    // With Received() at 2 the second GUID asked for is reported; at 0, or past the list, an empty
    // GUID.
    const int32_t index = FParser.Received();
    const TGUID guid = index >= 1 ? FGUIDs.value(index - 1) : TGUID{};
    OnRequestUpdateFile(written, size, index, int32_t(FGUIDs.size()), guid, FDownloadFolder + FParser.FileName());
}

bool TPUSClient::PromoteFiles() {
    for (const QString &part : std::as_const(FParts)) {
        // chopped(5) removes ".part"; an existing target is removed first because QFile::rename
        // does not overwrite.
        const QString target = part.chopped(5);
        QFile::remove(target);
        if (!QFile::rename(part, target)) return false;
        FDone << target;
    }
    FParts.clear();
    return true;
}

void TPUSClient::DropFiles() {
    // A file still open means a download stopped midway; it is closed and listed so its part is
    // deleted as well.
    if (FFile.isOpen()) {
        FFile.close();
        FParts << FFile.fileName();
    }
    for (const QString &part : std::as_const(FParts)) QFile::remove(part);
    FParts.clear();
}
