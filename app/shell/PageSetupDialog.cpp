/*
 * Lets the user choose a printer or a PDF file, the paper, the orientation and four margins. The
 * constructor builds the controls and fills them from the QPrinter it is given, which must outlive
 * the dialog. A change of printer refills the paper sizes and rechecks the OK button, and so does
 * the constructor once by hand. Only accepting writes the choices back to the printer, so
 * cancelling leaves it untouched. The margins are not written there: the caller reads them with
 * margins(), in the unit it passed in.
 */
#include "shell/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sizes offered for a PDF file, which takes any.
const QPageSize::PageSizeId kFileSizes[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                            QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                            QPageSize::Executive};

// The order left, top, right, bottom is shared by m_pMargins, the constructor's values and
// margins(), so a change to one means changing them all.
const char* const kSideNames[4] = {"Left:", "Top:", "Right:", "Bottom:"};

} // namespace

PageSetupDialog::PageSetupDialog(QPrinter& printer, QPageLayout::Unit unit, const QMarginsF& margins,
                                 QWidget* parent)
    : QDialog(parent), m_Printer(printer), m_Unit(unit)
{
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makePrinterGroup());
    layout->addWidget(makePaperGroup());
    layout->addWidget(makeMarginsGroup());
    // Must exist before the first onPrinterChosen() below, which reaches updateOkButton() and its
    // OK button.
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &PageSetupDialog::reject);

    // The PDF entry is last in the list and also serves when the printer's name is no longer
    // listed. With three printers the count is 4, so index 3 is chosen.
    const bool toFile = printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty();
    const int listed = m_pPrinters->findText(printer.printerName());
    m_pPrinters->setCurrentIndex(toFile || listed < 0 ? m_pPrinters->count() - 1 : listed);
    const QString file = printer.outputFileName();
    // Filled in even when a real printer is selected, so a name is ready if the user switches to
    // the PDF entry.
    m_pFile->setText(file.isEmpty() ? QDir::home().filePath(QStringLiteral("Fernwick printout.pdf")) : file);
    // The signals are connected only further down, so the selection and file name set above have
    // not yet updated the dependent controls.
    onPrinterChosen();
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    const double values[4] = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    for (int side = 0; side < 4; ++side)
        m_pMargins[side]->setValue(values[side]);
    connect(m_pPrinters, &QComboBox::currentIndexChanged, this, &PageSetupDialog::onPrinterChosen);
    connect(m_pFile, &QLineEdit::textChanged, this, &PageSetupDialog::updateOkButton);
}

PageSetupDialog::~PageSetupDialog() = default;

QString PageSetupDialog::pdfFileEntry() { return QStringLiteral("PDF file"); }

QGroupBox* PageSetupDialog::makePrinterGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Printer"), this);
    m_pPrinters = new QComboBox(group);
    m_pPrinters->addItems(QPrinterInfo::availablePrinterNames());
    // Has to stay the last item, because printsToFile() recognises it by position and not by its
    // text.
    m_pPrinters->addItem(pdfFileEntry());
    m_pFile = new QLineEdit(group);
    // Room for a path of some folders.
    m_pFile->setMinimumWidth(m_pFile->fontMetrics().averageCharWidth() * 44);
    m_pBrowse = new QPushButton(QStringLiteral("..."), group);
    m_pBrowse->setFixedWidth(32);
    connect(m_pBrowse, &QPushButton::clicked, this, &PageSetupDialog::onBrowse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pFile, 1);
    fileRow->addWidget(m_pBrowse);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Name:"), m_pPrinters);
    form->addRow(QStringLiteral("File:"), fileRow);
    return group;
}

QGroupBox* PageSetupDialog::makePaperGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Paper"), this);
    m_pSizes = new QComboBox(group);
    m_pPortrait = new QRadioButton(QStringLiteral("Portrait"), group);
    m_pLandscape = new QRadioButton(QStringLiteral("Landscape"), group);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_pPortrait);
    orientation->addWidget(m_pLandscape);
    orientation->addStretch(1);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Size:"), m_pSizes);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    return group;
}

