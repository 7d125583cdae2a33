// The help of one language as the online services list it: the update program asks the
// services for the list of help files (the answer that also carries the news), fetches every
// listed file and makes of them an update package that replaces the language's help folder
// whole, so that the installed help is what the services list, nothing more and nothing less.
// The services are the program's (their base URL handed over in KORVANE_SERVICES_URL); their
// answers are judged before anything is written: each file stays inside the help, comes with
// exactly the size listed, and the whole is bounded.
#pragma once

#include "UpdatePackages.h"

#include <QString>

#include <atomic>

struct THelpRequest {
    QString BaseUrl;
    QString Edition;
    // "en", "nl", "de": the folder below the help and the language asked for.
    QString Language;
    // Where the files are gathered first; emptied before and made anew.
    QString DownloadFolder;
    // Each call's answer is weighed over windows of this length: one that brings less than
    // LeastBytesPerSecond in a window (nothing at all: a silent service) fails the fetch.
    // The premise is that an answer that goes on arriving ends some day; a slow link, a
    // proxy or a captive portal can keep one trickling for ever.
    int IdleTimeoutMs = 10000;
    qint64 LeastBytesPerSecond = 256;
    // The whole fetch, the list and every file, ends by this time, however each call fares.
    qint64 FetchLimitMs = qint64(30) * 60 * 1000;
    // Set (from a signal handler) when the fetch is to stop; polled while it waits.
    const std::atomic<bool> *Stop = nullptr;
};

// The package of the listed files (kind "help", replacing the folder of the language), its
// files in request.DownloadFolder. False with a message that says why nothing can be
// installed: no address of the services, the services not reached or refusing, an answer that
// does not read or that names a file outside the help or too large, a file that does not
// arrive whole, an answer slower than the least rate, a fetch beyond its time, a stop.
bool FetchServiceHelp(const THelpRequest &request, TUpdatePackage &package, QString &error);

// The update program's language switch ("-nl", "-de", else English) as the help's folder name.
QString HelpLanguageOf(const QStringList &args);
