/*
 * Builds the start-up wizard page where the ship's name and its four dimensions are edited, and
 * where ships saved in the online account can be chosen, uploaded or removed. The constructor lays
 * out the widgets, connects each edit's editingFinished to a handler, then fills the texts, the
 * saved-ship list and the current values, in that order. A dimension edit goes straight into the
 * borrowed boat definition when the edit is left. The name goes into the product settings.
 * Choosing a list entry writes the name and applies dimensions to the boat, then reloads the edits
 * from the boat, so the edits always show what the boat holds. Upload and Remove pass the shown
 * values or the chosen name to the user-data calls and leave the list itself unchanged.
 */
#include "online/FraStartupShipProperties.h"

#include "base/charts/KvOnlineServices.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/registry/KvRegistry.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvBoatDef.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Settings section for the ship name; the sign-up page reads the name from the same section and
// value.
const QString BoatKey = QStringLiteral("Boat");
// Unit code handed to UnitToStr for the unit label beside each of the four edits.
constexpr int32_t MetreUnit = 0x6800B;

const TLanguageStrings SSavedShips = {"Properties saved online:", "Online opgeslagen eigenschappen:",
                                      "Online gespeicherte Eigenschaften:", "Propri\u00E9t\u00E9s enregistr\u00E9es en ligne :",
                                      "Propiedades guardadas en l\u00EDnea:", "Propriet\u00E0 salvate online:",
                                      "Egenskaber gemt online:", "Egenskaper sparade online:"};
const TLanguageStrings SShipName = {"Ship name", "Scheepsnaam", "Schiffsname", "Nom du bateau", "Nombre del barco",
                                    "Nome della barca", "Skibsnavn", "Fartygsnamn"};
const TLanguageStrings SLength = {"Length", "Lengte", "L\u00E4nge", "Longueur", "Eslora", "Lunghezza", "L\u00E6ngde",
                                  "L\u00E4ngd"};
const TLanguageStrings SBeam = {"Beam", "Breedte", "Breite", "Largeur", "Manga", "Larghezza", "Bredde", "Bredd"};
const TLanguageStrings SDraught = {"Draught", "Diepgang", "Tiefgang", "Tirant d'eau", "Calado", "Pescaggio",
                                   "Dybgang", "Djupg\u00E5ende"};
const TLanguageStrings SHeight = {"Height", "Hoogte", "H\u00F6he", "Hauteur", "Altura", "Altezza", "H\u00F8jde", "H\u00F6jd"};
const TLanguageStrings SUpload = {"Upload", "Uploaden", "Hochladen", "Envoyer", "Subir", "Carica", "Upload", "Ladda upp"};
const TLanguageStrings SRemove = {"Remove", "Verwijderen", "Entfernen", "Supprimer", "Eliminar", "Rimuovi", "Fjern",
                                  "Ta bort"};
const TLanguageStrings SDefault = {"<default>", "<standaard>", "<Standard>", "<par d\u00E9faut>",
                                   "<predeterminado>", "<predefinito>", "<standard>", "<standard>"};
const TLanguageStrings SEnterName = {
    "Please enter the name of the ship to which the given properties belong.",
    "Voer de naam in van het schip waartoe de opgegeven eigenschappen behoren.",
    "Bitte geben Sie den Namen des Schiffes ein, zu dem die Eigenschaften geh\u00F6ren.",
    "Veuillez saisir le nom du bateau auquel appartiennent ces propri\u00E9t\u00E9s.",
    "Introduzca el nombre del barco al que pertenecen estas propiedades.",
    "Inserire il nome della barca a cui appartengono queste propriet\u00E0.",
    "Indtast navnet p\u00E5 det skib, som egenskaberne h\u00F8rer til.",
    "Ange namnet p\u00E5 fartyget som egenskaperna h\u00F6r till."};

