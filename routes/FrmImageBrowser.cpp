/*
 * A modal dialog for choosing a picture file. On the left is a folder tree; on the right, the
 * chosen folder's images, each with a thumbnail, its pixel size, bit depth and file size. Choosing
 * a folder in the tree calls ShowFolder, which refills the list and makes either the passed file
 * or the first image current. FileName reads the path stored in the current item. Execute builds
 * the dialog, runs it through an installed prompter or exec(), and writes the path back only when
 * the dialog is accepted with an image current.
 */
#include "routes/FrmImageBrowser.h"

#include "base/files/KvFiles.h"
#include "base/folders/KvShellView.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvStr.h"
#include "routes/WaypointTypeTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

namespace T = WaypointTypeText;
constexpr int32_t HelpContext = 14001;
// Four extensions separated by ';', handed to FindFilesA.
const QString Masks = QStringLiteral("*.bmp;*.tga;*.jpg;*.png");

TFormImageBrowser::TPrompter &Prompter() {
    // One prompter for all dialogs, created on first use. It is empty by default, so Execute falls
    // back to exec().
    static TFormImageBrowser::TPrompter prompter;
    return prompter;
}

// The picture scaled to fit 64 × 64 and centred in a 32 × 32 box. A browsed folder is the
// user's own: what stands under a picture's name there is opened through the one open of
// outside files, which never waits on a pipe.
QIcon Thumbnail(const QString &file, QSize &size, int &depth) {
    QFile device;
    QImageReader reader;
    // The file opens into the local device and reader, which are both released when the function
    // returns.
    OpenOutsideImage(file, device, reader);
    // The reader's size is taken before reading. When the format cannot report it, the decoded
    // image's size is used; an unreadable file leaves the size invalid and the depth at 0.
    size = reader.size();
    QImage image = reader.read();
    depth = image.isNull() ? 0 : image.depth();
    if (!size.isValid()) size = image.size();
    QPixmap box(32, 32);
    box.fill(Qt::transparent);
    if (!image.isNull()) {
        // Scaling happens in two steps, each keeping the aspect ratio. For example, 640 × 480
        // becomes 64 × 48, then 32 × 24, and is drawn at (0, 4) inside the transparent box.
        image = image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter p(&box);
        p.drawImage((32 - image.width()) / 2, (32 - image.height()) / 2, image);
    }
    return QIcon(box);
}

}  // namespace

TFormImageBrowser::TFormImageBrowser(const QString &fileName, const QString &defaultFolder, const QString &lastFolder,
                                     QWidget *owner)
    : TFormScaled(owner), FDefaultFolder(defaultFolder), FFileName(fileName) {
    setObjectName(QStringLiteral("FormImageBrowser"));
    setWindowTitle(LanguageText(T::BrowserCaption));
    ShellTreeView = new TShellTreeViewEx(this);
    LabelFolder = new QLabel(this);
    ListImages = new QListWidget(this);
    ListImages->setIconSize(QSize(32, 32));
    ListImages->setUniformItemSizes(true);
    ButtonDefaultFolder = new QPushButton(LanguageText(T::DefaultFolder), this);
    // The default-folder button shows only if that folder exists when the dialog opens.
    ButtonDefaultFolder->setVisible(QFileInfo(defaultFolder).isDir());
    ButtonHelp = new QPushButton(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"), this);
    ButtonOk = new QPushButton(LanguageText(KvStr::BtnOK), this);
    ButtonCancel = new QPushButton(LanguageText(KvStr::BtnCancel), this);
    ButtonOk->setDefault(true);
    auto *images = new QWidget(this);
    auto *imagesLayout = new QVBoxLayout(images);
    imagesLayout->setContentsMargins(0, 0, 0, 0);
    imagesLayout->addWidget(LabelFolder);
    imagesLayout->addWidget(ListImages, 1);
    auto *split = new QSplitter(this);
    split->addWidget(ShellTreeView);
    split->addWidget(images);
    split->setSizes({220, 340});
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHelp);
    buttons->addWidget(ButtonDefaultFolder);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(split, 1);
    main->addLayout(buttons);
    resize(600, 440);

    // Choosing a folder in the tree is what refills the image list.
    ShellTreeView->OnFolderSelect = [this](TShellTreeViewEx *, const TShellData &d) { ShowFolder(d.Path); };
    connect(ListImages, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A double click accepts only when the clicked item is selected.
        if (item->isSelected()) accept();
    });
    connect(ButtonDefaultFolder, &QPushButton::clicked, this, [this] {
        // If the default folder has gone, the button leads to the program folder instead.
        ShellTreeView->SelectPath(QFileInfo(FDefaultFolder).isDir() ? FDefaultFolder : ProgInfoGetProgDir());
    });
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContext); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);

    // The start folder is the last folder if it exists, else the default folder, else the program
    // folder. The list is filled directly as well; ShowFolder ignores a repeat of the same folder.
    const QString start = QFileInfo(lastFolder).isDir()      ? lastFolder
                          : QFileInfo(defaultFolder).isDir() ? defaultFolder
                                                             : ProgInfoGetProgDir();
    ShellTreeView->SelectPath(start);
    ShowFolder(start);
}

