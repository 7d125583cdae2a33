/*
 * Binds check boxes to fields of the chart viewer settings, each box to one bit of a flags field
 * or to a whole bool. A click changes that field, and then LoadSettings sets every box again from
 * the settings, so boxes that read the same field stay in step.
 */
#include "shell/SettingsViewerPage.h"

#include "shell/ChartViewerSettings.h"
#include "shell/SettingsPageLayout.h"

#include <QCheckBox>

TViewerSettingsPage::TViewerSettingsPage(TChartViewerSettings &settings) : FSettings(settings) {}

QCheckBox *TViewerSettingsPage::Bind(TSettingsPageLayout &page, const TLanguageStrings &caption,
                                     int indent, TBinding binding) {
    auto *box = new QCheckBox(LanguageText(caption), this);
    binding.Box = box;
    page.Wide(box, indent);
    FBindings.push_back(binding);
    connect(box, &QCheckBox::clicked, this, [this, binding] {
        if (FLoading) return;
        // A flag box toggles its bit with XOR and leaves the field's other bits as they are; a
        // bool box flips its value.
        if (binding.Flags) FSettings.*binding.Flags ^= binding.Bit;
        else FSettings.*binding.Value = !(FSettings.*binding.Value);
        BoxClicked(binding.Box);
        LoadSettings();
    });
    return box;
}

QCheckBox *TViewerSettingsPage::FlagBox(TSettingsPageLayout &page, const TLanguageStrings &caption,
                                        uint32_t TChartViewerSettings::*field, uint32_t bit, int indent) {
    return Bind(page, caption, indent, {nullptr, field, bit, nullptr});
}

QCheckBox *TViewerSettingsPage::BoolBox(TSettingsPageLayout &page, const TLanguageStrings &caption,
                                        bool TChartViewerSettings::*field, int indent) {
    return Bind(page, caption, indent, {nullptr, nullptr, 0, field});
}

void TViewerSettingsPage::LoadSettings() {
    // While this is set, the click handlers do nothing. It is cleared before UpdateEnabled runs.
    FLoading = true;
    for (const TBinding &b : FBindings)
        b.Box->setChecked(b.Flags ? (FSettings.*b.Flags & b.Bit) != 0 : FSettings.*b.Value);
    LoadOther();
    FLoading = false;
    UpdateEnabled();
}
