#pragma once
// The page set-up of printing: the printer (one of the system's printers, or a PDF file), the paper size and the
// orientation, which it reads from the printer when it is made and writes back on OK, and the four margins, in
// millimetres or inches, which the caller gives and takes.
#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // unit: millimetres or inches, the unit of the margins.
    PageSetupDialog(QPrinter& printer, QPageLayout::Unit unit, const QMarginsF& margins, QWidget* parent = nullptr);
    ~PageSetupDialog() override;

    void accept() override;
    // The margins as the user set them, in the dialog's unit.
    QMarginsF margins() const;

    QComboBox* printerList() const { return m_pPrinters; }
    QLineEdit* fileEdit() const { return m_pFile; }
    QComboBox* sizeList() const { return m_pSizes; }
    QRadioButton* portraitButton() const { return m_pPortrait; }
    QRadioButton* landscapeButton() const { return m_pLandscape; }
    // 0 left, 1 top, 2 right, 3 bottom.
    QDoubleSpinBox* marginBox(int side) const { return m_pMargins[side]; }

    // The printer list's entry that prints into a PDF file.
    static QString pdfFileEntry();

private:
    QGroupBox* makePrinterGroup();
    QGroupBox* makePaperGroup();
    QGroupBox* makeMarginsGroup();
    void fillSizes();
    bool printsToFile() const;
    void onPrinterChosen();
    void onBrowse();
    void updateOkButton();

    QPrinter& m_Printer;
    QPageLayout::Unit m_Unit;
    QComboBox* m_pPrinters = nullptr;
    QLineEdit* m_pFile = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QComboBox* m_pSizes = nullptr;
    QRadioButton* m_pPortrait = nullptr;
    QRadioButton* m_pLandscape = nullptr;
    QDoubleSpinBox* m_pMargins[4] = {};
    QDialogButtonBox* m_pButtons = nullptr;
};
