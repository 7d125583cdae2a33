/*
 * The library's one open of outside files, wrapped in the ways callers need: a raw descriptor, one
 * that must also hold data throughout, a QFile, a check that opens and closes, a stat-only check,
 * and a whole read. Each passes the encoded name to the native judgement and turns its error into
 * a sentence in the current language through RegularFileReason. That sentence is rewritten
 * whenever a later step changes the error, so the reason always matches the value returned.
 */
#include "platform/RegularFile.h"

#include "KvLibNav6/KvErrorCodes.h"
#include "KvLibNav6/KvFiles.h"
#include "kernel/KvInternal.h"
#include "platform/FilesCommon.h"
#include "platform/RegularDescriptor.h"
#include "settings/LanguageTexts.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace kv {

namespace {

// "%1" is the file, "%2" its kind's bound.
constexpr TLanguageTexts MissingTexts = {
    u"%1 does not exist.", u"%1 bestaat niet.", u"%1 existiert nicht.", u"%1 n'existe pas.",
    u"%1 no existe.", u"%1 non esiste.", u"%1 findes ikke.", u"%1 finns inte.",
};
constexpr TLanguageTexts NotAFileTexts = {
    u"%1 is not read: it is not a file but a pipe, a device or a folder.",
    u"%1 wordt niet gelezen: het is geen bestand maar een pipe, een apparaat of een map.",
    u"%1 wird nicht gelesen: Es ist keine Datei, sondern eine Pipe, ein Gerät oder ein Ordner.",
    u"%1 n'est pas lu : ce n'est pas un fichier mais un tube, un périphérique ou un dossier.",
    u"%1 no se lee: no es un archivo sino una tubería, un dispositivo o una carpeta.",
    u"%1 non viene letto: non è un file ma una pipe, un dispositivo o una cartella.",
    u"%1 læses ikke: det er ikke en fil, men en pipe, en enhed eller en mappe.",
    u"%1 läses inte: det är ingen fil utan en pipe, en enhet eller en mapp.",
};
constexpr TLanguageTexts TooLargeTexts = {
    u"%1 is not read: it is larger than %2.",
    u"%1 wordt niet gelezen: het is groter dan %2.",
    u"%1 wird nicht gelesen: Die Datei ist größer als %2.",
    u"%1 n'est pas lu : il dépasse %2.",
    u"%1 no se lee: es mayor de %2.",
    u"%1 non viene letto: è più grande di %2.",
    u"%1 læses ikke: den er større end %2.",
    u"%1 läses inte: den är större än %2.",
};
constexpr TLanguageTexts DeniedTexts = {
    u"%1 is not read: reading it is not allowed.",
    u"%1 wordt niet gelezen: lezen is niet toegestaan.",
    u"%1 wird nicht gelesen: Das Lesen ist nicht erlaubt.",
    u"%1 n'est pas lu : sa lecture n'est pas autorisée.",
    u"%1 no se lee: no está permitido leerlo.",
    u"%1 non viene letto: la lettura non è consentita.",
    u"%1 læses ikke: det er ikke tilladt at læse den.",
    u"%1 läses inte: det är inte tillåtet att läsa den.",
};
constexpr TLanguageTexts EmptyTexts = {
    u"%1 is not read: it is empty.",
    u"%1 wordt niet gelezen: het is leeg.",
    u"%1 wird nicht gelesen: Die Datei ist leer.",
    u"%1 n'est pas lu : il est vide.",
    u"%1 no se lee: está vacío.",
    u"%1 non viene letto: è vuoto.",
    u"%1 læses ikke: den er tom.",
    u"%1 läses inte: den är tom.",
};
constexpr TLanguageTexts SparseTexts = {
    u"%1 is not read: parts of it were never written (a sparse file).",
    u"%1 wordt niet gelezen: delen ervan zijn nooit geschreven (een sparse bestand).",
    u"%1 wird nicht gelesen: Teile davon wurden nie geschrieben (eine Sparse-Datei).",
    u"%1 n'est pas lu : certaines parties n'ont jamais été écrites (fichier creux).",
    u"%1 no se lee: partes de él nunca se escribieron (un archivo disperso).",
    u"%1 non viene letto: alcune parti non sono mai state scritte (un file sparse).",
    u"%1 læses ikke: dele af den blev aldrig skrevet (en sparse-fil).",
    u"%1 läses inte: delar av den skrevs aldrig (en gles fil).",
};
constexpr TLanguageTexts UnreadableTexts = {
    u"%1 could not be read.", u"%1 kon niet worden gelezen.", u"%1 konnte nicht gelesen werden.",
    u"%1 n'a pas pu être lu.", u"No se ha podido leer %1.", u"Impossibile leggere %1.",
    u"%1 kunne ikke læses.", u"%1 kunde inte läsas.",
};
// Megabytes, kilobytes, bytes; "%1" the number.
constexpr std::array<TLanguageTexts, 3> SizeTexts = {{
    {u"%1 MB", u"%1 MB", u"%1 MB", u"%1 Mo", u"%1 MB", u"%1 MB", u"%1 MB", u"%1 MB"},
    {u"%1 KB", u"%1 KB", u"%1 KB", u"%1 Ko", u"%1 KB", u"%1 KB", u"%1 KB", u"%1 KB"},
    {u"%1 bytes", u"%1 bytes", u"%1 Byte", u"%1 octets", u"%1 bytes", u"%1 byte", u"%1 byte", u"%1 byte"},
}};

// A bound exactly: in the largest unit it is a whole number of. Rounded either way it would
// be wrong for some file: up, a file above the bound but below the figure is "larger than" a
// size it is not; down, a file at or below the figure is not refused for being larger.
QString SizeText(qint64 bytes) {
    // The largest unit that divides the bound exactly is used. For example, 4194304 bytes gives "4
    // MB" and 3072 gives "3 KB", but 1536 is not a whole number of kilobytes and stays "1536
    // bytes".
    if (bytes > 0 && bytes % (1 << 20) == 0) return InCurrentLanguage(SizeTexts[0]).arg(bytes >> 20);
    if (bytes > 0 && bytes % 1024 == 0) return InCurrentLanguage(SizeTexts[1]).arg(bytes >> 10);
    return InCurrentLanguage(SizeTexts[2]).arg(bytes);
}

}  // namespace

