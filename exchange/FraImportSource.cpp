/*
 * Gives the import source pages their shared services: open-file dialogs behind a replaceable
 * chooser, conversion of "caption|patterns" filters into dialog name filters, folders remembered
 * in the application registry under one key, and the hidden-tab page layout. The chooser lives in
 * a function-local static that starts empty; while it is empty, ImportChooseFiles runs a modal
 * QFileDialog. Reading a folder falls back from the stored value to the given default, then to the
 * documents folder and finally to the home folder, each only when it exists.
 */
#include "exchange/FraImportSource.h"

#include "base/graphics/KvNightScreen.h"
#include "base/registry/KvRegistry.h"
#include "exchange/FraDataSelectItems.h"

#include <KvLibNav6/KvAppReg.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Every remembered folder is a value under this key of the product's registry root.
const QString Key = QStringLiteral("Desktop\\Import");

// Created on first use and empty until SetImportFileChooser installs a function.
TImportFileChooser &Chooser() {
    static TImportFileChooser chooser;
    return chooser;
}

// Modal dialog: Multiple lets several existing files be picked; cancelling gives an empty list.
QStringList RunDialog(QWidget *parent, const TImportFileRequest &request) {
    QFileDialog dialog(parent);
    dialog.setDirectory(request.Folder);
    dialog.setNameFilters(ImportFilterToNameFilters(request.Filter));
    dialog.setFileMode(request.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

}  // namespace

// Swaps in the new chooser and hands back the old one so the caller can restore it; an empty
// function brings back the dialog.
TImportFileChooser SetImportFileChooser(TImportFileChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

QStringList ImportChooseFiles(QWidget *parent, const TImportFileRequest &request) {
    return Chooser() ? Chooser()(parent, request) : RunDialog(parent, request);
}

QStringList ImportFilterToNameFilters(const QString &filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // Qt reads the last bracket as the filter: patterns the caption shows already
        // ("GPS exchange file (*.gpx)") give way to the real ones, so they show once.
        QString caption = parts[i].trimmed();
        const qsizetype open = caption.lastIndexOf(u'(');
        if (caption.endsWith(u')') && open >= 0 && caption.indexOf(u'*', open) > 0)
            caption = caption.left(open).trimmed();
        filters << caption + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

// The documents folder only when the platform names one that exists; otherwise the home folder.
QString ImportDefaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// The stored value is used only if it names an existing folder; otherwise def if it exists, then
// ImportDefaultFolder, so a removed folder never reaches a dialog.
QString ImportReadFolder(const QString &name, const QString &def) {
    QString folder;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, Key, RegName(name), def, folder);
    if (!folder.isEmpty() && QDir(folder).exists()) return folder;
    return !def.isEmpty() && QDir(def).exists() ? def : ImportDefaultFolder();
}

void ImportWriteFolder(const QString &name, const QString &fileName) {
    int32_t err = 0;
    // The absolute folder of fileName with a trailing separator, in native form: a file in
    // "/data/in" is stored as "/data/in/" on Unix.
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath() + u'/');
    RegWriteString(GetAppReg(), AppRegRoot::Product, Key, RegName(name), folder, err);
}

// One tab comes from DataSelectAddTab, and its tab bar is hidden so the page looks like a single
// panel. pages, information and image are returned through the reference arguments; the returned
// host is where the caller places its controls. The frame's own layout has no margins, so the tab
// widget fills it.
QWidget *ImportSourceBuildPage(QWidget *frame, QTabWidget *&pages, QLabel *&information, QLabel *&image) {
    pages = new QTabWidget(frame);
    pages->setObjectName(QStringLiteral("PageControl"));
    QWidget *host = nullptr;
    QWidget *sheet = DataSelectAddTab(pages, information, image, host);
    sheet->layout()->setContentsMargins(10, 10, 10, 10);
    pages->tabBar()->hide();
    NightScreenAddImage(NightScreen(), image);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pages);
    return host;
}