// The spin box has two decimals, no arrow buttons and the given upper bound. The object name lets
// it be found by name. The step of 1 still applies to the arrow keys and the mouse wheel.
QDoubleSpinBox *NumberEdit(QWidget *parent, double maximum, const char *name) {
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(2);
    // Negative dimensions would reach the boat definition and the account.
    edit->setRange(0, maximum);
    edit->setSingleStep(1);
    edit->setAlignment(Qt::AlignRight);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

}  // namespace

// boat and userData may be null. Without a boat the edits keep their defaults and changes go
// nowhere. Without user data only the default entry is listed. Draught is capped at 2000; the
// other edits at 999999999.
TFrameStartupShipProperties::TFrameStartupShipProperties(ILPBoatDef *boat, IUserDataAPI *userData, QWidget *owner)
    : TFrameScaled(owner), LabelSavedShips(new QLabel(this)), ComboSavedShips(new QComboBox(this)),
      ButtonUpload(new QPushButton(this)), ButtonRemove(new QPushButton(this)), LabelShipName(new QLabel(this)),
      EditShipName(new QLineEdit(this)), EditDimensionLength(NumberEdit(this, 999999999, "EditDimensionLength")),
      EditDimensionBeam(NumberEdit(this, 999999999, "EditDimensionBeam")),
      EditDraught(NumberEdit(this, 2000, "EditDraught")), EditHeight(NumberEdit(this, 999999999, "EditHeight")),
      FBoat(boat), FUserData(userData) {
    setObjectName(QStringLiteral("FrameStartupShipProperties"));
    EditShipName->setObjectName(QStringLiteral("EditShipName"));
    ComboSavedShips->setMinimumWidth(350);
    auto *grid = new QGridLayout(this);
    grid->addWidget(LabelSavedShips, 0, 0, 1, 3);
    grid->addWidget(ComboSavedShips, 1, 0, 1, 3);
    grid->addWidget(ButtonUpload, 1, 3);
    grid->addWidget(ButtonRemove, 1, 4);
    grid->addWidget(LabelShipName, 2, 0);
    grid->addWidget(EditShipName, 2, 1, 1, 2);
    // Rows 3 to 6 hold label, edit and unit in columns 0 to 2. The order here must match the label
    // order in UpdateTexts (length, beam, draught, height).
    QDoubleSpinBox *edits[4] = {EditDimensionLength, EditDimensionBeam, EditDraught, EditHeight};
    for (int i = 0; i < 4; ++i) {
        FLabels[i] = new QLabel(this);
        FUnits[i] = new QLabel(this);
        grid->addWidget(FLabels[i], 3 + i, 0);
        grid->addWidget(edits[i], 3 + i, 1);
        grid->addWidget(FUnits[i], 3 + i, 2);
    }
    // Row 7 takes the spare height so the fields stay at the top, and the unit column takes the
    // spare width.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(2, 1);
    // activated fires only when the user picks an entry, so the setCurrentIndex(-1) in
    // LoadSavedShips applies nothing to the boat.
    connect(ComboSavedShips, &QComboBox::activated, this, &TFrameStartupShipProperties::ComboSavedShipsSelect);
    connect(EditShipName, &QLineEdit::editingFinished, this, &TFrameStartupShipProperties::EditShipNameExit);
    connect(EditDimensionLength, &QDoubleSpinBox::editingFinished, this,
            &TFrameStartupShipProperties::EditDimensionLengthExit);
    connect(EditDimensionBeam, &QDoubleSpinBox::editingFinished, this, &TFrameStartupShipProperties::EditDimensionBeamExit);
    connect(EditDraught, &QDoubleSpinBox::editingFinished, this, &TFrameStartupShipProperties::EditDraughtExit);
    connect(EditHeight, &QDoubleSpinBox::editingFinished, this, &TFrameStartupShipProperties::EditHeightExit);
    connect(ButtonUpload, &QPushButton::clicked, this, &TFrameStartupShipProperties::ButtonUploadClick);
    connect(ButtonRemove, &QPushButton::clicked, this, &TFrameStartupShipProperties::ButtonRemoveClick);
    // UpdateTexts finds the combo still empty here. LoadSavedShips then adds the default entry
    // with its translated text. ScaleToScreen runs last, once every widget exists.
    UpdateTexts();
    LoadSavedShips();
    LoadValues();
    ScaleToScreen();
}