// The reason is written on success too, where err is Ok and it becomes an empty string.
int OpenRegularDescriptor(const QString &path, qint64 maxBytes, int32_t &err, QString *reason) {
    const int fd = OpenRegularNative(QFile::encodeName(path).constData(), maxBytes, err);
    if (reason) *reason = RegularFileReason(err, path, maxBytes);
    return fd;
}

// The fill is judged only once the regular open has succeeded, so err is Ok when the switch starts
// and only a case other than Filled changes it.
int OpenFilledDescriptor(const QString &path, qint64 maxBytes, int32_t &err, QString *reason) {
    int fd = OpenRegularDescriptor(path, maxBytes, err, reason);
    if (fd < 0) return fd;
    // JudgeFill moves the offset back to the start, so a descriptor returned here reads from byte
    // 0. If it cannot move the offset back, the file counts as unreadable.
    switch (JudgeFill(fd)) {
    case TFileFill::Filled: break;
    case TFileFill::Empty: err = EmptyFileErr; break;
    case TFileFill::Sparse: err = SparseFileErr; break;
    case TFileFill::Unknown: err = KvErr::ReadFailed; break;
    }
    if (err != KvErr::Ok) {
        ::close(fd);
        fd = -1;
        // The regular open already set the reason for Ok (empty), so it is rewritten for the fill
        // error.
        if (reason) *reason = RegularFileReason(err, path, maxBytes);
    }
    return fd;
}

// The QFile takes ownership of the descriptor through AutoCloseHandle only when its open succeeds;
// after a failed open the descriptor is still this function's to close.
int32_t OpenRegularFile(const QString &path, QFile &file, qint64 maxBytes, QString *reason) {
    int32_t err = KvErr::Ok;
    const int fd = OpenRegularDescriptor(path, maxBytes, err, reason);
    if (fd < 0) return err;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason) *reason = RegularFileReason(KvErr::ReadFailed, path, maxBytes);
        return KvErr::ReadFailed;
    }
    return KvErr::Ok;
}

// The file is opened and closed again, so it is judged on what was opened and not only on its
// name, which is a stronger check than StatRegularFile's.
int32_t CheckRegularFile(const QString &path, qint64 maxBytes, QString *reason) {
    int32_t err = KvErr::Ok;
    const int fd = OpenRegularDescriptor(path, maxBytes, err, reason);
    if (fd >= 0) ::close(fd);
    return err;
}

// Nothing is opened: the judgement rests on stat of the name alone.
int32_t StatRegularFile(const QString &path, qint64 maxBytes, QString *reason) {
    const int32_t err = StatRegularNative(QFile::encodeName(path).constData(), maxBytes);
    if (reason) *reason = RegularFileReason(err, path, maxBytes);
    return err;
}

int32_t ReadRegularFile(const QString &path, QByteArray &data, qint64 maxBytes, QString *reason) {
    data.clear();
    QFile f;
    int32_t err = OpenRegularFile(path, f, maxBytes, reason);
    if (err != KvErr::Ok) return err;
    // One byte beyond the bound is read, so a file that grew after the fstat is caught. With a
    // bound of 1024, a file now 1025 bytes long yields 1025 bytes and OutOfRange instead of a
    // cut-off 1024.
    data = maxBytes >= 0 ? f.read(maxBytes + 1) : f.readAll();
    if (f.error() != QFileDevice::NoError)
        err = KvErr::ReadFailed;
    else if (maxBytes >= 0 && data.size() > maxBytes)
        err = KvErr::OutOfRange;
    if (err != KvErr::Ok) {
        // On any error nothing partial is left in data, and the reason follows the final error,
        // not the one from the open.
        data.clear();
        if (reason) *reason = RegularFileReason(err, path, maxBytes);
    }
    return err;
}

// Paths are shown with native separators. maxBytes is used only in the text for OutOfRange.
// ReadFailed and any error not listed get the general "could not be read" text.
QString RegularFileReason(int32_t err, const QString &path, qint64 maxBytes) {
    const QString name = QDir::toNativeSeparators(path);
    switch (err) {
    case KvErr::Ok:
        return QString();
    case KvErr::NotFound:
        return InCurrentLanguage(MissingTexts).arg(name);
    case KvErr::InvalidArgument:
        return InCurrentLanguage(NotAFileTexts).arg(name);
    case KvErr::OutOfRange:
        return InCurrentLanguage(TooLargeTexts).arg(name, SizeText(maxBytes));
    case KvErr::AccessDenied:
        return InCurrentLanguage(DeniedTexts).arg(name);
    // The empty and sparse refusals come from OpenFilledDescriptor and get texts of their own.
    case EmptyFileErr:
        return InCurrentLanguage(EmptyTexts).arg(name);
    case SparseFileErr:
        return InCurrentLanguage(SparseTexts).arg(name);
    default:
        return InCurrentLanguage(UnreadableTexts).arg(name);
    }
}

}  // namespace kv