QGroupBox* PageSetupDialog::makeMarginsGroup()
{
    const bool inches = m_Unit == QPageLayout::Inch;
    auto* group = new QGroupBox(inches ? QStringLiteral("Margins (inches)") : QStringLiteral("Margins (millimeters)"),
                                this);
    auto* grid = new QGridLayout(group);
    for (int side = 0; side < 4; ++side) {
        auto* box = new QDoubleSpinBox(group);
        // Hundredths of millimetres or thousandths of inches.
        box->setDecimals(inches ? 3 : 2);
        // The range and decimals must be set before the constructor's setValue(), which clamps and
        // rounds to them: 12.346 mm becomes 12.35.
        box->setRange(0, inches ? 20 : 500);
        m_pMargins[side] = box;
        // Left and right in the first row, top and bottom in the second.
        const int row = side % 2;
        // Integer division makes label columns 0, 0, 2, 2 for the four sides, with each field one
        // column to the right. Bottom (3) lands in row 1, column 2.
        const int column = side / 2 * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(kSideNames[side]), group), row, column);
        grid->addWidget(box, row, column + 1);
    }
    // Columns 1 and 3 hold the fields, so they take the spare width and the labels keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

bool PageSetupDialog::printsToFile() const { return m_pPrinters->currentIndex() == m_pPrinters->count() - 1; }

void PageSetupDialog::fillSizes()
{
    // Remembers the paper before the list is cleared, so it survives a change of printer. On the
    // first call the list is still empty and the printer's own size is used.
    const QPageSize::PageSizeId shown = m_pSizes->count() > 0
                                            ? static_cast<QPageSize::PageSizeId>(m_pSizes->currentData().toInt())
                                            : m_Printer.pageLayout().pageSize().id();
    QList<QPageSize> sizes;
    if (printsToFile())
        for (const QPageSize::PageSizeId id : kFileSizes)
            sizes.append(QPageSize(id));
    else
        sizes = QPrinterInfo::printerInfo(m_pPrinters->currentText()).supportedPageSizes();
    m_pSizes->clear();
    // Each id is listed once. Custom sizes are left out because they share one id, from which
    // accept() could not rebuild the dimensions.
    for (const QPageSize& size : sizes)
        if (size.id() != QPageSize::Custom && m_pSizes->findData(int(size.id())) < 0)
            m_pSizes->addItem(size.name(), int(size.id()));
    // A size the new printer does not report is appended rather than dropped, so switching
    // printers never silently changes the paper.
    if (m_pSizes->findData(int(shown)) < 0 && shown != QPageSize::Custom)
        m_pSizes->addItem(QPageSize(shown).name(), int(shown));
    // findData() gives -1 for a custom size, which then falls back to the first entry.
    m_pSizes->setCurrentIndex(std::max(0, m_pSizes->findData(int(shown))));
}

void PageSetupDialog::onPrinterChosen()
{
    m_pFile->setEnabled(printsToFile());
    m_pBrowse->setEnabled(printsToFile());
    fillSizes();
    updateOkButton();
}

void PageSetupDialog::onBrowse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), m_pFile->text(),
                                                        QStringLiteral("PDF file (*.pdf)"));
    // Cancelling returns an empty string and keeps the typed name. A new one also rechecks the OK
    // button through textChanged.
    if (!chosen.isEmpty())
        m_pFile->setText(chosen);
}

void PageSetupDialog::updateOkButton()
{
    // A file must be named to print into one.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!printsToFile() || !m_pFile->text().trimmed().isEmpty());
}

QMarginsF PageSetupDialog::margins() const
{
    return QMarginsF(m_pMargins[0]->value(), m_pMargins[1]->value(), m_pMargins[2]->value(), m_pMargins[3]->value());
}

void PageSetupDialog::accept()
{
    if (printsToFile()) {
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(m_pFile->text().trimmed());
    } else {
        m_Printer.setPrinterName(m_pPrinters->currentText());
    }
    // Size and orientation are set after the output target, since selecting another printer can
    // alter the page layout.
    m_Printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(m_pSizes->currentData().toInt())));
    m_Printer.setPageOrientation(m_pLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}
