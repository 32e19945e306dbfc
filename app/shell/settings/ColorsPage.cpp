/*
 * Lets the user pick four background colours, each held as a row tying two control ids, a colour
 * member of the settings and two widgets. initControls makes the widgets and paints the swatches
 * from the sheet's copy; a click opens a colour dialog, stores the result in the copy and repaints
 * that one swatch. As load and save do nothing here, the page must already sit on its sheet when
 * initControls runs, or the swatches stay unpainted.
 */
#include "shell/settings/ColorsPage.h"

#include "shell/settings/SettingsDlg.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

using dataengine::AppSettings;

namespace {

QColor toQColor(const dataengine::Color& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

ColorsPage::ColorsPage() : ZRPage(QStringLiteral("Colors"))
{
    // The order counts: initControls takes row 0 for forms, 1 for lists, 2 for filter mode and 3
    // for assign mode.
    m_Choices = {{1078, 1075, &AppSettings::forms_color},
                 {1080, 1076, &AppSettings::lists_color},
                 {1079, 1077, &AppSettings::filter_mode_color},
                 {1081, 1082, &AppSettings::assign_mode_color}};
}

SettingsDlg* ColorsPage::getSettingsDlg() const
{
    return qobject_cast<SettingsDlg*>(getParent());
}

void ColorsPage::initControls()
{
    for (Choice& choice : m_Choices) {
        choice.swatch = new QFrame(this);
        choice.swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        choice.swatch->setMinimumSize(60, 20);
        // Without this the frame would not fill itself with the Window colour that paintSwatch
        // sets.
        choice.swatch->setAutoFillBackground(true);
        choice.button = new QPushButton(QStringLiteral("Select"), this);
        // The lambda keeps a reference to the vector's element, so m_Choices must not grow, shrink
        // or be reassigned after this.
        connect(choice.button, &QPushButton::clicked, this, [this, &choice] { onSelectColor(choice); });
        paintSwatch(choice);
    }
    auto addRow = [](QGridLayout* grid, int row, const QString& label, const Choice& choice) {
        // A group with a single row passes an empty label and leaves column 0 unused.
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(choice.swatch, row, 1);
        grid->addWidget(choice.button, row, 2);
    };
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(i == 0 ? QStringLiteral("Forms background color")
                                           : QStringLiteral("Lists background color"),
                                    this);
        auto* grid = new QGridLayout(group);
        addRow(grid, 0, QString(), m_Choices[i]);
        layout->addWidget(group);
    }
    auto* tree = new QGroupBox(QStringLiteral("Categories tree background colors"), this);
    auto* grid = new QGridLayout(tree);
    addRow(grid, 0, QStringLiteral("Filter mode:"), m_Choices[2]);
    addRow(grid, 1, QStringLiteral("Assign mode:"), m_Choices[3]);
    layout->addWidget(tree);
    layout->addStretch(1);
}

QFrame* ColorsPage::swatch(int id) const
{
    for (const Choice& choice : m_Choices)
        if (choice.swatchId == id)
            return choice.swatch;
    return nullptr;
}

QPushButton* ColorsPage::selectButton(int id) const
{
    for (const Choice& choice : m_Choices)
        if (choice.buttonId == id)
            return choice.button;
    return nullptr;
}

void ColorsPage::paintSwatch(const Choice& choice)
{
    SettingsDlg* sheet = getSettingsDlg();
    if (sheet == nullptr || choice.swatch == nullptr)
        return;
    QPalette palette = choice.swatch->palette();
    palette.setColor(QPalette::Window, toQColor(sheet->getSettingsCopy().*(choice.member)));
    choice.swatch->setPalette(palette);
}

void ColorsPage::onSelectColor(Choice& choice)
{
    SettingsDlg* sheet = getSettingsDlg();
    if (sheet == nullptr)
        return;
    QColorDialog dialog(toQColor(sheet->getSettingsCopy().*(choice.member)), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    // Stores only red, green and blue, so an alpha value is dropped; the copy has to change before
    // paintSwatch reads it.
    sheet->getSettingsCopy().*(choice.member) =
        dataengine::Color(zrplatform::RGB(chosen.red(), chosen.green(), chosen.blue()));
    paintSwatch(choice);
}

} // namespace settings