void TFrameStartupShipProperties::UpdateTexts() {
    ButtonUpload->setText(LanguageText(SUpload));
    ButtonRemove->setText(LanguageText(SRemove));
    LabelSavedShips->setText(LanguageText(SSavedShips));
    LabelShipName->setText(LanguageText(SShipName) + QLatin1Char(':'));
    const TLanguageStrings *labels[4] = {&SLength, &SBeam, &SDraught, &SHeight};
    for (int i = 0; i < 4; ++i) {
        FLabels[i]->setText(LanguageText(*labels[i]) + QLatin1Char(':'));
        FUnits[i]->setText(UnitToStr(MetreUnit));
    }
    // Entry 0 is the default entry: only its text follows the language, because saved ship names
    // are shown as stored.
    if (ComboSavedShips->count() > 0) ComboSavedShips->setItemText(0, LanguageText(SDefault));
}

// Each saved ship's dimensions travel in its entry's item data, so choosing an entry needs no
// further call to the account.
void TFrameStartupShipProperties::LoadSavedShips() {
    ComboSavedShips->clear();
    ComboSavedShips->addItem(LanguageText(SDefault));
    // A null FUserData ends the loop at once, leaving only the default entry.
    for (int32_t i = 0; FUserData && i < FUserData->GetShipCount(); ++i) {
        TShipDimensions ship;
        // The argument order is name, length, beam, height, draught, which differs from the field
        // order of TShipDimensions.
        UserDataGetShip(FUserData, i, ship.Name, ship.Length, ship.Beam, ship.Height, ship.Draught);
        ComboSavedShips->addItem(ship.Name, QVariant::fromValue(ship));
    }
    // With index -1 nothing is chosen. UpdateButtons then disables Remove, and Upload depends on
    // the name alone.
    ComboSavedShips->setCurrentIndex(-1);
    UpdateButtons();
}

// The name is read even without a boat. Setting the values from code does not emit
// editingFinished, so loading writes nothing back to the boat.
void TFrameStartupShipProperties::LoadValues() {
    QString name;
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, BoatKey, RegName(u"ShipName"), QString(), name);
    EditShipName->setText(name);
    if (!FBoat) return;
    EditDraught->setValue(FBoat->GetDraught());
    EditDimensionLength->setValue(FBoat->GetLength());
    EditDimensionBeam->setValue(FBoat->GetWidth());
    // The height edit shows the stepped height; the unstepped height and the safety margin are not
    // shown on this page.
    EditHeight->setValue(FBoat->GetHeightStepped());
}

void TFrameStartupShipProperties::UpdateButtons() {
    // Index -1 means nothing is chosen and 0 is the default entry, so only indices from 1 up are
    // saved ships.
    const bool record = ComboSavedShips->currentIndex() > 0;
    // Remove needs a saved ship to remove; Upload needs a name to save under.
    ButtonRemove->setEnabled(record);
    ButtonUpload->setEnabled(record || !EditShipName->text().isEmpty());
}

// The draught is set first, then the stepped height while keeping the unstepped height and margin,
// then length and beam.
void TFrameStartupShipProperties::Apply(float length, float beam, float draught, float height) {
    if (!FBoat) return;
    // The GPS position is copied before any setter runs and handed back unchanged, because
    // SetDimensions takes it together with length and beam.
    const TFloat2 gps = *FBoat->GetGPSPosition();
    FBoat->SetDraught(draught);
    FBoat->SetHeights(height, FBoat->GetHeightUnstepped(), FBoat->GetHeightSafeMargin());
    FBoat->SetDimensions(length, beam, gps);
}

