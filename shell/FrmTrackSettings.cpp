/*
 * Dialog for the default track colour. A swatch shows the environment's colour, and a button opens
 * a colour prompt: a replaceable prompter when one is set, else the standard colour dialog. Only
 * OK writes the choice back to the environment, through CloseQuery. The swatch paints its colour
 * with a glossy overlay, passing through the night screen when one is present.
 */
#include "shell/FrmTrackSettings.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvColors.h"
#include "navenv/MarivoNavEnv.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The overlay image is built at this same size, so it covers the swatch exactly.
const QSize SwatchSize(48, 22);

namespace Txt {
const TLanguageStrings Caption = {"Track settings",        "Spoorinstellingen",
                                  "Track-Einstellungen",   "Paramètres de trace",
                                  "Ajustes de traza",      "Impostazioni traccia",
                                  "Sporindstillinger",     "Spårinställningar"};
const TLanguageStrings DefaultColor = {"Default track color",       "Standaard spoorkleur",
                                       "Standardfarbe für Tracks",  "Couleur de trace par défaut",
                                       "Color de traza predeterminado",
                                       "Colore predefinito della traccia",
                                       "Standardfarve for spor",    "Standardfärg för spår"};
const TLanguageStrings SelectColor = {"Select color", "Kleur kiezen", "Farbe wählen",
                                      "Choisir la couleur", "Seleccionar color",
                                      "Seleziona colore", "Vælg farve", "Välj färg"};
}  // namespace Txt

TFormTrackSettings::TColorPrompter &ColorPrompter() {
    static TFormTrackSettings::TColorPrompter prompter;
    return prompter;
}

// False leaves color unchanged; the standard dialog signals cancel with an invalid colour.
bool AskColor(QColor &color, QWidget *parent) {
    if (ColorPrompter()) return ColorPrompter()(color, parent);
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

}  // namespace

QImage ColorOverlayImage(const QSize &size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // White shine fading over the top half, a sharp step at the middle, then a faint dark shade
    // towards the bottom.
    QLinearGradient shine(0, 0, 0, size.height());
    shine.setColorAt(0.0, QColor(255, 255, 255, 110));
    shine.setColorAt(0.5, QColor(255, 255, 255, 30));
    shine.setColorAt(0.51, QColor(0, 0, 0, 0));
    shine.setColorAt(1.0, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), shine);
    p.setPen(QColor(64, 64, 64));
    // Shrunk by one pixel, because drawRect's outline extends one pixel past the rectangle's right
    // and bottom.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

TColorSwatch::TColorSwatch(QWidget *parent) : QWidget(parent), FOverlay(ColorOverlayImage(SwatchSize)) {
    setFixedSize(SwatchSize);
    INightScreen *ns = NightScreen();
    // The overlay is converted once, when the night screen is active at construction.
    if (ns && ns->IsActive()) NightScreenConvertPNG(ns, FOverlay);
}

void TColorSwatch::paintEvent(QPaintEvent *) {
    INightScreen *ns = NightScreen();
    QPainter p(this);
    // Without a night screen the colour is painted as stored.
    p.fillRect(rect(), TColorToColor(ns ? ns->ConvertColor(Color) : Color));
    p.drawImage(rect(), FOverlay);
}

TFormTrackSettings::TFormTrackSettings(TMarivoNavEnv &env, QWidget *parent)
    : TFormSettingsDialog(15002, parent), LabelGeneral(SettingsHeading(this)),
      LabelDefaultColor(new QLabel(this)), PaintBoxColorDefault(new TColorSwatch(this)),
      ButtonSelectColor(new QPushButton(this)), FEnv(env) {
    // Red and blue are swapped on loading; CloseQuery writes back with ColorToBGRA, alpha 255.
    PaintBoxColorDefault->Color = ColorSwapRB(int32_t(env.TrackDefaultColor));
    // Not auto-default, so Enter in the dialog goes to the dialog's default button rather than
    // opening the colour prompt.
    ButtonSelectColor->setAutoDefault(false);
    connect(ButtonSelectColor, &QPushButton::clicked, this,
            &TFormTrackSettings::ButtonSelectColorClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelGeneral);
    auto *row = new QHBoxLayout;
    row->addWidget(LabelDefaultColor);
    row->addWidget(PaintBoxColorDefault);
    row->addWidget(ButtonSelectColor);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addLayout(ButtonRow());
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(LanguageText(Txt::Caption));
    LabelGeneral->setText(LanguageText(SettingsTextGeneral));
    LabelDefaultColor->setText(ColonCaption(Txt::DefaultColor));
    ButtonSelectColor->setText(LanguageText(Txt::SelectColor) + QStringLiteral("..."));
    SetButtonCaptions();
    ScaleConstraints();
}

void TFormTrackSettings::ButtonSelectColorClick() {
    QColor color = TColorToColor(PaintBoxColorDefault->Color);
    // Cancel leaves the swatch's colour as it was.
    if (AskColor(color, this)) PaintBoxColorDefault->Color = ColorToTColor(color);
    PaintBoxColorDefault->update();
}

void TFormTrackSettings::CloseQuery(bool ok) {
    // Cancel writes nothing; the environment keeps its previous colour.
    if (ok) FEnv.SetTrackDefaultColor(ColorToBGRA(PaintBoxColorDefault->Color, 255));
}

TFormTrackSettings::TColorPrompter TFormTrackSettings::SetColorPrompter(TColorPrompter prompter) {
    // Returns the previous prompter so a test can restore it.
    TColorPrompter previous = std::move(ColorPrompter());
    ColorPrompter() = std::move(prompter);
    return previous;
}

bool TFormTrackSettings::Execute(TMarivoNavEnv &env, QWidget *parent) {
    TFormTrackSettings form(env, parent);
    // Run uses the test prompter when one is set; only Accepted counts as OK.
    return Run(form, TSettingsPrompter<TFormTrackSettings>::Get()) == QDialog::Accepted;
}
