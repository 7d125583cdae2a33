/*
 * Shows an HTML page in a modal dialog with a single Close button and loads its pictures from
 * files. A process-wide prompter can take the place of exec(), so the dialog can be driven without
 * a user. SetPrompter swaps it in and returns the previous one for restoring.
 */
#include "objectinfo/FrmHTMLViewer.h"

#include "base/files/KvFiles.h"
#include "objectinfo/AttachmentFile.h"
#include "base/texts/KvStr.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// A function-local static, created on first use and shared by every dialog of the process.
TFormHTMLViewer::TPrompter &Prompter() {
    static TFormHTMLViewer::TPrompter prompter;
    return prompter;
}

}  // namespace

THTMLViewerView::THTMLViewerView(QWidget *parent) : TWBContainer(parent) {}

QVariant THTMLViewerView::loadResource(int type, const QUrl &name) {
    // Only image resources are handled here; every other kind goes to the base container.
    if (type != QTextDocument::ImageResource) return TWBContainer::loadResource(type, name);
    // File URLs become local paths, and any other name is used as written.
    const QString file = name.isLocalFile() ? name.toLocalFile() : name.toString();
    // A pipe or an oversized file under a picture's name shows as a missing picture.
    QFile device;
    QImageReader reader;
    // A nonzero result from OpenOutsideImage, here also for files over the picture size limit,
    // yields the missing-resource value instead of reading.
    if (OpenOutsideImage(file, device, reader, AttachmentLimit::PictureBytes) != 0) return MissingResource(type);
    // Applies the orientation stored in the image file, so photos are shown upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? MissingResource(type) : QVariant(image);
}

TFormHTMLViewer::TFormHTMLViewer(TMarivoNavEnv *env, const QString &page, const QString &caption)
    : TFormScaled(nullptr), FEnv(env) {
    setObjectName(QStringLiteral("FormHTMLViewer"));
    resize(566, 414);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PanelContents = new QWidget(this);
    PanelContents->setObjectName(QStringLiteral("PanelContents"));
    auto *contents = new QVBoxLayout(PanelContents);
    contents->setContentsMargins(10, 10, 10, 10);
    HTMLViewer = new THTMLViewerView(PanelContents);
    HTMLViewer->setObjectName(QStringLiteral("HTMLViewer"));
    HTMLViewer->setFrameShape(QFrame::Box);
    HTMLViewer->SetAllowTextSelection(false);
    contents->addWidget(HTMLViewer);
    outer->addWidget(PanelContents, 1);

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setFixedHeight(30);
    auto *buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    PanelButtonsRight = new QWidget(PanelButtons);
    PanelButtonsRight->setObjectName(QStringLiteral("PanelButtonsRight"));
    PanelButtonsRight->setFixedWidth(110);
    ButtonClose = new QPushButton(PanelButtonsRight);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setGeometry(0, 0, 100, 25);
    ButtonClose->setText(LanguageText(KvStr::BtnClose));
    // Close is both the default and the cancel button: Enter and Escape close.
    ButtonClose->setDefault(true);
    ButtonClose->setAutoDefault(true);
    // reject() ends exec() in every case, so Execute has no result to report.
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(PanelButtonsRight);
    outer->addWidget(PanelButtons);

    setWindowTitle(caption);
    LoadPage(page, 0);
    ScaleConstraints();
}

void TFormHTMLViewer::LoadPage(const QString &page, int scrollPosition) {
    HTMLViewer->LoadFromString(page);
    // The scroll value is set after the load, since loading a new page resets the scroll bar.
    HTMLViewer->verticalScrollBar()->setValue(scrollPosition);
}

// The previous prompter is returned, so a caller can put it back when it is done.
TFormHTMLViewer::TPrompter TFormHTMLViewer::SetPrompter(TPrompter prompter) {
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

void TFormHTMLViewer::Execute(TMarivoNavEnv *env, const QString &caption, const QString &page) {
    TFormHTMLViewer form(env, page, caption);
    // When a prompter is set it receives the built dialog, and exec() is never called.
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
}
