// The chart sets of the shared "Charts" folder as the chart manager handles them: each a
// folder with a "chartset.json" manifest.
#pragma once

#include <QString>
#include <vector>

struct TChartSetFolder {
    QString Folder;  // absolute
    double ProductNumber = 0;
    QString ProductCode, SetCode;
    int Edition = 0;
};

// False with a message for a missing or damaged manifest.
bool ReadChartSet(const QString &folder, TChartSetFolder &out, QString &error);
std::vector<TChartSetFolder> ListChartSets(const QString &chartsFolder);
// The sets the program uses: those of the charts folder and those it installed elsewhere
// (its list in the charts folder names them), less those the user removed.
std::vector<TChartSetFolder> InstalledChartSets(const QString &chartsFolder);

// Completes or undoes what a cut (a kill, a power cut) left of the work below on the sets of
// the charts folder and on those the program installed elsewhere, so that each is one whole
// edition under its own name and nothing of the work is in the way of the next: run first,
// while no other chart manager runs. removed: the sets whose removal it completed (as far as
// their manifest still read). False with a message when something could not be put right.
bool RecoverChartSets(const QString &chartsFolder, std::vector<TChartSetFolder> &removed, QString &error);

// Copies the set beside its place first and swaps it into place, so that a failure leaves
// the installed edition untouched and a cut leaves the old edition or the new one whole
// (RecoverChartSets clears the rest). An installed edition is replaced where it is.
bool InstallChartSet(const TChartSetFolder &set, const QString &chartsFolder, QString &error);
// Takes the set from its name in one step, then removes its files.
bool RemoveChartSet(const TChartSetFolder &set, QString &error);

// Installs every set of updateFolder that is new or a newer edition than the installed one,
// and removes what it installed from updateFolder, or a waiting copy of the edition installed,
// and what a removal cut short left there. installed counts them; False when one failed (the
// others are installed all the same).
bool InstallWaitingUpdates(const QString &updateFolder, const QString &chartsFolder,
                           int &installed, QString &error);
