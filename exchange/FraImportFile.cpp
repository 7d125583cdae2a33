/*
 * A wizard page where the user picks one file to import. SetImportType chooses the kind word used
 * in the information label, the field label, the tab text and the error message, and the type also
 * picks the filter that Browse offers. Browse opens a file chooser in a remembered folder, keeps
 * the absolute path in FileName and writes the folder back. Validate accepts only a name that is
 * an existing regular file. The edit shows only a shortened FileName, laid out again by
 * ArrangeControls each time the tab sheet is resized.
 */
#include "exchange/FraImportFile.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvStrUtils.h"
#include "exchange/FraDataSelectItems.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportSourceTexts.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace T = ImportSourceText;

// FKindWord starts as the word for no kind, so UpdateTexts can fill every text before any
// SetImportType call.
TFrameImportFile::TFrameImportFile(QWidget *owner) : TFrameScaled(owner), FKindWord(LanguageText(T::KindNone)) {
    setObjectName(QStringLiteral("FrameImportFile"));
    TabSheet = ImportSourceBuildPage(this, PageControl, LabelInformation, ImageInformation);
    LabelFilename = new QLabel(TabSheet);
    LabelFilename->setObjectName(QStringLiteral("LabelFilename"));
    EditFilename = new QLineEdit(TabSheet);
    EditFilename->setObjectName(QStringLiteral("EditFilename"));
    // Shown only: the name comes from the dialog.
    EditFilename->setEnabled(false);
    ButtonBrowse = new QPushButton(TabSheet);
    ButtonBrowse->setObjectName(QStringLiteral("ButtonBrowse"));
    ButtonBrowse->resize(100, 25);
    connect(ButtonBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    // The page filters the tab sheet's events so that a resize of the sheet reaches
    // ArrangeControls in eventFilter.
    TabSheet->installEventFilter(this);
    UpdateTexts();
    ScaleToScreen();
}

TFrameImportFile::~TFrameImportFile() { NightScreenRemoveImage(NightScreen(), ImageInformation); }

void TFrameImportFile::SetImportType(uint8_t type) {
    // The same type again returns early, so the chosen file is kept; only a real change clears it.
    if (type == FImportType) return;
    FImportType = type;
    if (type == ImportType::DataFile) FKindWord = LanguageText(T::KindDataFile);
    else if (type == ImportType::GPX) FKindWord = LanguageText(T::KindGPX);
    else if (type == ImportType::TextRoutes) FKindWord = LanguageText(T::KindRouteFile);
    // A file picked under the filter of another type is dropped, both the kept path and the shown
    // text.
    FileName.clear();
    EditFilename->clear();
    UpdateTexts();
}

bool TFrameImportFile::Validate() {
    // The file is checked again here because it may have been removed or renamed after it was
    // chosen.
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) return true;
    // The kind word fills both places of the message.
    MsgBox(FillPlaces(LanguageText(T::InvalidFile), {FKindWord, FKindWord}), mtError, MsgButtons({mbOK}));
    return false;
}

bool TFrameImportFile::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TabSheet && event->type() == QEvent::Resize) ArrangeControls();
    return TFrameScaled::eventFilter(watched, event);
}

void TFrameImportFile::UpdateTexts() {
    ButtonBrowse->setText(LanguageText(T::Browse));
    LabelInformation->setText(FillPlaces(LanguageText(T::SelectFile), {FKindWord}));
    LabelFilename->setText(FKindWord + u':');
    // The label is sized to its new text before ArrangeControls, which places the edit from the
    // label's width.
    LabelFilename->adjustSize();
    PageControl->setTabText(0, FKindWord);
    ArrangeControls();
}

void TFrameImportFile::ArrangeControls() {
    // The button sits at the right edge, centred vertically, and the label and edit are centred on
    // the button's middle; e.g. a 400×200 sheet with a 100×25 button gives buttonTop 100−12 = 88,
    // x 300 and centre 88+12 = 100.
    const int buttonTop = TabSheet->height() / 2 - ButtonBrowse->height() / 2;
    ButtonBrowse->move(TabSheet->width() - ButtonBrowse->width(), buttonTop);
    const int centre = buttonTop + ButtonBrowse->height() / 2;
    LabelFilename->move(0, centre - LabelFilename->height() / 2);
    const int left = LabelFilename->width() + 8;
    // The edit runs from 8 px right of the label to 10 px left of the button, but is never
    // narrower than 20 px.
    EditFilename->setGeometry(left, centre - EditFilename->height() / 2,
                              std::max(20, ButtonBrowse->x() - 10 - left), EditFilename->height());
    // A new width needs the name shortened again.
    ShowFileName();
}

void TFrameImportFile::ShowFileName() {
    if (FileName.isEmpty()) return;
    // Only the shown text is shortened, with 10 px kept free; FileName keeps the full path.
    EditFilename->setText(ShortenFileName(FileName, EditFilename->fontMetrics(), EditFilename->width() - 10));
}

void TFrameImportFile::Browse() {
    TImportFileRequest request;
    request.Folder = ImportReadFolder(QStringLiteral("Folder"), ImportDefaultFolder());
    if (FImportType == ImportType::DataFile) request.Filter = LanguageText(T::FilterDataFile);
    else if (FImportType == ImportType::GPX) request.Filter = LanguageText(T::FilterGPX);
    else request.Filter = LanguageText(T::FilterText) + u'|' + LanguageText(T::FilterAll);
    const QStringList chosen = ImportChooseFiles(this, request);
    // A cancelled chooser leaves the previous file and folder as they were.
    if (chosen.isEmpty()) return;
    FileName = QFileInfo(chosen.first()).absoluteFilePath();
    ShowFileName();
    // The folder is remembered from the full file name under the value "Folder".
    ImportWriteFolder(QStringLiteral("Folder"), FileName);
}