QStringList TFormImageBrowser::ImageFiles(const QString &folder) {
    QStringList files;
    FindFilesA(folder, Masks, false, files);
    // Sorted without regard to case; removeDuplicates then drops names that are exactly equal.
    files.sort(Qt::CaseInsensitive);
    files.removeDuplicates();
    return files;
}

void TFormImageBrowser::ShowFolder(const QString &folder) {
    // An empty path is ignored, and so is the current folder written another way (for example with
    // a trailing slash), so the list and its current item are not rebuilt for nothing.
    if (folder.isEmpty() || QDir::cleanPath(folder) == QDir::cleanPath(FFolder)) return;
    FFolder = folder;
    ListImages->clear();
    const QStringList files = ImageFiles(folder);
    QListWidgetItem *chosen = nullptr;
    for (const QString &file : files) {
        QSize size;
        int depth = 0;
        const QIcon icon = Thumbnail(file, size, depth);
        const QFileInfo info(file);
        const QString details = QStringLiteral("%1 x %2 %3, %4 %5, %6. ")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(LanguageText(T::Pixels))
                                    .arg(depth)
                                    .arg(LanguageText(T::Bits), SizeToStr2(7, 1, 0, 1, info.size()));
        auto *item = new QListWidgetItem(icon, info.fileName() + u'\n' + details, ListImages);
        // The full path is kept in UserRole, and FileName reads it back from there.
        item->setData(Qt::UserRole, file);
        // Comparing QFileInfo objects finds the passed file by its path, not by how the string is
        // written.
        if (QFileInfo(file) == QFileInfo(FFileName)) chosen = item;
    }
    // A root folder has an empty dirName, so the whole path is shown instead.
    const QString name = QDir(folder).dirName().isEmpty() ? folder : QDir(folder).dirName();
    LabelFolder->setText(QStringLiteral("<b>%1</b> %2 %3").arg(name.toHtmlEscaped()).arg(files.size()).arg(LanguageText(T::ImageCount)));
    // If the passed file is not in this folder, the first image becomes current. An empty folder
    // leaves no current item, so FileName returns empty.
    if (!chosen && ListImages->count() > 0) chosen = ListImages->item(0);
    if (chosen) ListImages->setCurrentItem(chosen);
}

QString TFormImageBrowser::FileName() const {
    const QListWidgetItem *item = ListImages->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

TFormImageBrowser::TPrompter TFormImageBrowser::SetPrompter(TPrompter prompter) {
    // Returns the previous prompter so the caller can put it back.
    return std::exchange(Prompter(), std::move(prompter));
}

bool TFormImageBrowser::Execute(QString &fileName, const QString &defaultFolder, const QString &lastFolder,
                                QWidget *owner) {
    TFormImageBrowser form(fileName, defaultFolder, lastFolder, owner);
    // A prompter receives the built form in place of exec(), and its return value is taken as the
    // dialog result.
    const int result = Prompter() ? Prompter()(form) : form.exec();
    // Cancel, or acceptance with no current image, leaves fileName untouched and returns false.
    if (result != QDialog::Accepted || form.FileName().isEmpty()) return false;
    fileName = form.FileName();
    return true;
}