// Index above 0 applies a saved ship and stores its name. Index 0 clears the name and applies
// fixed values. Index -1 only reloads. LoadValues afterwards shows what the boat now holds, or
// leaves the edits as they were when there is no boat.
void TFrameStartupShipProperties::ComboSavedShipsSelect(int index) {
    int32_t err = 0;
    if (index > 0) {
        const TShipDimensions ship = ComboSavedShips->itemData(index).value<TShipDimensions>();
        RegWriteString(GetAppReg(), AppRegRoot::Product, BoatKey, RegName(u"ShipName"), ship.Name, err);
        Apply(ship.Length, ship.Beam, ship.Draught, ship.Height);
    } else if (index == 0) {
        RegWriteString(GetAppReg(), AppRegRoot::Product, BoatKey, RegName(u"ShipName"), QString(), err);
        // The default entry gives length 10, beam 3, draught 1 and height 3.3, all in the units
        // the boat uses.
        Apply(10.0f, 3.0f, 1.0f, 3.3f);
    }
    LoadValues();
    UpdateButtons();
}

void TFrameStartupShipProperties::EditShipNameExit() {
    // The name of the chosen entry is compared with the typed name; the default and no-choice
    // entries compare as an empty name.
    const QString selected = ComboSavedShips->currentIndex() > 0 ? ComboSavedShips->currentText() : QString();
    // A name that differs from the chosen saved ship clears the choice, which disables Remove.
    // Example: choose "A", retype "B", and the index becomes -1.
    if (EditShipName->text() != selected) ComboSavedShips->setCurrentIndex(-1);
    int32_t err = 0;
    // The name is stored even when empty; an empty name then disables Upload unless a saved ship
    // is chosen.
    RegWriteString(GetAppReg(), AppRegRoot::Product, BoatKey, RegName(u"ShipName"), EditShipName->text(), err);
    UpdateButtons();
}

void TFrameStartupShipProperties::EditDimensionLengthExit() {
    if (!FBoat) return;
    // Beam and GPS position are read back from the boat, so only the length changes.
    FBoat->SetDimensions(float(EditDimensionLength->value()), FBoat->GetWidth(), *FBoat->GetGPSPosition());
}

void TFrameStartupShipProperties::EditDimensionBeamExit() {
    if (!FBoat) return;
    // Length and GPS position are read back from the boat, so only the beam changes.
    FBoat->SetDimensions(FBoat->GetLength(), float(EditDimensionBeam->value()), *FBoat->GetGPSPosition());
}

void TFrameStartupShipProperties::EditDraughtExit() {
    if (!FBoat) return;
    FBoat->SetDraught(float(EditDraught->value()));
}

void TFrameStartupShipProperties::EditHeightExit() {
    if (!FBoat) return;
    // Only the stepped height comes from the edit; the unstepped height and safety margin are
    // kept.
    FBoat->SetHeights(float(EditHeight->value()), FBoat->GetHeightUnstepped(), FBoat->GetHeightSafeMargin());
}

// The upload uses the values shown in the edits, not those read from the boat, and leaves the
// combo untouched.
void TFrameStartupShipProperties::ButtonUploadClick() {
    if (EditShipName->text().isEmpty()) {
        MsgBox(LanguageText(SEnterName), mtCustom, MsgButtons({mbOK}));
        EditShipName->setFocus();
        return;
    }
    int32_t err = 0;
    // The argument order is name, length, beam, height, draught.
    UserDataUploadShip(FUserData, EditShipName->text(), float(EditDimensionLength->value()),
                       float(EditDimensionBeam->value()), float(EditHeight->value()), float(EditDraught->value()), err);
}

// The ship is deleted by the chosen entry's text, which is its saved name. The default entry and
// no choice do nothing.
void TFrameStartupShipProperties::ButtonRemoveClick() {
    if (ComboSavedShips->currentIndex() <= 0) return;
    int32_t err = 0;
    UserDataDeleteShip(FUserData, ComboSavedShips->currentText(), err);
}

bool TFrameStartupShipProperties::event(QEvent *event) {
    // The texts are read again from the current language each time the page gets a parent. The
    // event is still passed on to the base class.
    if (event->type() == QEvent::ParentChange && parentWidget()) UpdateTexts();
    return TFrameScaled::event(event);
}
