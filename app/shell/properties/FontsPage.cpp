/*
 * Shows four fonts from the sheet's properties copy and lets each be replaced through a font
 * dialog. m_Choices ties the pointer to a font's member to its widgets, so load and onSelectFont
 * treat the entries alike. A selection is written to the copy at once and load redraws the
 * samples, which leaves save nothing to do. initControls must run before load, as the widget
 * pointers are null until then.
 */
#include "shell/properties/FontsPage.h"

#include "dataengine/Properties.h"
#include "platform/qt/LogFontConversion.h"
#include "shell/properties/PropertiesDlg.h"

#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace properties {

using dataengine::Properties;

namespace {

// The face, height, weight and slant the user chose replace those of the stored font; the rest of its
// fields stay as stored.
void takeChosenFont(dataengine::LOGFONTW& font, const QFont& chosen, int pixelsPerInch)
{
    const std::u16string face = chosen.family().toStdU16String();
    // Cleared first because copy_n writes no terminator: "Arial" over "Verdana" would otherwise
    // read "Arialna". The copy stops one short of the array's end, so a longer name is cut and the
    // last element stays zero.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    std::copy_n(face.begin(), std::min<size_t>(face.size(), std::size(font.lfFaceName) - 1), font.lfFaceName);
    // A font set in points reports a pixel size of -1 and is converted: 10 points at 96 pixels per
    // inch make 13.33, rounded to 13.
    const int pixels = chosen.pixelSize() > 0
                           ? chosen.pixelSize()
                           : static_cast<int>(std::lround(chosen.pointSizeF() * pixelsPerInch / 72.0));
    // In a LOGFONT a negative height is the character height; a positive one would mean the cell
    // height.
    font.lfHeight = -pixels;
    font.lfWeight = chosen.weight();
    font.lfItalic = chosen.italic() ? 1 : 0;
    font.lfUnderline = chosen.underline() ? 1 : 0;
    font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
}

} // namespace

FontsPage::FontsPage() : PropertiesPage(QStringLiteral("Fonts"))
{
    // The sample's id stands before the button's. load uses the lookups for 1081 and 1080 without
    // a null test, so both ids must stay in this table.
    m_Choices = {{"Lists Font", 1079, 1078, &Properties::lists_font},
                 {"Trees Font", 1085, 1084, &Properties::trees_font},
                 {"Controls Font", 1077, 1076, &Properties::controls_font},
                 {"Labels Font", 1081, 1080, &Properties::labels_font}};
}

void FontsPage::initControls()
{
    auto* layout = new QVBoxLayout(this);
    for (Choice& choice : m_Choices) {
        auto* group = new QGroupBox(QString::fromUtf8(choice.title), this);
        choice.sample = new QLabel(group);
        choice.sample->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        choice.sample->setMinimumHeight(36);
        choice.button = new QPushButton(QStringLiteral("Select"), group);
        auto* row = new QHBoxLayout(group);
        row->addWidget(choice.sample, 1);
        row->addWidget(choice.button);
        layout->addWidget(group);
        // The lambda holds a reference into m_Choices, so the vector must not grow or be refilled
        // once the buttons are connected.
        connect(choice.button, &QPushButton::clicked, this, [this, &choice] { onSelectFont(choice); });
    }
    layout->addStretch(1);
}

QLabel* FontsPage::sample(int id) const
{
    for (const Choice& choice : m_Choices)
        if (choice.sampleId == id)
            return choice.sample;
    return nullptr;
}

QPushButton* FontsPage::selectButton(int id) const
{
    for (const Choice& choice : m_Choices)
        if (choice.buttonId == id)
            return choice.button;
    return nullptr;
}

void FontsPage::load()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    const int pixelsPerInch = logicalDpiY();
    for (const Choice& choice : m_Choices) {
        const dataengine::FontSetting& font = sheet->getPropertiesCopy().*(choice.member);
        choice.sample->setText(QString::fromStdWString(dataengine::describeFont(font, pixelsPerInch)));
        choice.sample->setFont(zrplatform::toQFont(font, this));
    }
    const bool labelsEditable = sheet->isDesignMode();
    sample(1081)->setEnabled(labelsEditable);
    selectButton(1080)->setEnabled(labelsEditable);
}

void FontsPage::onSelectFont(const Choice& choice)
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    // A working copy, so cancelling the dialog leaves the sheet's font as it was.
    dataengine::LOGFONTW font = sheet->getPropertiesCopy().*(choice.member);
    QFontDialog dialog(zrplatform::toQFont(font, this), this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // What the dialog offers at first (a face the system lacks is shown as a substitute).
    const QFont offered = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // The offered choice taken as it is keeps the stored font byte for byte.
    if (chosen == offered)
        return;
    takeChosenFont(font, chosen, logicalDpiY());
    dataengine::copyLogFont(sheet->getPropertiesCopy().*(choice.member), font);
    load();
}

} // namespace properties
